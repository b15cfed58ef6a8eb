#pragma once
// What the player did this frame, in logical screen pixels of the 1280 x 720 canvas
// (origin top left, y down). Filled at the start of every frame by the window's input
// or by a script; read by the game through Engine::input().
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    TouchPhase phase = TouchPhase::Began;
};

struct InputState {
    // The primary pointer: the first finger, or mouse button 0 where there is no touch.
    bool pointerDown = false;  // went down this frame
    bool pointerHeld = false;
    bool pointerUp = false;    // went up this frame
    Vec2 pointerPosition{};
    std::vector<Touch> touches;  // every finger on the screen, first touch first
    bool backPressed = false;    // Escape, or the phone's back button

    void beginFrame() {
        pointerDown = pointerUp = false;
        backPressed = false;
    }
};

struct Screen {
    int width = 1280;   // logical canvas size; touches and pointer use the same units
    int height = 720;
    bool neverSleep = false;
};

}  // namespace engine
