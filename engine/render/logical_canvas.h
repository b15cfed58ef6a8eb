#pragma once
// The logical canvas everything is drawn on: 1280 x 720 landscape pixels, origin top
// left, y down. The window scales it with letterboxing; headless runs draw it 1:1.
// Input (InputState) uses the same pixels, so nothing depends on the window's size.
namespace engine {

inline constexpr int kCanvasWidth = 1280;
inline constexpr int kCanvasHeight = 720;

}  // namespace engine
