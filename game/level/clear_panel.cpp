/*
 * Pays out a cleared level, shows the result and stores the progress. award sets starCount from
 * the balls left and keepBest stores that count, so award has to run first. The coins are added on
 * every call of award, which is why open tells the attempt's first entry from the repeated ones.
 */
#include "game/level/clear_panel.h"

#include <string>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/game_services.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"

namespace game {

using engine::Prefs;

namespace {

constexpr const char* kLeaderboard = "leaderboard_velmora";
constexpr int kClearCoins = 10;

struct Milestone {
    int levelReached;
    const char* achievement;
};
// "levelReached" after the progress rule. Clears alone reach 80 at most; the higher
// ones can only match after the leaderboard restore has raised the value.
constexpr Milestone kMilestones[] = {
    {11, "proficent"}, {26, "skilled"}, {51, "advance"}, {66, "target_expert"}, {86, "shooter_master"}, {101, "excellent"},
};

void reportProgress(int levelReached) {
    engine::GameServices* services = engine::GameServices::current();
    if (services) services->reportScore(kLeaderboard, levelReached);
    // Only an exact match unlocks: a first clear of level 10 stores 11 and unlocks "proficent",
    // while 12 matches nothing. The score is reported either way.
    for (const Milestone& m : kMilestones) {
        if (m.levelReached != levelReached) continue;
        engine::Log("level" + std::to_string(levelReached));
        if (services) services->unlockAchievement(m.achievement);
        return;
    }
}

}  // namespace

bool ClearPanel::open() {
    setShown(LevelComplete, true);
    return lvc++ == 0;
}

void ClearPanel::showTexts(int level, int ballhit) const {
    setText(LevelclearHit, std::to_string(ballhit));
    setText(Levelcleartxt, "LEVEL " + std::to_string(level));
}

bool ClearPanel::award(int balls) {
    Prefs::SetInt(keys::kCoins, Prefs::GetInt(keys::kCoins, 0) + kClearCoins);
    setText(LevelClearcoins, "+" + std::to_string(kClearCoins));
    // Cleared first, so that a negative ball count leaves 0 stars rather than those of an earlier
    // call.
    starCount = 0;
    if (balls == 0 || balls == 1)
        starCount = 1;
    else if (balls == 2)
        starCount = 2;
    else if (balls >= 3)
        starCount = 3;
    return balls >= 0;
}

void ClearPanel::keepBest(int level) const {
    Prefs::SetInt(keys::kTempPref, starCount);
    const int earned = Prefs::GetInt(keys::kTempPref, 0);
    const std::string levelKey = keys::star(level);
    const int best = Prefs::GetInt(levelKey, 0);
    // An equal result also stops here, so a replay without improvement leaves both the best and
    // the sum alone.
    if (best >= earned) return;
    // The old best is taken out before the new one goes in: with a sum of 10, a best of 1 and 3
    // stars earned, it goes to 9 and then 12.
    Prefs::SetInt(keys::kStarTotal, Prefs::GetInt(keys::kStarTotal, 0) - best);
    Prefs::SetInt(levelKey, starCount);
    Prefs::SetInt(keys::kStarTotal, Prefs::GetInt(keys::kStarTotal, 0) + starCount);
}

void ClearPanel::showStar(int index) const {
    if (index >= 0 && index < static_cast<int>(stars.size())) setShown(stars[static_cast<size_t>(index)], true);
}

void ClearPanel::recordProgress(int level, bool lastLevel) {
    GlobalValue::levelno = level;
    // Replaying an older level must not move the progress: with 5 stored, clearing 3 keeps 5,
    // while clearing 5 stores 6. After the last level the stored value stays as it is.
    if (level >= Prefs::GetInt(keys::kLevelReached, 0)) {
        if (lastLevel) {
            engine::Log("not");
        } else {
            GlobalValue::levelno = level + 1;
            Prefs::SetInt(keys::kLevelReached, level + 1);
        }
    }
    reportProgress(Prefs::GetInt(keys::kLevelReached, 0));
}

}  // namespace game
