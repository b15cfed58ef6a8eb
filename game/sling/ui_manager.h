#pragma once
// The slingshot kit's in-level interface: pause, restart, next level, menu and the
// kit's score notice. The score notice (ui_manager.cpp) serves the kit victory display
// of GameController; the buttons (kit/ui_manager_buttons.cpp) play the kit's button
// sound directly and load the kit's scenes "Main" and "Menu" by name.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/common/singleton.h"

namespace game {

class SoundManager;

class UIManager : public Singleton<UIManager> {
public:
    engine::Handle<SoundManager> soundManager;  // first frame: the registered one
    int nextLvl = 0;
    engine::GameObject* victoryMenu = nullptr;
    engine::GameObject* nextLevelBtn = nullptr;
    engine::GameObject* resetLevelBtn = nullptr;
    engine::GameObject* gameOverMenu = nullptr;
    engine::GameObject* pauseMenu = nullptr;
    engine::ui::Text* lifeTotalTxt = nullptr;
    engine::ui::Text* notifyTxt = nullptr;
    engine::ui::Text* notifyTxt2 = nullptr;
    engine::ui::Text* finalScoreTxt = nullptr;
    engine::ui::Text* finalScoreTxt2 = nullptr;
    engine::ui::Text* totalScoreTxt = nullptr;

    void start() override;

    void UpdateLifeTxt(int total);
    void RestartGame();
    void SetNextLevel(int level) { nextLvl = level; }
    void NextLevel();
    void MenuBtn_Onclick();
    void PauseBtn_Onclick();
    void ContinueBtn_Onclick();
    void UpdateScoreNotify(float score, int ballsLeft);
    void ResetAllInformation();
};

}  // namespace game
