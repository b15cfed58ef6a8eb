// The buttons of the slingshot kit's in-level interface.
#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "game/common/pref_keys.h"
#include "game/sling/game_controller.h"
#include "game/sling/kit/kit_scene_names.h"
#include "game/sling/kit/sound_manager.h"
#include "game/sling/ui_manager.h"

namespace game {

void UIManager::start() { soundManager = SoundManager::Instance(); }

namespace {
void playButton(const engine::Handle<SoundManager>& sounds) {
    // Two things may be missing: the holder, tested here, and its source, tested in playKitSound.
    if (sounds) playKitSound(sounds->button);
}
}  // namespace

// The stored level number is left alone, so the same level is played again.
void UIManager::RestartGame() {
    playButton(soundManager);
    engine::Engine::current().loadScene(kKitPlayScene);
}

void UIManager::NextLevel() {
    playButton(soundManager);
    // Has to be stored before the scene loads. The number is the one last given to SetNextLevel.
    engine::Prefs::SetInt(keys::kCurrentLvl, nextLvl);
    engine::Engine::current().loadScene(kKitPlayScene);
}

void UIManager::MenuBtn_Onclick() {
    playButton(soundManager);
    // Undoes the stop made by PauseBtn_Onclick before going to the menu.
    engine::GameTime().timeScale = 1;
    engine::Engine::current().loadScene(kKitMenuScene);
}

void UIManager::PauseBtn_Onclick() {
    GameController* counters = GameController::Instance();
    if (counters && counters->GameOver) return;
    // At 0 the ball also ignores presses, since Skull::input returns early on this value.
    engine::GameTime().timeScale = 0;
    if (pauseMenu) pauseMenu->setActive(true);
}

void UIManager::ContinueBtn_Onclick() {
    engine::GameTime().timeScale = 1;
    if (pauseMenu) pauseMenu->setActive(false);
}

}  // namespace game
