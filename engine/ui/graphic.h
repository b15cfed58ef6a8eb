#pragma once
// Base of the UI components that draw (Panel, Image, Text). A graphic that is a
// raycast target catches taps over its rectangle: the topmost one under the pointer
// decides which button (its own object's or the nearest one above it) gets the tap, and
// a target without a button above it swallows the tap. That is how a shown full-screen
// panel keeps the buttons behind it from firing.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Draw2D;
}

namespace engine::ui {

// How a subtree is drawn at the moment: faded (opacity) or darkened (a pressed or
// disabled button) as a whole.
struct UiDrawState {
    float opacity = 1;
    float brightness = 1;
    Color apply(Color c) const {
        return {c.r * brightness, c.g * brightness, c.b * brightness, c.a * opacity};
    }
};

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // screenRect: where the object is on the canvas, scales applied.
    virtual void drawUi(Draw2D& draw, Rect screenRect, const UiDrawState& state) const = 0;

  protected:
    Graphic(Color color, bool raycastTarget) : color_(color), raycastTarget_(raycastTarget) {}

  private:
    Color color_;
    bool raycastTarget_;
};

}  // namespace engine::ui
