// A cleared level: the clear panel (ClearPanel) with its coins, stars and progress, and
// the star routine that shows the stars one by one.
//
// OnLevelClear is entered many times for one clear (every pending decision routine ends
// in it). Coins, stars and the clear sound belong to the first entry; the rest leaves
// the same panel, texts and stored values when repeated, and repeats the score report.
#include "engine/core/engine.h"
#include "game/common/player_totals.h"
#include "game/level/ending_panel.h"
#include "game/level/game_manager.h"
#include "game/level/game_manager_parts.h"

namespace game {

void GameManager::OnLevelClear() {
    // A failed attempt stays failed: a bottle that still falls behind the failure panel
    // (a ball rolling on, a mover) clears nothing and pays nothing.
    if (isShown(offers.LevelFail)) return;
    iscanshoot = true;
    if (clear.open()) {
        // The first clear of the last level: level 80 has no stars stored before this one.
        const bool ending = levelNumber() == kLevels && !gameCompleted();
        StartCoroutine(isshowadsbanner());
        playEffect(scene(), &SoundM::onLevelClear);
        starChecker();  // stores the stars at once: the ending's totals count them
        if (ending)
            if (EndingPanel* panel = scene().findObjectOfType<EndingPanel>()) panel->open();
    }
    const int n = levelNumber();
    clear.showTexts(n, ballhit);
    ClearPanel::recordProgress(n, engine::Engine::current().activeSceneIndex() == kLastLevelScene);
}

void GameManager::starChecker() {
    if (clear.award(ballsLeft())) StartCoroutine(starEnable());
}

engine::Routine GameManager::starEnable() {
    clear.keepBest(levelNumber());
    static constexpr void (SoundM::*kStarSounds[])() = {&SoundM::onRate1, &SoundM::onRate2, &SoundM::onRate3};
    for (int i = 0; i < clear.starCount; ++i) {
        co_await engine::WaitForSeconds{0.45f};
        if (i < 3) playEffect(scene(), kStarSounds[i]);
        clear.showStar(i);
    }
}

}  // namespace game
