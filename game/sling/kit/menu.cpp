/*
 * Shows the kit's title menu and hands the player's choices to the play scene through preferences.
 * start() has to run before the rest, because both the level choice and the arrows read the button
 * list it builds. A mode button stores the mode and opens the level page, the arrows move between
 * groups, and a level button stores its number and loads the play scene.
 */
#include "game/sling/kit/menu.h"

#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "engine/ui/image.h"
#include "game/common/pref_keys.h"
#include "game/sling/kit/kit_scene_names.h"

namespace game {
namespace {

using engine::GameObject;
using engine::ui::Button;

// Buttons under `o` whose objects are switched on themselves, in hierarchy order.
void collectButtons(GameObject& o, std::vector<Button*>& out) {
    for (GameObject* child : o.transform().children()) {
        // Skipping here also skips everything below the object, so a button under a switched-off
        // parent gets no level number. The state of the root itself is not tested.
        if (!child->activeSelf()) continue;
        // An object's own buttons come before those of its children; level numbers follow from
        // this order.
        for (Button* b : child->getComponents<Button>()) out.push_back(b);
        collectButtons(*child, out);
    }
}

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace

void Menu::start() {
    lvlsList.clear();
    // Has to come before the loop, which reads the unlock keys to pick the sprites.
    engine::Prefs::SetInt(keys::kitLevel(1), 1);
    for (GameObject* group : lvlGroups) {
        if (!group) continue;
        std::vector<Button*> buttons;
        collectButtons(*group, buttons);
        for (Button* b : buttons) {
            const bool unlocked = engine::Prefs::GetInt(b->gameObject().name(), 0) != 0;
            if (auto* image = b->gameObject().getComponent<engine::ui::Image>())
                image->setSprite(unlocked ? lvlActive : lvlInactive);
            lvlsList.push_back(b);
        }
    }
    // UIManager::UpdateScoreNotify compares the current level with this number to recognise the
    // last one.
    engine::Prefs::SetInt(keys::kMaxLvl, static_cast<int>(lvlsList.size()));
}

void Menu::click() {
    if (audioSource) audioSource->play();
}

void Menu::ModeBtn_Onclick(int mode) {
    engine::Prefs::SetInt(keys::kMode, mode);
    show(mainMenu, false);
    show(levelSelect, true);
    // Comes after the switches, because the arrow test reads activeInHierarchy, which also depends
    // on the parents' state.
    CheckGroupLvlDisplaying();
    click();
}

void Menu::BackBtn_Onclick() {
    show(mainMenu, true);
    show(levelSelect, false);
    click();
}

void Menu::SwitchLvlsGroup(const std::string& direction) {
    for (size_t i = 0; i < lvlGroups.size(); ++i) {
        GameObject* group = lvlGroups[i];
        if (!group || !group->activeInHierarchy()) continue;
        // The arrows are hidden where there is no page to go to; a call there changes nothing.
        if (direction == "Previous" && i > 0) {
            show(group, false);
            show(lvlGroups[i - 1], true);
        } else if (direction == "Next" && i + 1 < lvlGroups.size()) {
            show(group, false);
            show(lvlGroups[i + 1], true);
        }
        // Only the first shown page is handled. Without the break, "Next" on the first of three
        // pages would find the second one just switched on and run through to the third.
        break;
    }
    CheckGroupLvlDisplaying();
}

void Menu::ChooseLevel(int level) {
    // The range is tested before the index is used: level 3 reads entry 2, and an empty list lets
    // no level through.
    if (level >= 1 && level <= static_cast<int>(lvlsList.size()) &&
        engine::Prefs::GetInt(lvlsList[static_cast<size_t>(level - 1)]->gameObject().name(), 0) == 1) {
        engine::Prefs::SetInt(keys::kCurrentLvl, level);
        engine::Engine::current().loadScene(kKitPlayScene);
    }
    click();
}

void Menu::CheckGroupLvlDisplaying() {
    show(previousBtn, true);
    show(nextBtn, true);
    // front() and back() need an entry; with no levels both arrows stay on. If one shown page
    // holds the whole list, both are hidden.
    if (lvlsList.empty()) return;
    if (lvlsList.front()->gameObject().activeInHierarchy()) show(previousBtn, false);
    if (lvlsList.back()->gameObject().activeInHierarchy()) show(nextBtn, false);
}

}  // namespace game
