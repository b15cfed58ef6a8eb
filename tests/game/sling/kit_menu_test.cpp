// The kit's title menu and in-level interface, in their own scenes: pages and arrows,
// locked levels, the mode choice, pause and the scene loads by name.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/sling/game_controller.h"
#include "game/sling/kit/kit_scenes.h"
#include "game/sling/kit/menu.h"
#include "game/sling/kit/sound_manager.h"
#include "game/sling/ui_manager.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

using engine::Prefs;

class KitScenesTest : public ::testing::Test {
public:
    void SetUp() override {
        GlobalValue::resetForTests();
        engine::LogBook::clear();
        engine::LogBook::setEcho(false);
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        auto& audio = engine_.addSubsystem(std::make_unique<engine::AudioDevice>());
        audio.open(/*silent=*/true);
        for (const char* clip : {"tap", "thud", "explosion"}) audio.library().add(clip, silentClip(10));
        engine_.scenes().set(0, "Home", [](engine::Scene&) {});
        engine_.scenes().set(kKitPlayIndex, kKitPlayScene, [this](engine::Scene& s) {
            buildKitPlay(s, builder_, nullptr);
            auto* counters = s.createObject("GameController")->addComponent<GameController>();
            counters->numOfTrajectoryPoints = 0;
        });
        engine_.scenes().set(kKitMenuIndex, kKitMenuScene, [this](engine::Scene& s) { buildKitMenu(s, levels, perPage); });
    }
    void TearDown() override {
        engine_.time().timeScale = 1;
        engine::LogBook::setEcho(true);
    }

    void open(int index) {
        engine_.loadSceneNow(index);
        engine_.runFrames(1);
    }
    void tap(const std::string& name) {
        engine::ui::Button* b = engine::ui::findShownButton(engine_.scene(), name);
        ASSERT_NE(b, nullptr) << name << " is not shown";
        b->click();
    }
    bool shown(const std::string& name) {
        engine::GameObject* o = engine_.scene().findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    Menu* menu() { return Menu::Instance(); }
    bool clicked() { return menu()->audioSource->isPlaying(); }

    int levels = 10;
    int perPage = 4;
    engine::Engine engine_;
    LevelBuilder builder_;
};

TEST_F(KitScenesTest, TheMenuListsEveryLevelButtonAndKeepsLevel1Unlocked) {
    Prefs::SetInt(keys::kitLevel(3), 1);
    open(kKitMenuIndex);
    ASSERT_EQ(menu()->lvlsList.size(), 10u);
    EXPECT_EQ(Prefs::GetInt(keys::kMaxLvl, 0), 10);
    EXPECT_EQ(Prefs::GetInt(keys::kitLevel(1), 0), 1);
    for (size_t k = 0; k < 10; ++k) {
        engine::ui::Button* b = menu()->lvlsList[k];
        EXPECT_EQ(b->gameObject().name(), "lvl " + std::to_string(k + 1));
        const bool unlocked = k == 0 || k == 2;
        EXPECT_EQ(b->gameObject().getComponent<engine::ui::Image>()->spriteName(),
                  unlocked ? "ui/level_tile" : "ui/level_tile_locked")
            << k + 1;
    }
    EXPECT_TRUE(shown("mainMenu"));
    EXPECT_FALSE(shown("levelSelect"));
}

TEST_F(KitScenesTest, TheArrowsShowOnlyWhereThereIsAPageToGoTo) {
    open(kKitMenuIndex);
    tap("ModeBtn_Onclick_1");
    EXPECT_EQ(Prefs::GetInt(keys::kMode, 0), 1);
    EXPECT_FALSE(shown("mainMenu"));
    EXPECT_TRUE(shown("levelSelect"));
    EXPECT_TRUE(clicked());

    struct Step {
        const char* tap;
        bool previous, next;
        int page;
    };
    const std::vector<Step> steps = {
        {nullptr, false, true, 1}, {"nextBtn", true, true, 2}, {"nextBtn", true, false, 3},
        {"previousBtn", true, true, 2}, {"previousBtn", false, true, 1},
    };
    for (const Step& s : steps) {
        if (s.tap) tap(s.tap);
        EXPECT_EQ(shown("previousBtn"), s.previous) << (s.tap ? s.tap : "first page");
        EXPECT_EQ(shown("nextBtn"), s.next) << (s.tap ? s.tap : "first page");
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(shown("lvlGroup" + std::to_string(p)), p == s.page);
    }

    tap("BackBtn_Onclick");
    EXPECT_TRUE(shown("mainMenu"));
    EXPECT_FALSE(shown("levelSelect"));
}

TEST_F(KitScenesTest, WithOnePageNeitherArrowShows) {
    levels = 3;
    open(kKitMenuIndex);
    tap("ModeBtn_Onclick_0");
    EXPECT_EQ(Prefs::GetInt(keys::kMode, 1), 0);
    EXPECT_FALSE(shown("previousBtn"));
    EXPECT_FALSE(shown("nextBtn"));
}

TEST_F(KitScenesTest, ALockedLevelOnlyClicksAnUnlockedOneLoadsMain) {
    open(kKitMenuIndex);
    tap("ModeBtn_Onclick_0");
    engine_.runFrames(700);  // the mode button's click is over
    tap("lvl 2");
    EXPECT_TRUE(clicked());
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentLvl, 0), 0);
    engine_.runFrames(1);
    EXPECT_EQ(engine_.activeSceneName(), kKitMenuScene);

    Prefs::SetInt(keys::kitLevel(2), 2);  // only exactly 1 unlocks
    menu()->ChooseLevel(2);
    engine_.runFrames(1);
    EXPECT_EQ(engine_.activeSceneName(), kKitMenuScene);

    tap("lvl 1");
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentLvl, 0), 1);
    engine_.runFrames(1);
    EXPECT_EQ(engine_.activeSceneName(), kKitPlayScene);
}

