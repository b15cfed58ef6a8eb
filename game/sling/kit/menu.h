#pragma once
// The slingshot kit's title menu: a mode choice, then paged level buttons. A level
// button's object name is that level's unlock key, "lvl " + k, as the kit writes it;
// a level whose key is exactly 1 can be chosen. Level 1 is always unlocked.
//
// The level list is every button under the pages (lvlGroups) whose own objects are
// switched on, page by page in hierarchy order, whether or not its page is the one
// shown: entry k − 1 is level k, and "MaxLvl" is the number of entries.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/common/singleton.h"

namespace game {

class Menu : public Singleton<Menu> {
public:
    std::vector<engine::ui::Button*> lvlsList;
    engine::GameObject* mainMenu = nullptr;
    engine::GameObject* levelSelect = nullptr;
    std::string lvlActive;    // sprite of an unlocked level button
    std::string lvlInactive;  // sprite of a locked one
    std::vector<engine::GameObject*> lvlGroups;
    engine::GameObject* previousBtn = nullptr;
    engine::GameObject* nextBtn = nullptr;
    engine::AudioSource* audioSource = nullptr;

    void start() override;

    void ModeBtn_Onclick(int mode);
    void BackBtn_Onclick();
    // "Previous" or "Next"; anything else only refreshes the arrows.
    void SwitchLvlsGroup(const std::string& direction);
    // level from 1.
    void ChooseLevel(int level);
    // Both arrows, less the previous one on the first page and the next one on the last.
    void CheckGroupLvlDisplaying();

private:
    void click();
};

}  // namespace game
