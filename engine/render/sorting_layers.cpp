/*
 * Keeps one list of layer names for the whole program, where a name's index is its draw position,
 * and a counter that tells holders of an index when the list was replaced.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<std::string>& layers() {
    static std::vector<std::string> list{SortingLayers::kDefault};
    return list;
}

unsigned g_generation = 1;

}  // namespace

void SortingLayers::define(const std::vector<std::string>& backToFront) {
    std::vector<std::string> list;
    for (const std::string& name : backToFront)
        if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
    // {"Back", "Front", "Back"} ends as {"Default", "Back", "Front"}; a "Default" that was given
    // stays where it is.
    if (std::find(list.begin(), list.end(), kDefault) == list.end())
        list.insert(list.begin(), kDefault);
    layers() = std::move(list);
    ++g_generation;
}

unsigned SortingLayers::generation() { return g_generation; }

const std::vector<std::string>& SortingLayers::all() {
    return layers();
}

int SortingLayers::indexOf(const std::string& name) {
    const auto& list = layers();
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace engine
