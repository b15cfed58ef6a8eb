/*
 * Holds a string and its style and draws them into the rectangle given for the frame. Drawing
 * tints and scales a copy of the style, so the stored one stays as it was set.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine::ui {

Text::Text(std::string text, TextStyle style)
    : Graphic(style.color, false), text_(std::move(text)) {
    setStyle(style);
}

void Text::setStyle(const TextStyle& s) {
    style_ = s;
    // Runs after the plain copy above, which may hold a size below 1.
    setFontSize(s.size);
    setColor(s.color);
}

void Text::drawUi(Draw2D& draw, Rect r, const UiDrawState& state) const {
    if (text_.empty()) return;
    TextStyle s = style_;
    s.color = state.apply(color());
    s.outline = state.apply(s.outline);
    s.shadow = state.apply(s.shadow);
    // A text scaled with its parents (a pop-up growing in, a held button) scales its
    // glyphs too.
    Rect layout = layoutRectOf(gameObject());
    // A layout height of 40 drawn at 60 gives k = 1.5, so size 30 becomes 45.
    if (layout.h > 0 && r.h > 0 && std::fabs(r.h - layout.h) > 0.01f) {
        float k = r.h / layout.h;
        s.size = std::max(1, static_cast<int>(std::lround(s.size * k)));
        s.outlineWidth = static_cast<int>(std::lround(s.outlineWidth * k));
        s.shadowOffset = s.shadowOffset * k;
    }
    draw.text(text_, r, s);
}

}  // namespace engine::ui
