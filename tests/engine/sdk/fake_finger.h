#pragma once
// The player's finger for tests of the platform's overlays, fed into the frame's input
// the way the input subsystems do it (install it first): a press is "went down" for one
// frame, then held until released.
#include "engine/core/engine.h"
#include "engine/core/subsystem.h"

namespace engine::test {

class FakeFinger : public Subsystem {
public:
    void press(Vec2 at) {
        pending_ = Pending::Down;
        at_ = at;
    }
    void release() { pending_ = Pending::Up; }
    void pressBack() { back_ = true; }
    void beginFrame(Engine& engine) override {
        InputState& in = engine.input();
        in.pointerPosition = at_;
        in.backPressed = back_;
        back_ = false;
        if (pending_ == Pending::Down) in.pointerDown = in.pointerHeld = true;
        if (pending_ == Pending::Up) {
            in.pointerUp = true;
            in.pointerHeld = false;
        }
        if (pending_ == Pending::None) in.pointerHeld = held_;
        held_ = in.pointerHeld;
        pending_ = Pending::None;
    }

private:
    enum class Pending { None, Down, Up } pending_ = Pending::None;
    Vec2 at_{};
    bool held_ = false;
    bool back_ = false;
};

}  // namespace engine::test
