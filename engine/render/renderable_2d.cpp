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

const std::vector<Renderable2D*>& WorldDrawOrder::of(const Scene& scene) {
    const int defaultLayer = SortingLayers::indexOf(SortingLayers::kDefault);
    keyed_.clear();
    const std::vector<Component*>& components = scene.components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* r = dynamic_cast<Renderable2D*>(components[i]);
        if (!r || !r->isShown() || r->gameObject().isBeingDestroyed()) continue;
        int layer = SortingLayers::indexOf(r->sortingLayer());
        keyed_.push_back({layer < 0 ? defaultLayer : layer, r->sortingOrder(), r->transform().position().z, i, r});
    }
    // The scene keeps components in creation order, so the index breaks ties as a stable
    // sort would, without the buffer a stable sort allocates.
    std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z > b.z) return true;
        if (b.z > a.z) return false;
        return a.created < b.created;
    });
    order_.clear();
    for (const Keyed& k : keyed_) order_.push_back(k.r);
    return order_;
}

std::vector<Renderable2D*> worldDrawOrder(const Scene& scene) {
    WorldDrawOrder order;
    return order.of(scene);
}

}  // namespace engine
