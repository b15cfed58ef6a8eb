/*
 * Builds the styles that menus draw their boxes and texts with. Each call returns a fresh style by
 * value, so a caller may adjust its copy without changing another's. The functions start from the
 * defaults of BoxStyle or TextStyle and set only what differs, so a change to those defaults shows
 * through wherever a field is left out here.
 */
#include "engine/ui/theme.h"

#include <algorithm>

namespace engine::ui::theme {
namespace {

struct Pair {
    Color top, bottom;
};

Pair buttonColors(ButtonColor c) {
    switch (c) {
        case ButtonColor::Green:
            return {Color::rgb(140, 230, 70), Color::rgb(48, 170, 40)};
        case ButtonColor::Orange:
            return {Color::rgb(255, 200, 70), Color::rgb(245, 125, 25)};
        case ButtonColor::Blue:
            return {Color::rgb(95, 200, 255), Color::rgb(30, 120, 230)};
        case ButtonColor::Red:
            return {Color::rgb(255, 120, 110), Color::rgb(220, 40, 55)};
        case ButtonColor::Purple:
            return {Color::rgb(200, 140, 255), Color::rgb(125, 60, 215)};
        case ButtonColor::Grey:
            return {Color::rgb(210, 214, 225), Color::rgb(140, 146, 165)};
    }
    // Reached only by a value outside the enum, for instance one made by a cast; the switch covers
    // every named colour.
    return {Color::white(), Color::white()};
}

}  // namespace

BoxStyle card() {
    BoxStyle s;
    s.top = Color::rgb(255, 250, 236);
    s.bottom = Color::rgb(250, 225, 176);
    s.radius = 34;
    s.outlineWidth = 6;
    s.outline = kInk;
    s.shadowBlur = 34;
    s.shadowOffset = {0, 14};
    s.shadow = {0, 0, 0.05f, 0.5f};
    s.lip = 8;
    return s;
}

// The shadow's colour is not set, so the banner casts the default one of BoxStyle.
BoxStyle banner() {
    BoxStyle s;
    s.top = Color::rgb(255, 110, 120);
    s.bottom = Color::rgb(214, 44, 78);
    s.radius = 26;
    s.outlineWidth = 6;
    s.outline = kInk;
    s.shadowBlur = 14;
    s.shadowOffset = {0, 6};
    s.lip = 8;
    s.gloss = 0.8f;
    return s;
}

// The top is darker than the bottom, the reverse of the other boxes, which makes the well look
// sunk in.
BoxStyle inset() {
    BoxStyle s;
    s.top = Color::rgb(150, 104, 62);
    s.bottom = Color::rgb(196, 146, 96);
    s.radius = 18;
    s.outlineWidth = 3;
    s.outline = {0.35f, 0.2f, 0.1f, 0.6f};
    return s;
}

BoxStyle button(ButtonColor color) {
    Pair p = buttonColors(color);
    BoxStyle s;
    s.top = p.top;
    s.bottom = p.bottom;
    s.radius = 26;
    s.outlineWidth = 5;
    s.outline = kInk;
    s.shadowBlur = 14;
    s.shadowOffset = {0, 7};
    s.shadow = {0, 0, 0.05f, 0.4f};
    s.lip = 8;
    s.gloss = 1;
    return s;
}

// Takes everything else from button(), so a change there reaches the small buttons too.
BoxStyle roundButton(ButtonColor color) {
    BoxStyle s = button(color);
    s.radius = 22;
    s.lip = 6;
    return s;
}

BoxStyle barFill() {
    BoxStyle s;
    s.top = Color::rgb(150, 240, 80);
    s.bottom = Color::rgb(50, 175, 40);
    s.radius = 16;
    s.gloss = 0.9f;
    return s;
}

TextStyle title(int size) {
    TextStyle t;
    t.size = size;
    // Integer division: size 56 gives 56 / 12 = 4, while size 30 gives 2 and is raised to 3, so
    // small titles keep a visible outline.
    t.outlineWidth = std::max(3, size / 12);
    t.outline = kInk;
    t.shadowOffset = {0, static_cast<float>(std::max(3, size / 14))};
    t.shadow = {0, 0, 0.05f, 0.5f};
    return t;
}

TextStyle label(int size) {
    TextStyle t;
    t.size = size;
    // A lower floor than a title's: size 36 gives 3, size 20 gives 1 and is raised to 2.
    t.outlineWidth = std::max(2, size / 12);
    t.outline = {0.1f, 0.12f, 0.25f, 0.9f};
    t.shadowOffset = {0, 3};
    t.shadow = {0, 0, 0.05f, 0.35f};
    return t;
}

TextStyle body(int size) {
    TextStyle t;
    t.size = size;
    t.color = kInk;
    return t;
}

}  // namespace engine::ui::theme
