/*
 * Keeps scene builders in a vector where position is the build index; an entry without a build
 * function is a gap that both look-ups treat as absent.
 */
#include "engine/core/scene_list.h"

namespace engine {

int SceneList::add(std::string name, std::function<void(Scene&)> build) {
    entries_.push_back({std::move(name), std::move(build)});
    return size() - 1;
}

void SceneList::set(int buildIndex, std::string name, std::function<void(Scene&)> build) {
    if (buildIndex < 0) return;
    // Setting index 5 in a list of 2 leaves 2 to 4 as gaps.
    if (buildIndex >= size()) entries_.resize(buildIndex + 1);
    entries_[buildIndex] = {std::move(name), std::move(build)};
}

const SceneEntry* SceneList::at(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= size() || !entries_[buildIndex].build) return nullptr;
    // Growing the list can invalidate this pointer.
    return &entries_[buildIndex];
}

std::optional<int> SceneList::indexOf(const std::string& name) const {
    // With duplicate names, the lowest index wins.
    for (int i = 0; i < size(); ++i)
        if (entries_[i].build && entries_[i].name == name) return i;
    return std::nullopt;
}

}  // namespace engine
