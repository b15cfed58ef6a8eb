// The kit's title menu and in-level interface, in their own scenes: pages and arrows,
// locked levels, the mode choice, pause and the scene loads by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/level/game_manager.h"
#include "game/scenes/game_content.h"
#include "game/scenes/kit_scenes.h"
#include "game/sling/game_controller.h"
#include "game/sling/kit/menu.h"
#include "game/sling/kit/sound_manager.h"
#include "game/sling/ui_manager.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

using engine::Prefs;

// Runs the kit's menu and play scenes in a small engine with silent audio. The scenes are
// registered as builders that run when a scene is loaded, so a test changes levels, perPage or the
// preferences before it calls open().
class KitScenesTest : public ::testing::Test {
public:
    void SetUp() override {
        // These values are static and would otherwise carry over from a test that ran earlier in
        // the same binary.
        GlobalValue::resetForTests();
        engine::LogBook::clear();
        engine::LogBook::setEcho(false);
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        auto& audio = engine_.addSubsystem(std::make_unique<engine::AudioDevice>());
        audio.open(/*silent=*/true);
        // The clips last 10 seconds, so a sound that was started is still playing when a test asks
        // a few frames later.
        for (const char* clip : {"tap", "thud", "explosion"}) audio.library().add(clip, silentClip(10));
        engine_.scenes().set(0, "Home", [](engine::Scene&) {});
        engine_.scenes().set(kKitPlayIndex, kKitPlayScene, [this](engine::Scene& s) {
            buildKitPlay(s, builder_, nullptr);
            auto* counters = s.createObject("GameController")->addComponent<GameController>();
            // No aiming dots are wanted in a scene that is here for its interface; the number is
            // set while the scene is built, before the controller's first frame.
            counters->numOfTrajectoryPoints = 0;
        });
        engine_.scenes().set(kKitMenuIndex, kKitMenuScene, [this](engine::Scene& s) { buildKitMenu(s, levels, perPage); });
    }
    void TearDown() override {
        engine_.time().timeScale = 1;
        // The echo setting is shared by the whole binary, so it is put back for the tests that
        // follow.
        engine::LogBook::setEcho(true);
    }

