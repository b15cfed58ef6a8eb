#pragma once
// Input fed by a script or a test instead of a device, through the same tracker as the
// window's input, so the game sees identical InputState shapes frame by frame: a press
// given before a frame is "went down" in that frame only, the pointer stays held until
// released, and a press and release given before one frame are spread over two frames.
// Positions are logical canvas pixels (1280 x 720, origin top left, y down).
#include "engine/core/subsystem.h"
#include "engine/input/pointer_tracker.h"

namespace engine {

class ScriptedInput : public Subsystem {
public:
    // The primary pointer as a mouse would drive it.
    void pointerDown(Vec2 at);
    void pointerMove(Vec2 at);
    void pointerUp();  // where the pointer last was
    void pointerUp(Vec2 at);

    // A finger; scripts use finger 0, the first touch, which is also the primary pointer
    // while no mouse press holds it.
    void touchDown(Vec2 at, int finger = 0);
    void touchMove(Vec2 at, int finger = 0);
    void touchUp(Vec2 at, int finger = 0);
    // The system takes every touch away (going to the background, focus lost).
    void cancelTouches();
    void pressBack();

    void beginFrame(Engine& engine) override;

private:
    void push(PointerTracker::Kind kind, PointerTracker::Source source, int64_t id, Vec2 at);

    PointerTracker tracker_;
    Vec2 lastPointer_{};
    bool back_ = false;
};

}  // namespace engine
