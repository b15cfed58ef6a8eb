// The level's remaining buttons: play from the info panel, the help pages, pause and
// resume, home, retry and next (those two behind the loading overlay, with an
// interstitial on every third press of each, counted over every run).
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "game/common/pref_keys.h"
#include "game/level/game_manager.h"
#include "game/level/game_manager_parts.h"
#include "game/level/scene_loading.h"
#include "game/objects/once_s.h"
#include "game/services/ads_cotroller.h"
#include "game/sling/game_controller.h"
#include "game/sling/skull.h"

namespace game {

using engine::Prefs;

namespace {

// Counts one more press under `key`; every third press ever made asks for an interstitial.
void countTowardsInterstitial(const char* key) {
    const int presses = Prefs::GetInt(key, 0) + 1;
    Prefs::SetInt(key, presses);
    if (presses % 3 == 0) AdsCotroller::ShowAds();
}

}  // namespace

void GameManager::Levelplay() {
    playEffect(scene(), &SoundM::onButtonTap);
    setShown(Levelinfopop, false);
    AdsCotroller::HideAds();
}

void GameManager::OnHelp() {
    playEffect(scene(), &SoundM::onButtonTap);
    ++hp;
    OnceS* once = scene().findObjectOfType<OnceS>();
    if (!once || !once->Help) return;
    engine::GameObject& help = *once->Help;
    if (hp == 4) {
        help.setActive(false);
        return;
    }
    // Pages stack: each press reveals the next one over the ones already shown.
    engine::GameObject* pages = help.transform().child(0);
    if (!pages) return;
    if (engine::GameObject* page = pages->transform().child(hp)) page->setActive(true);
}

void GameManager::OnLevelPause() {
    GameController* gc = controller();
    if (isLevelComplate || (gc && gc->GameOver)) return;
    iscanshoot = true;
    setShown(LevelPausepop, true);
    AdsCotroller::ShowAds_banner();
    playEffect(scene(), &SoundM::onButtonTap);
    // Unlike the other panels' "LEVEL 5", the pause panel's title has no space.
    setText(LevelPausetxt, "LEVEL" + std::to_string(levelNumber()));
    engine::GameTime().timeScale = 0;
}

void GameManager::Onreume() {
    engine::GameTime().timeScale = 1;
    playEffect(scene(), &SoundM::onButtonTap);
    AdsCotroller::HideAds();
    iscanshoot = false;
    setShown(LevelPausepop, false);
}

void GameManager::OnHome() {
    engine::GameTime().timeScale = 1;
    iscanshoot = false;
    isLevelComplate = false;
    if (GameController* gc = controller()) gc->GameOver = false;
    playEffect(scene(), &SoundM::onButtonTap);
    engine::Engine::current().loadScene(kHomeScene);
}

void GameManager::onRetry() {
    engine::GameTime().timeScale = 1;
    countTowardsInterstitial(keys::kRetryAd);
    playEffect(scene(), &SoundM::onButtonTap);
    iscanshoot = false;
    isLevelComplate = false;
    if (GameController* gc = controller()) gc->GameOver = false;
    setShown(LoadingCanvas, true);
    StartCoroutine(waitforRetry(engine::Engine::current().activeSceneIndex()));
    AdsCotroller::HideAds();
}

void GameManager::OnNext() {
    engine::GameTime().timeScale = 1;
    AdsCotroller::HideAds();
    playEffect(scene(), &SoundM::onButtonTap);
    countTowardsInterstitial(keys::kNextAd);
    iscanshoot = false;
    isLevelComplate = false;
    setShown(LoadingCanvas, true);
    engine::Engine& e = engine::Engine::current();
    int target = e.activeSceneIndex() + 1;
    // After the last level there is no next one: the level map, with every level and
    // its stars, is where a player who has finished the game goes on from.
    if (!e.scenes().at(target)) target = kLevelMapScene;
    StartCoroutine(waitforNext(target));
}

engine::Routine GameManager::waitforRetry(int buildIndex) {
    return LoadSceneWithBar(buildIndex, loadingPanal, progressText);
}

engine::Routine GameManager::waitforNext(int buildIndex) {
    return LoadSceneWithBar(buildIndex, loadingPanal, progressText);
}

// --- the app going to the background ---------------------------------------------------

void GameManager::pauseForBackground() {
    // Only a level in play pauses: behind a panel nothing runs that a pause would hold,
    // and a paused level stays paused.
    if (anyPanelShown()) return;
    GameController* gc = controller();
    if (isLevelComplate || (gc && gc->GameOver)) return;
    dropAimInProgress();
    iscanshoot = true;
    setShown(LevelPausepop, true);
    AdsCotroller::ShowAds_banner();
    setText(LevelPausetxt, "LEVEL" + std::to_string(levelNumber()));
    engine::GameTime().timeScale = 0;
}

// A ball held in the sling when the app leaves is let go of without a shot: the touch
// that held it is gone, and coming back must not fire it.
void GameManager::dropAimInProgress() {
    if (Skull* skull = ball()) skull->dropAim();
}

}  // namespace game