    void open(int index) {
        engine_.loadSceneNow(index);
        // Loading builds the scene; the frame after it lets the components start, so that tests
        // find the interface ready.
        engine_.runFrames(1);
    }
    void tap(const std::string& name) {
        // Looks among the shown buttons only, so a tap on a hidden one fails the test as it would
        // fail a player. The ASSERT leaves this helper, not the test that called it.
        engine::ui::Button* b = engine::ui::findShownButton(engine_.scene(), name);
        ASSERT_NE(b, nullptr) << name << " is not shown";
        b->click();
    }
    bool shown(const std::string& name) {
        // Inactive objects are searched too, and the whole chain of parents must be active, so a
        // page inside a hidden menu counts as not shown. A name that is not in the scene also
        // gives false.
        engine::GameObject* o = engine_.scene().findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    Menu* menu() { return Menu::Instance(); }
    bool clicked() { return menu()->audioSource->isPlaying(); }

    // Ten levels at four a page make three pages, of 4, 4 and 2 levels.
    int levels = 10;
    int perPage = 4;
    engine::Engine engine_;
    LevelBuilder builder_;
};

TEST_F(KitScenesTest, TheMenuListsEveryLevelButtonAndKeepsLevel1Unlocked) {
    // Written before open(), because the menu chooses the tiles from the preferences when it is
    // built.
    Prefs::SetInt(keys::kitLevel(3), 1);
    open(kKitMenuIndex);
    ASSERT_EQ(menu()->lvlsList.size(), 10u);
    // The menu itself stores the number of levels and the unlocked first level; the test has
    // written neither.
    EXPECT_EQ(Prefs::GetInt(keys::kMaxLvl, 0), 10);
    EXPECT_EQ(Prefs::GetInt(keys::kitLevel(1), 0), 1);
    for (size_t k = 0; k < 10; ++k) {
        engine::ui::Button* b = menu()->lvlsList[k];
        EXPECT_EQ(b->gameObject().name(), "lvl " + std::to_string(k + 1));
        // k counts from 0, so these are level 1, which the menu unlocks, and level 3, unlocked
        // above.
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
    // Each step goes on from the page the one before left, so their order matters; the first has
    // no tap and checks the page as opened. The previous arrow is missing on page 1 and the next
    // arrow on page 3.
    const std::vector<Step> steps = {
        {nullptr, false, true, 1}, {"nextBtn", true, true, 2}, {"nextBtn", true, false, 3},
        {"previousBtn", true, true, 2}, {"previousBtn", false, true, 1},
    };
    for (const Step& s : steps) {
        if (s.tap) tap(s.tap);
        EXPECT_EQ(shown("previousBtn"), s.previous) << (s.tap ? s.tap : "first page");
        EXPECT_EQ(shown("nextBtn"), s.next) << (s.tap ? s.tap : "first page");
        // Checks all three groups, so a page left showing under the new one is caught as well.
        for (int p = 1; p <= 3; ++p) EXPECT_EQ(shown("lvlGroup" + std::to_string(p)), p == s.page);
    }

    tap("BackBtn_Onclick");
    EXPECT_TRUE(shown("mainMenu"));
    EXPECT_FALSE(shown("levelSelect"));
}

TEST_F(KitScenesTest, WithOnePageNeitherArrowShows) {
    // Three levels fit on one page of four.
    levels = 3;
    open(kKitMenuIndex);
    tap("ModeBtn_Onclick_0");
    // The default is 1 here, not 0, so a mode that was never stored cannot pass for the expected
    // 0.
    EXPECT_EQ(Prefs::GetInt(keys::kMode, 1), 0);
    EXPECT_FALSE(shown("previousBtn"));
    EXPECT_FALSE(shown("nextBtn"));
}

TEST_F(KitScenesTest, ALockedLevelOnlyClicksAnUnlockedOneLoadsMain) {
    open(kKitMenuIndex);
    tap("ModeBtn_Onclick_0");
    // 700 frames are about 11.7 s, longer than the 10 s clip. Without the wait the click checked
    // next could still be the mode button's.
    engine_.runFrames(700);  // the mode button's click is over
    tap("lvl 2");
    EXPECT_TRUE(clicked());
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentLvl, 0), 0);
    // A requested load is carried out in the next frame, so one has to run before the name can
    // show that the locked level asked for none.
    engine_.runFrames(1);
    EXPECT_EQ(engine_.activeSceneName(), kKitMenuScene);

    Prefs::SetInt(keys::kitLevel(2), 2);  // only exactly 1 unlocks
    // Called directly, so that the refusal is shown to come from the choice itself and not from
    // the button.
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

    // The pause button is still shown once the level is over; the tap must leave time running and
    // the panel hidden.
    GameController::Instance()->GameOver = true;
    tap("PauseBtn_Onclick");
    EXPECT_EQ(engine_.time().timeScale, 1);
    EXPECT_FALSE(shown("pauseMenu"));
}

TEST_F(KitScenesTest, RestartNextAndMenuPlayTheButtonAndLoadTheKitScenesByName) {
    open(kKitPlayIndex);
    tap("PauseBtn_Onclick");
    tap("MenuBtn_Onclick");
    // Asked before the next frame, while the scene whose sound manager plays the button is still
    // there.
    EXPECT_TRUE(SoundManager::Instance()->button->isPlaying());
    // The time scale belongs to the engine and outlives the scene, so leaving through the pause
    // panel has to set it back, or the menu would open with time stopped.
    EXPECT_EQ(engine_.time().timeScale, 1);
    engine_.runFrames(1);
    EXPECT_EQ(engine_.activeSceneName(), kKitMenuScene);

    open(kKitPlayIndex);
    UIManager::Instance()->RestartGame();
    EXPECT_TRUE(SoundManager::Instance()->button->isPlaying());
    engine_.runFrames(1);
    EXPECT_EQ(engine_.activeSceneName(), kKitPlayScene);

    // The number waits in the interface manager until NextLevel stores it as the current level.
    // The play scene loaded is the same for every level; the stored number is what tells them
    // apart.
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
    // The third entry has number 5, so a lookup by position instead of by number would go wrong.
    list[2].number = 5;
    struct Case {
        int current;  // 0: absent
        int played;
    };
    // The case without a stored level comes first, since the preference stays once written. Number
    // 4 is not in the list and falls back to the first level.
    for (const Case& c : {Case{0, 1}, Case{5, 5}, Case{2, 2}, Case{4, 1}}) {
        if (c.current) Prefs::SetInt(keys::kCurrentLvl, c.current);
        EXPECT_EQ(kitLevel(list)->number, c.played) << "CurrentLvl " << c.current;
    }
    // An empty list has no first level to fall back to, so callers must expect null.
    EXPECT_EQ(kitLevel({}), nullptr);
}

