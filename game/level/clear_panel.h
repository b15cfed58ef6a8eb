#pragma once
// The level-clear panel and what a clear pays (GameManager::clear): 10 coins, one to
// three stars by the balls left, the level's best stars kept, the next level unlocked,
// the leaderboard and the milestone achievements told. The GameManager decides when a
// level is cleared and runs the star routine; this part does the work on its own
// fields, which the level scene builder sets.
#include <vector>

#include "game/level/level_panels.h"

namespace game {

struct ClearPanel {
    Panel LevelComplete;
    Ref<engine::ui::Text> Levelcleartxt;    // "LEVEL " + the level number
    Ref<engine::ui::Text> LevelClearcoins;  // "+10"
    Ref<engine::ui::Text> LevelclearHit;    // the ball's hits on bottles in this attempt
    int lvc = 0;                            // once-only: the clear sound, banner and stars
    int starCount = 0;                      // stars earned by this clear
    std::vector<Panel> stars;               // the panel's three stars, hidden at start

    // Shows the panel; true on the attempt's first entry (lvc), which alone pays.
    bool open();
    void showTexts(int level, int ballhit) const;
    // The clear's 10 coins and its stars by the balls left (0 or 1: one, 2: two, 3 or
    // more: three). False when no stars are shown or saved (fewer than 0 balls).
    bool award(int balls);
    // The level's best stars kept, "Star_" staying the sum of every level's best.
    void keepBest(int level) const;
    void showStar(int index) const;
    // The next level unlocks (not after the last one: `lastLevel`); the stored progress is
    // reported to the leaderboard, and a milestone value unlocks its achievement.
    static void recordProgress(int level, bool lastLevel);
};

}  // namespace game