TEST_F(KitScenesTest, PauseStopsTimeUntilContinueAndIsRefusedOnceTheLevelIsOver) {
    open(kKitPlayIndex);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->soundManager.get(), SoundManager::Instance());
    tap("PauseBtn_Onclick");
    EXPECT_EQ(engine_.time().timeScale, 0);
    EXPECT_TRUE(shown("pauseMenu"));
    tap("ContinueBtn_Onclick");
    EXPECT_EQ(engine_.time().timeScale, 1);
    EXPECT_FALSE(shown("pauseMenu"));

    GameController::Instance()->GameOver = true;
    tap("PauseBtn_Onclick");
    EXPECT_EQ(engine_.time().timeScale, 1);
    EXPECT_FALSE(shown("pauseMenu"));
}

TEST_F(KitScenesTest, RestartNextAndMenuPlayTheButtonAndLoadTheKitScenesByName) {
    open(kKitPlayIndex);
    tap("PauseBtn_Onclick");
    tap("MenuBtn_Onclick");
    EXPECT_TRUE(SoundManager::Instance()->button->isPlaying());
    EXPECT_EQ(engine_.time().timeScale, 1);
    engine_.runFrames(1);
    EXPECT_EQ(engine_.activeSceneName(), kKitMenuScene);

    open(kKitPlayIndex);
    UIManager::Instance()->RestartGame();
    EXPECT_TRUE(SoundManager::Instance()->button->isPlaying());
    engine_.runFrames(1);
    EXPECT_EQ(engine_.activeSceneName(), kKitPlayScene);

    UIManager::Instance()->SetNextLevel(4);
    UIManager::Instance()->NextLevel();
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentLvl, 0), 4);
    engine_.runFrames(1);
    EXPECT_EQ(engine_.activeSceneName(), kKitPlayScene);
}

TEST_F(KitScenesTest, MainPlaysTheLevelNumberedCurrentLvlOrTheFirst) {
    std::vector<LevelDef> list(3);
    list[0].number = 1;
    list[1].number = 2;
    list[2].number = 5;
    struct Case {
        int current;  // 0: absent
        int played;
    };
    for (const Case& c : {Case{0, 1}, Case{5, 5}, Case{2, 2}, Case{4, 1}}) {
        if (c.current) Prefs::SetInt(keys::kCurrentLvl, c.current);
        EXPECT_EQ(kitLevel(list)->number, c.played) << "CurrentLvl " << c.current;
    }
    EXPECT_EQ(kitLevel({}), nullptr);
}

}  // namespace
}  // namespace game::testing
