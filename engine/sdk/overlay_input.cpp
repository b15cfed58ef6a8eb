#include "engine/sdk/overlay_input.h"

namespace engine {

void OverlayInputGuard::apply(InputState& input, bool overlayUp) {
    bool touching = input.pointerDown || input.pointerHeld || input.pointerUp || !input.touches.empty();
    if (overlayUp && touching) holding_ = true;
    if (!overlayUp && !holding_) return;
    // A finger that lifted this frame is still listed (as ended) for this one frame only.
    if (!input.pointerDown && !input.pointerHeld) {
        bool fingerStillDown = false;
        for (const Touch& t : input.touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) fingerStillDown = true;
        if (!fingerStillDown) holding_ = false;
    }
    input.pointerDown = input.pointerHeld = input.pointerUp = false;
    input.backPressed = false;
    input.touches.clear();
}

}  // namespace engine
