#pragma once
// The root of a UI tree, drawn over the world on the 1280 x 720 logical canvas.
// Canvases draw by sort order (then creation order); inside one, parents draw before
// their children and earlier siblings before later ones, so what comes later is on top
// and gets the taps first. Only shown objects (active in the hierarchy) take part.
// A Canvas under another Canvas is simply part of the outer tree.
#include <array>
#include <cstddef>
#include <vector>

#include "engine/render/screen_layer.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::ui {

class Canvas : public ScreenLayer {
  public:
    explicit Canvas(int sortOrder = 0) : sortOrder_(sortOrder) {}

    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order) { sortOrder_ = order; }
    int layerOrder() const override { return sortOrder_; }
    void drawLayer(Draw2D& draw) override;

    // No Canvas on any object above this one.
    bool isRoot() const;
    // The shown objects of this tree in draw order, the canvas object first.
    std::vector<GameObject*> shownObjects() const;

    // The shown root canvases of a scene in draw order, in fixed room (a scene has a
    // handful): finding them allocates nothing. Past kRoom, the lowest ones are left out.
    struct Roots {
        static constexpr size_t kRoom = 32;
        std::array<Canvas*, kRoom> at{};
        size_t count = 0;
    };
    static Roots rootsInDrawOrder(const Scene& scene);

  private:
    int sortOrder_;
};

}  // namespace engine::ui
