#pragma once
// Layout of a UI object inside its parent's rectangle, in canvas pixels with the origin
// at the top left and y down (the canvas, the pointer and taps all use these pixels):
//
//   anchors   anchorMin / anchorMax: fractions of the parent rectangle, (0, 0) its top
//             left, (1, 1) its bottom right. Equal anchors pin a point; different ones
//             stretch the object with the parent.
//   size      (anchorMax - anchorMin) x parent size + sizeDelta
//   pivot     fraction of the object's own rectangle, (0.5, 0.5) its centre
//   position  anchoredPosition: where the pivot sits, measured from the point of the
//             anchor rectangle that the pivot fraction picks out
//
// A pager slides its content by changing anchoredPosition().x.
//
// scale() scales the object and its children about its pivot, for pop-up animations.
// rect() is the layout without any scale; screenRect() is where the object is drawn and
// where taps land, with every scale up the parents applied. An object without a
// RectTransform lays out as its parent's whole rectangle (a plain grouping object), and
// the top of a UI tree is the whole 1280 x 720 canvas.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class RectTransform : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMin(Vec2 a) { anchorMin_ = a; }
    void setAnchorMax(Vec2 a) { anchorMax_ = a; }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vec2 p) { anchoredPosition_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    Vec2 scale() const { return scale_; }
    void setScale(Vec2 s) { scale_ = s; }

    // A fixed-size box whose pivot sits `position` away from one anchor point.
    void place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    // Stretched over the parent with margins from its edges.
    void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    Rect rect() const;
    Rect screenRect() const;

    // Set by Button while it is held down: drawn smaller about its centre, hit-tested
    // at full size.
    float pressScale() const { return pressScale_; }
    void setPressScale(float s) { pressScale_ = s; }

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    Vec2 scale_{1, 1};
    float pressScale_ = 1;
};

// Per-axis scale and offset from layout pixels to screen pixels.
struct UiMapping {
    Vec2 scale{1, 1};
    Vec2 offset{};
    Vec2 apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect apply(Rect r) const {
        Vec2 a = apply(Vec2{r.x, r.y});
        return {a.x, a.y, r.w * scale.x, r.h * scale.y};
    }
    // This mapping after a scale by s about the point c: p -> this(c + s (p - c)).
    UiMapping then(Vec2 s, Vec2 c) const {
        return {{scale.x * s.x, scale.y * s.y},
                {scale.x * (c.x - s.x * c.x) + offset.x, scale.y * (c.y - s.y * c.y) + offset.y}};
    }
};

// Layout rectangle of any UI object (with or without a RectTransform), no scales.
Rect layoutRectOf(const GameObject& object);
// Layout pixels of the object's own rectangle (and its children's) to the screen.
UiMapping mappingOf(const GameObject& object, bool withPressLook = false);
Rect screenRectOf(const GameObject& object, bool withPressLook = false);

}  // namespace engine::ui
