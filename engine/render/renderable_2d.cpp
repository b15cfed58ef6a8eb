#include "engine/render/renderable_2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sorting_layers.h"

namespace engine {

void Renderable2D::setSortingLayer(const std::string& name) {
    if (SortingLayers::indexOf(name) < 0)
        LogError("sorting layer '" + name + "' of " + typeName() + " on '" + gameObject().name() +
                 "' is not defined; it draws with Default until it is");
    sortingLayer_ = name;
}

std::vector<Renderable2D*> worldDrawOrder(const Scene& scene) {
    struct Keyed {
        int layer, order;
        float z;
        Renderable2D* r;
    };
    const int defaultLayer = SortingLayers::indexOf(SortingLayers::kDefault);
    std::vector<Keyed> keyed;
    // The scene keeps components in creation order; a stable sort keeps it for ties.
    for (Component* c : scene.components()) {
        auto* r = dynamic_cast<Renderable2D*>(c);
        if (!r || !r->isShown() || r->gameObject().isBeingDestroyed()) continue;
        int layer = SortingLayers::indexOf(r->sortingLayer());
        keyed.push_back(
            {layer < 0 ? defaultLayer : layer, r->sortingOrder(), r->transform().position().z, r});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;
    });
    std::vector<Renderable2D*> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) out.push_back(k.r);
    return out;
}

}  // namespace engine
