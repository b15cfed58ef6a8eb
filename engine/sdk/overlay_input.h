#pragma once
// Keeps the player's taps from the game while a full-screen overlay of a platform service
// (an ad, a leaderboard screen) is up, and keeps the rest of any press that was down
// while it was up until that press lifts, so closing the overlay fires nothing behind it.
// The game sees such a press as taken away (held goes false without a release).
#include "engine/core/input_state.h"

namespace engine {

class OverlayInputGuard {
public:
    // Called in the service's beginFrame, after the overlay's own buttons had their look
    // at the input; clears what the game would otherwise see this frame.
    void apply(InputState& input, bool overlayUp);
    bool holding() const { return holding_; }

private:
    bool holding_ = false;
};

}  // namespace engine
