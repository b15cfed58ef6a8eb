#pragma once
// Marks a UI object as a panel: a pop-up or screen shown and hidden as a whole with
// GameObject::setActive. It fills its rectangle with color() (by default the
// translucent dimmer laid over what is behind a pop-up), or draws a box style when one
// is set, and as a raycast target it keeps taps from reaching the buttons behind it.
#include <optional>

#include "engine/render/draw_2d.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Panel : public Graphic {
  public:
    Panel();
    explicit Panel(Color fill) : Panel() { setColor(fill); }
    explicit Panel(const BoxStyle& box) : Panel() { setBox(box); }

    const std::optional<BoxStyle>& box() const { return box_; }
    void setBox(const BoxStyle& b) { box_ = b; }
    void clearBox() { box_.reset(); }

    void drawUi(Draw2D& draw, Rect screenRect, const UiDrawState& state) const override;

  private:
    std::optional<BoxStyle> box_;
};

}  // namespace engine::ui
