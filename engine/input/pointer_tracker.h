#pragma once
// The primary pointer and the touch list, built from device events one frame at a time.
// The window's input and scripted input both feed one of these, so a player, a script
// and a test produce the same InputState shapes.
//
// Rules a caller may rely on:
//  * The primary pointer is the first finger that went down while nothing was held, or
//    the mouse's left button when no finger holds it. Other fingers are in the touch
//    list only.
//  * A frame shows at most one press or release of the primary pointer, at the place it
//    happened: events after it wait, in order, for the next frame. So a press and its
//    release that arrive within one frame take two frames and neither is lost, and a
//    button sees the release where it was made. A finger's Began and Ended are likewise
//    never merged into one frame.
//  * A finger that did not move this frame is Stationary; Ended and Canceled fingers are
//    listed for exactly one frame.
//  * A cancel (the system took the touches away) is not a release: the primary pointer
//    stops being held without a "went up", so nothing is launched by the system, and the
//    cancelled fingers' later events are ignored until they lift.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/input_state.h"

namespace engine {

class PointerTracker {
public:
    enum class Source { Mouse, Finger };
    enum class Kind { Down, Move, Up, Cancel };
    struct Event {
        Kind kind = Kind::Move;
        Source source = Source::Mouse;
        int64_t deviceId = 0;  // the device's finger id; unused for the mouse
        Vec2 position{};       // logical canvas pixels
    };

    // Queued for the coming frame.
    void push(const Event& event) { queue_.push_back(event); }
    // Starts a frame: drops the fingers that ended last frame, marks the others
    // Stationary, applies the queued events that fit into this frame and writes the
    // pointer and the touch list into `out` (backPressed is left alone).
    void frame(InputState& out);
    bool pending() const { return !queue_.empty(); }

private:
    struct Finger {
        int64_t deviceId;
        Touch touch;
    };
    enum class Holder { None, Mouse, Finger };

    bool apply(const Event& e);
    bool mouseDown(Vec2 at);
    void mouseMove(Vec2 at);
    bool mouseUp(Vec2 at);
    bool fingerDown(int64_t id, Vec2 at);
    void fingerMove(int64_t id, Vec2 at);
    bool fingerUp(int64_t id, Vec2 at);
    void cancel();
    Finger* liveFinger(int64_t id);
    int freeFingerId() const;
    bool primaryChangedThisFrame() const { return down_ || up_; }

    std::deque<Event> queue_;
    std::vector<Finger> fingers_;  // in the order they went down
    Holder holder_ = Holder::None;
    int64_t holderFinger_ = 0;
    bool down_ = false, up_ = false;
    Vec2 position_{};
};

}  // namespace engine
