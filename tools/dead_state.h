#pragma once
// A level left where it can no longer be cleared: a target bottle that no shot can reach
// any more. Either it is off the screen (game/objects/standing_bottles.h), or it is
// wedged where nothing touches it: given a ball (the game's own continue, bought), none
// of the search's grid of shots (the coarse one, then the fine one) moves or breaks it
// within 10 s of simulation after the ball. Each grid shot is undone after it (undone()
// of shot_search.h); the level stays as it is, with the continue bought.
#include "tools/shot_search.h"

namespace tools {

inline constexpr int kDeadProbeFrames = 10 * 60;

// For the level as it stands at the end of an attempt. A level whose offer cannot be
// taken (out of both balls and time) is judged by the off-screen test alone.
bool bottleOutOfReach(Search& search);

}  // namespace tools
