#pragma once
// A UI text: a UTF-8 string drawn in its rectangle with the style's size, alignment,
// outline and shadow, in color(). Not a raycast target by default, so a label never
// steals the tap of the button under it.
#include <string>
#include <string_view>

#include "engine/render/draw_2d.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Text : public Graphic {
  public:
    explicit Text(std::string text = {}, TextStyle style = {});

    const std::string& text() const { return text_; }
    // Copied into the text's own storage, which it reuses: setting the text it already
    // shows, or one that fits its room, allocates nothing.
    void setText(std::string_view t) {
        if (t != text_) text_.assign(t.data(), t.size());
    }

    int fontSize() const { return style_.size; }
    // Sizes below 1 are taken as 1.
    void setFontSize(int px) { style_.size = px < 1 ? 1 : px; }
    void setAlignment(HAlign h, VAlign v) {
        style_.hAlign = h;
        style_.vAlign = v;
    }
    void setOutline(int width, Color c) {
        style_.outlineWidth = width < 0 ? 0 : width;
        style_.outline = c;
    }
    void setShadow(Vec2 offset, Color c) {
        style_.shadowOffset = offset;
        style_.shadow = c;
    }
    // The style's colour is the component's color().
    const TextStyle& style() const { return style_; }
    void setStyle(const TextStyle& s);

    void drawUi(Draw2D& draw, Rect screenRect, const UiDrawState& state) const override;

  private:
    std::string text_;
    TextStyle style_;
};

}  // namespace engine::ui
