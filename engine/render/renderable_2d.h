#pragma once
// Base of everything drawn in the world (sprites, line strips): where it sorts, and how
// it draws through the camera. The renderer draws every shown renderable of the scene
// ordered by (sorting layer, order in layer, depth, creation order). Depth is the world
// z: with equal layer and order, the farther one (larger z, the camera looks along +z)
// is drawn first, so z keeps working as draw depth inside one order value.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera;
class Draw2D;
class Scene;

// An axis-aligned box in world units.
struct Bounds {
    Vec3 min{}, max{};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    Vec3 extents() const { return size() * 0.5f; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class Renderable2D : public Component {
  public:
    const std::string& sortingLayer() const { return sortingLayer_; }
    // A name that is not a sorting layer is kept (it may be defined later) and logged;
    // until then the renderable sorts with "Default".
    void setSortingLayer(const std::string& name);
    // Its layer's position in SortingLayers (Default's for a name that is not a layer),
    // looked up once per layer list, not per frame.
    int sortingLayerIndex() const;
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Shown: enabled on an active object.
    bool isShown() const { return isActiveAndEnabled() && !isBeingDestroyed(); }

    // World-space box of what it draws.
    virtual Bounds bounds() const = 0;
    virtual void draw(Draw2D& draw, const Camera& camera) const = 0;
    // Draws opaque pixels over the whole canvas (a backdrop): what is behind it is not
    // drawn at all. No by default.
    virtual bool coversCanvas(Draw2D&, const Camera&) const { return false; }

  private:
    std::string sortingLayer_ = "Default";
    int sortingOrder_ = 0;
    mutable int layerIndex_ = 0;
    mutable unsigned layerGeneration_ = 0;  // 0: not looked up yet
};

// The shown renderables of a scene, back to front, in buffers kept from frame to frame
// and made with room for more than a level shows at its busiest (every bottle broken),
// so a frame allocates nothing.
class WorldDrawOrder {
  public:
    static constexpr size_t kRoom = 512;
    WorldDrawOrder();
    // Valid until the next call.
    const std::vector<Renderable2D*>& of(const Scene& scene);

  private:
    struct Keyed {
        int layer, order;
        float z;
        size_t created;  // position in the scene: the tie-break
        Renderable2D* r;
    };
    std::vector<Keyed> keyed_;
    std::vector<Renderable2D*> order_;
};

std::vector<Renderable2D*> worldDrawOrder(const Scene& scene);

}  // namespace engine
