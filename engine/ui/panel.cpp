/*
 * Draws a panel as its box style, faded by the alpha of color(), or as a flat fill when no box is
 * set.
 */
#include "engine/ui/panel.h"

#include "engine/ui/theme.h"

namespace engine::ui {

Panel::Panel() : Graphic(theme::kDimmer, true) {}

void Panel::drawUi(Draw2D& draw, Rect r, const UiDrawState& state) const {
    if (box_) {
        draw.box(r, *box_, state.opacity * color().a);
        return;
    }
    Color c = state.apply(color());
    if (c.a > 0) draw.fillRect(r, c);
}

}  // namespace engine::ui
