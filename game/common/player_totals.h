#pragma once
// What a player has done over the whole game, read from the preferences: the best stars
// of every level together (out of 3 a level), the balls launched ("shots", counted by
// the ball at every launch) and the levels cleared with three stars. The ending and the
// home screen's completed badge show them.
namespace game {

inline constexpr int kLevels = 80;
inline constexpr int kMostStars = 3 * kLevels;

struct PlayerTotals {
    int stars = 0;
    int shots = 0;
    int threeStarLevels = 0;
};

PlayerTotals playerTotals();

// Level 80 cleared at least once (its best stars are stored): the game is completed.
bool gameCompleted();

}  // namespace game
