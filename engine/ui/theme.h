#pragma once
// The look of the game's UI in one place: a bright, chunky casual style with rounded
// cards, thick deep outlines, glossy buttons with a darker lip, and white titles with a
// dark outline and drop shadow. Menus take their styles from here so every screen
// matches; painted sprites, where the art has them, replace the drawn boxes by name.
#include "engine/render/draw_2d.h"

namespace engine::ui {

enum class ButtonColor { Green, Orange, Blue, Red, Purple, Grey };

namespace theme {

// Translucent navy laid over the game behind a pop-up.
inline constexpr Color kDimmer{0.03f, 0.05f, 0.14f, 0.62f};
inline constexpr Color kInk{0.11f, 0.13f, 0.29f, 1};  // outlines and dark text

BoxStyle card();    // a pop-up's main card
BoxStyle banner();  // the ribbon with a pop-up's title
BoxStyle inset();   // a recessed well inside a card (values, bar tracks)
BoxStyle button(ButtonColor color);
BoxStyle roundButton(ButtonColor color);  // small square icon buttons (pause, close)
BoxStyle barFill();                       // the progress bar's filling

TextStyle title(int size = 56);  // white, thick outline, shadow
TextStyle label(int size = 36);  // button labels
TextStyle body(int size = 30);   // dark text on a card

}  // namespace theme
}  // namespace engine::ui
