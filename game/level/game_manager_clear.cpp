// A cleared level: the clear panel, 10 coins, one to three stars by the balls left, the
// best stars and the progress saved, the leaderboard score and milestone achievements.
//
// OnLevelClear is entered many times for one clear (every pending decision routine ends
// in it). Coins, stars and the clear sound belong to the first entry; the rest leaves
// the same panel, texts and stored values when repeated, and repeats the score report.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/game_services.h"
#include "engine/ui/text.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/level/game_manager.h"
#include "game/level/game_manager_parts.h"
#include "game/sling/game_controller.h"

namespace game {

using engine::Prefs;
using engine::WaitForSeconds;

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
    for (const Milestone& m : kMilestones) {
        if (m.levelReached != levelReached) continue;
        engine::Log("level" + std::to_string(levelReached));
        if (services) services->unlockAchievement(m.achievement);
        return;
    }
}

}  // namespace

void GameManager::OnLevelClear() {
    // A failed attempt stays failed: a bottle that still falls behind the failure panel
    // (a ball rolling on, a mover) clears nothing and pays nothing.
    if (isShown(LevelFail)) return;
    iscanshoot = true;
    setShown(LevelComplete, true);
    if (lvc++ == 0) {
        StartCoroutine(isshowadsbanner());
        playEffect(scene(), &SoundM::onLevelClear);
        starChecker();
    }
    setText(LevelclearHit, std::to_string(ballhit));
    const int n = levelNumber();
    setText(Levelcleartxt, "LEVEL " + std::to_string(n));

    // Progress: the next level unlocks, except after the last one.
    GlobalValue::levelno = n;
    if (n >= Prefs::GetInt(keys::kLevelReached, 0)) {
        if (engine::Engine::current().activeSceneIndex() == kLastLevelScene) {
            engine::Log("not");
        } else {
            GlobalValue::levelno = n + 1;
            Prefs::SetInt(keys::kLevelReached, n + 1);
        }
    }
    reportProgress(Prefs::GetInt(keys::kLevelReached, 0));
}

void GameManager::starChecker() {
    Prefs::SetInt(keys::kCoins, Prefs::GetInt(keys::kCoins, 0) + kClearCoins);
    setText(LevelClearcoins, "+" + std::to_string(kClearCoins));

    const int balls = ballsLeft();
    starCount = 0;
    if (balls == 0 || balls == 1)
        starCount = 1;
    else if (balls == 2)
        starCount = 2;
    else if (balls >= 3)
        starCount = 3;
    if (balls < 0) return;
    StartCoroutine(starEnable());
}

engine::Routine GameManager::starEnable() {
    Prefs::SetInt(keys::kTempPref, starCount);
    const int earned = Prefs::GetInt(keys::kTempPref, 0);
    const std::string levelKey = keys::star(levelNumber());
    const int best = Prefs::GetInt(levelKey, 0);
    if (best < earned) {
        // "Star_" stays the sum of every level's best.
        Prefs::SetInt(keys::kStarTotal, Prefs::GetInt(keys::kStarTotal, 0) - best);
        Prefs::SetInt(levelKey, starCount);
        Prefs::SetInt(keys::kStarTotal, Prefs::GetInt(keys::kStarTotal, 0) + starCount);
    }
    static constexpr void (SoundM::*kStarSounds[])() = {&SoundM::onRate1, &SoundM::onRate2, &SoundM::onRate3};
    for (int i = 0; i < starCount; ++i) {
        co_await WaitForSeconds{0.45f};
        if (i < 3) playEffect(scene(), kStarSounds[i]);
        if (i < static_cast<int>(stars.size())) setShown(stars[i], true);
    }
}

}  // namespace game
