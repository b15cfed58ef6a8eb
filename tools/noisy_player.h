#pragma once
// A player with a real thumb: how often a level is cleared by someone who knows where
// to aim but cannot release exactly there.
//
// For each shot the player takes the best aim it knows for the level as it stands and
// lets go with a Gaussian error on the pull, the same on both axes. It learns an aim
// the first time it meets a situation (which bottles, balloons and rolling stones are
// where, to 0.8 m), by the shot search of tools/shot_search.h from that very state: the
// best-scoring pull of the grid and its refinement, and among equals the one whose
// neighbours at half the thumb's error score as well. Later attempts that meet the same
// situation reuse it. In a level with windmills or movers the aim belongs to a moment
// of their cycle too, and the player waits for that moment before it pulls (when the
// cycle is at most 10 s long).
//
// Each attempt starts from a fresh level and plays until the level is cleared or lost
// (balls, time, or a ball that never comes back); one that is lost is then probed for a
// bottle left out of reach (tools/dead_state.h). Attempts run one after another from
// a fixed seed, so the figures are the same on every run.
#include <cstdint>
#include <vector>

#include "game/scenes/level_def.h"
#include "tools/shot_search.h"

namespace tools {

// The thumb's error, metres of world on each axis of the pull. The camera shows 10 m
// of height; on a phone held sideways that is about 6.5 cm of glass, so 0.08 m is
// 0.052 cm (half a millimetre) of screen, and the whole pull radius (1.5 m) is 1 cm.
inline constexpr float kThumbError = 0.08f;

struct NoisyFigures {
    int attempts = 0;
    int clears = 0;      // within the level's balls (and its countdown)
    int threeStars = 0;  // cleared with three or more balls left
    long ballsUsed = 0;  // over all attempts
    int aimsLearnt = 0;  // situations searched
    long trials = 0;     // shots simulated, searches included
    // Attempts that end with a target bottle no shot can reach any more (tools/dead_state.h):
    // a level that can no longer be cleared, whatever the player does next.
    int deadEnds = 0;
    // Clears by the balls they took: clearsByBalls[k] attempts cleared with their k-th
    // ball. With more balls a level plays the same up to its last one, so this tells
    // the designer what any other number of balls would give.
    std::vector<int> clearsByBalls;

    double clearShare() const { return attempts ? double(clears) / attempts : 0; }
    double threeStarShare() const { return attempts ? double(threeStars) / attempts : 0; }
    double meanBalls() const { return attempts ? double(ballsUsed) / attempts : 0; }
    double deadShare() const { return attempts ? double(deadEnds) / attempts : 0; }
};

// Plays `attempts` attempts from `search.session`, a level at its first shot; the
// session is left as it is.
NoisyFigures playNoisy(Search& search, const game::LevelDef& def, int attempts, float thumbError, uint32_t seed);

}  // namespace tools
