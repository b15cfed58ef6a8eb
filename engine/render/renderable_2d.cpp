/*
 * Resolves sorting layer names to indices and builds the back-to-front list of a scene's shown
 * renderables. Each renderable caches its layer index until the layer list's generation changes.
 * The draw order copies the sort keys into one buffer, sorts them there, then writes out the
 * pointers.
 */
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
    // Drops the cached index, which belongs to the previous name.
    layerGeneration_ = 0;
}

int Renderable2D::sortingLayerIndex() const {
    if (layerGeneration_ != SortingLayers::generation()) {
        const int layer = SortingLayers::indexOf(sortingLayer_);
        layerIndex_ = layer < 0 ? SortingLayers::indexOf(SortingLayers::kDefault) : layer;
        layerGeneration_ = SortingLayers::generation();
    }
    return layerIndex_;
}

WorldDrawOrder::WorldDrawOrder() {
    keyed_.reserve(kRoom);
    order_.reserve(kRoom);
}

const std::vector<Renderable2D*>& WorldDrawOrder::of(const Scene& scene) {
    // clear() keeps the capacity, so the buffers are reused between calls.
    keyed_.clear();
    size_t created = 0;  // the scene gives them in creation order
    scene.forEachOfType<Renderable2D>([&](Renderable2D* r) {
        if (r->isShown())
            keyed_.push_back({r->sortingLayerIndex(), r->sortingOrder(), r->transform().position().z, created++, r});
        return true;
    });
    // Creation order breaks ties as a stable sort would, without the buffer a stable sort
    // allocates.
    std::sort(keyed_.begin(), keyed_.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Depth runs opposite to the other keys: larger z sorts first.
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
    // Returns a copy, since the buffers die with the local order.
    return order.of(scene);
}

}  // namespace engine