// The game's own scene list carries both kit scenes by name, and the whole kit round
// runs through them: menu, mode, level, pause, restart, back to the menu. The content
// is the shatter-run fixture (one level, level 2), so redesigned shipped levels leave
// this alone; "lvl 1" plays the first level there is.
TEST(KitSceneList, MenuAndMainAreRealScenesOfTheGameReachedByName) {
    const char* source = std::getenv("VELMORA_SOURCE");
    if (!source) GTEST_SKIP() << "VELMORA_SOURCE is not set";
    GlobalValue::resetForTests();
    engine::LogBook::setEcho(false);
    // The content folder is one setting for the whole binary; it is remembered here and put back
    // at the end for later tests.
    const std::filesystem::path shipped = contentFolder();
    setContentFolder(std::filesystem::path(source) / "tests/game/objects/shatter_run");
    {
        // The engine lives in a block of its own, so it is gone before the content folder is
        // switched back.
        engine::Engine e;
        e.addSubsystem(std::make_unique<engine::PrefsService>());
        e.addSubsystem(std::make_unique<engine::PhysicsWorld>());
        installContent(e);
        EXPECT_EQ(e.scenes().indexOf(kKitPlayScene), kKitPlayIndex);
        EXPECT_EQ(e.scenes().indexOf(kKitMenuScene), kKitMenuIndex);
        auto tap = [&e](const std::string& name) {
            engine::ui::Button* b = engine::ui::findShownButton(e.scene(), name);
            ASSERT_NE(b, nullptr) << name << " is not shown";
            b->click();
        };

        e.loadSceneNow(0);
        e.loadScene(kKitMenuScene);
        // One frame carries out the requested load and the second runs the new scene, so its
        // components have started before they are checked.
        e.runFrames(2);
        ASSERT_EQ(e.activeSceneName(), kKitMenuScene);
        ASSERT_NE(Menu::Instance(), nullptr);
        EXPECT_EQ(Menu::Instance()->lvlsList.size(), 1u);
        tap("ModeBtn_Onclick_1");
        EXPECT_EQ(Prefs::GetInt(keys::kMode, 0), 1);
        tap("lvl 1");
        e.runFrames(2);
        ASSERT_EQ(e.activeSceneName(), kKitPlayScene);

        // The level with the kit's interface, not the game's panels.
        engine::Scene& play = e.scene();
        EXPECT_NE(play.find("Skull"), nullptr);
        EXPECT_EQ(play.findObjectOfType<GameManager>(), nullptr);
        EXPECT_EQ(play.findIncludingInactive("Levelinfopop"), nullptr);
        ASSERT_NE(GameController::Instance(), nullptr);
        EXPECT_EQ(GameController::Instance()->BottleTotal, 2);
        EXPECT_EQ(levelPieces(play, "breaker").size(), 1u);
        ASSERT_NE(UIManager::Instance(), nullptr);
        EXPECT_EQ(UIManager::Instance()->soundManager.get(), SoundManager::Instance());

        // Restart from the pause panel: the new play scene runs.
        GameManager::isLevelComplate = true;  // as a cleared kit level leaves it
        tap("PauseBtn_Onclick");
        EXPECT_EQ(e.time().timeScale, 0);
        tap("RestartGame");
        e.runFrames(2);
        EXPECT_EQ(e.activeSceneName(), kKitPlayScene);
        EXPECT_EQ(e.time().timeScale, 1);
        EXPECT_FALSE(GameManager::isLevelComplate);

        tap("PauseBtn_Onclick");
        tap("MenuBtn_Onclick");
        e.runFrames(2);
        EXPECT_EQ(e.activeSceneName(), kKitMenuScene);
        EXPECT_EQ(e.time().timeScale, 1);
    }
    setContentFolder(shipped);
    engine::LogBook::setEcho(true);
}

}  // namespace
}  // namespace game::testing
