/*
 * Turns a queue of device events into one InputState per frame. Each frame ages the finger list,
 * then applies events from the front of the queue until one has to wait or the primary pointer has
 * been pressed or released. The handlers share the holder, which says whether the mouse or a
 * finger owns the primary pointer, and the two flags for this frame's press and release.
 */
#include "engine/input/pointer_tracker.h"

#include <algorithm>

namespace engine {
namespace {
bool finished(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }
}  // namespace

void PointerTracker::frame(InputState& out) {
    // Finished fingers were listed in the last frame's output, so they go before the rest are
    // marked Stationary.
    std::erase_if(fingers_, [](const Finger& f) { return finished(f.touch); });
    for (Finger& f : fingers_) f.touch.phase = TouchPhase::Stationary;
    // Cleared before the loop, or last frame's press would block the queue for good. An event
    // whose handler returns false stays at the front and holds back all behind it, which keeps
    // their order.
    down_ = up_ = false;
    while (!queue_.empty() && !primaryChangedThisFrame() && apply(queue_.front())) queue_.pop_front();

    out.pointerDown = down_;
    out.pointerUp = up_;
    // A press frame shows both down and held; a release frame shows up without held.
    out.pointerHeld = holder_ != Holder::None;
    out.pointerPosition = position_;
    out.touches.clear();
    for (const Finger& f : fingers_) out.touches.push_back(f.touch);
}

// False when the event has to wait for the next frame.
bool PointerTracker::apply(const Event& e) {
    const bool mouse = e.source == Source::Mouse;
    switch (e.kind) {
        case Kind::Down: return mouse ? mouseDown(e.position) : fingerDown(e.deviceId, e.position);
        case Kind::Up: return mouse ? mouseUp(e.position) : fingerUp(e.deviceId, e.position);
        case Kind::Move:
            if (mouse)
                mouseMove(e.position);
            else
                fingerMove(e.deviceId, e.position);
            return true;
        case Kind::Cancel: cancel(); return true;
    }
    return true;
}

bool PointerTracker::mouseDown(Vec2 at) {
    if (holder_ != Holder::None) return true;  // a finger holds the pointer; the press is not primary
    if (primaryChangedThisFrame()) return false;
    holder_ = Holder::Mouse;
    down_ = true;
    position_ = at;
    return true;
}

void PointerTracker::mouseMove(Vec2 at) {
    // With nothing held the mouse still moves the pointer, so hovering works; while a finger holds
    // it, mouse moves are dropped.
    if (holder_ == Holder::None || holder_ == Holder::Mouse) position_ = at;
}

bool PointerTracker::mouseUp(Vec2 at) {
    // The mouse does not own the pointer, for instance after a cancel, so the event is consumed
    // without a release.
    if (holder_ != Holder::Mouse) return true;
    if (primaryChangedThisFrame()) return false;
    holder_ = Holder::None;
    up_ = true;
    position_ = at;
    return true;
}

bool PointerTracker::fingerDown(int64_t id, Vec2 at) {
    if (Finger* f = liveFinger(id)) {  // a down we missed the lift of: take it as a move
        fingerMove(f->deviceId, at);
        return true;
    }
    // The same device finger lifted this frame: its Ended must be seen first.
    bool endedNow = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.deviceId == id; });
    bool becomesPrimary = holder_ == Holder::None;
    // A finger that would not become primary needs no wait for a primary change.
    if (endedNow || (becomesPrimary && primaryChangedThisFrame())) return false;

    fingers_.push_back({id, Touch{freeFingerId(), at, TouchPhase::Began}});
    if (becomesPrimary) {
        holder_ = Holder::Finger;
        holderFinger_ = id;
        down_ = true;
        position_ = at;
    }
    return true;
}

void PointerTracker::fingerMove(int64_t id, Vec2 at) {
    Finger* f = liveFinger(id);
    if (!f) return;  // cancelled, or never seen go down
    if (f->touch.position == at) return;
    f->touch.position = at;
    // A finger that began this frame stays Began even if it also moves, so its start is not
    // hidden.
    if (f->touch.phase == TouchPhase::Stationary) f->touch.phase = TouchPhase::Moved;
    if (holder_ == Holder::Finger && holderFinger_ == id) position_ = at;
}

bool PointerTracker::fingerUp(int64_t id, Vec2 at) {
    Finger* f = liveFinger(id);
    if (!f) return true;
    bool primary = holder_ == Holder::Finger && holderFinger_ == id;
    // The Began check covers secondary fingers too, so each is seen going down before it is seen
    // lifting.
    if (f->touch.phase == TouchPhase::Began || (primary && primaryChangedThisFrame())) return false;
    f->touch.position = at;
    f->touch.phase = TouchPhase::Ended;
    if (primary) {
        // Fingers still down are not promoted; the next press becomes primary.
        holder_ = Holder::None;
        up_ = true;
        position_ = at;
    }
    return true;
}

void PointerTracker::cancel() {
    for (Finger& f : fingers_)
        if (!finished(f.touch)) f.touch.phase = TouchPhase::Canceled;
    // up_ is left alone, so no release is reported.
    holder_ = Holder::None;
}

PointerTracker::Finger* PointerTracker::liveFinger(int64_t id) {
    for (Finger& f : fingers_)
        if (f.deviceId == id && !finished(f.touch)) return &f;
    return nullptr;
}

// The lowest number no listed finger uses, so ids stay small and are reused as fingers
// lift.
int PointerTracker::freeFingerId() const {
    // With 0 and 2 in use this returns 1. Finished fingers still listed keep their number until
    // the next frame.
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.touch.fingerId == id; }))
            return id;
}

}  // namespace engine
