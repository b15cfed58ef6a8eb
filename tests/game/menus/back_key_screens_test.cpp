// The phone's back key (Escape) on the menu screens: one press closes the pop-up in
// front and nothing under it; a pop-up with no close of its own keeps the key from the
// screen it covers; on the level map it leaves behind the loading overlay. Once in
// process for every pop-up, and once through the game binary with a script.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "tests/game/game_run.h"
#include "tests/game/menus/menus_rig.h"

namespace game::testing {
namespace {

// The panels of the home screen a press could close.
const char* const kHomePanels[] = {"HomeUI", "Settinpop",      "Store",      "Notcoins",     "Nointernet",
                                   "Getcoin", "CollectRewerds", "coinCanvas", "LoadingCanvas"};

class BackKeyScreens : public MenusRig {
protected:
    std::map<std::string, bool> panels() {
        std::map<std::string, bool> up;
        for (const char* name : kHomePanels) up[name] = activeSelf(name);
        return up;
    }
    void pressBack() {
        input->pressBack();
        run(1);
    }
    // The store with ball 5 (400 coins) on the screen, and no coins to buy i
    void openStoreOnSecondPage() {
        ASSERT_TRUE(tap("Onstore"));
        run(1);
        ASSERT_TRUE(tap("onNext"));
        while (find<StoreManager>()->moving) run(1);
    }
};

TEST_F(BackKeyScreens, OnePressClosesThePopUpInFrontAndOnlyIt) {
    struct Case {
        const char* name;
        bool giftDue;
        std::function<void()> openIt;
        const char* closes;  // nullptr: the press changes nothing
    };
    const Case cases[] = {
        {"the bare home screen", false, nullptr, nullptr},
        {"settings", false, [this] { ASSERT_TRUE(tap("OnSetting")); }, "Settinpop"},
        {"the store", false, [this] { ASSERT_TRUE(tap("Onstore")); }, "Store"},
        {"not enough coins over the store", false,
         [this] {
             openStoreOnSecondPage();
             ASSERT_TRUE(tap("5"));
         },
         "Notcoins"},
        {"no internet over the store", false,
         [this] {
             platform->setReachability(engine::NetworkReachability::NotReachable);
             openStoreOnSecondPage();
             ASSERT_TRUE(tap("5"));
         },
         "Nointernet"},
        {"the video's coin pop-up has no close", false,
         [this] {
             openStoreOnSecondPage();
             ASSERT_TRUE(tap("5"));
             GlobalValue::isstore = true;
             run(1);
             ASSERT_TRUE(shown("Getcoin"));
         },
         nullptr},
        {"the daily gift offer has no close", true, nullptr, nullptr},
        {"the gift offer over settings keeps them open", true, [this] { home()->OnSetting(); }, nullptr},
        {"the gift's coin count", true, [this] { ASSERT_TRUE(tap("CollectReward")); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalValue::resetForTests();
        Prefs::SetInt(keys::kCoins, 0);
        if (c.giftDue)
            Prefs::SetString(keys::kNextDailyReward, "");
        else
            giftNotDue();
        platform->setReachability(engine::NetworkReachability::ViaLocalAreaNetwork);
        open(0);
        if (c.openIt) c.openIt();
        run(1);
        if (c.closes) {
            ASSERT_TRUE(activeSelf(c.closes));
        }
        std::map<std::string, bool> expected = panels();
        if (c.closes) expected[c.closes] = false;
        const int taps = plays("tap");

        pressBack();
        EXPECT_EQ(panels(), expected);
        EXPECT_EQ(plays("tap"), taps + (c.closes ? 1 : 0)) << "one button pressed, once";
        EXPECT_EQ(scene(), 0);
    }
}

TEST_F(BackKeyScreens, EachPressClosesOneLayer) {
    giftNotDue();
    open(0);
    openStoreOnSecondPage();
    ASSERT_TRUE(tap("5"));
    ASSERT_TRUE(shown("Notcoins"));

    pressBack();
    EXPECT_FALSE(shown("Notcoins"));
    EXPECT_TRUE(shown("Store"));
    pressBack();
    EXPECT_FALSE(shown("Store"));
    EXPECT_TRUE(shown("HomeUI"));
    pressBack();
    EXPECT_TRUE(shown("HomeUI"));
    EXPECT_EQ(scene(), 0);
}

// The key presses the map's home button, which then leaves behind the overlay
// (gameback) where a tap leaves at once (OnBack).
TEST_F(BackKeyScreens, OnTheMapTheKeyLeavesBehindTheOverlay) {
    open(1);
    auto* ui = engine_.subsystem<engine::ui::UiSystem>();
    ASSERT_NE(ui, nullptr);
    engine_.input().backPressed = true;
    ui->handleBack(engine_.scene(), engine_.input());
    EXPECT_TRUE(shown("LoadingCanvas"));
    EXPECT_EQ(plays("tap"), 1);
    engine_.input().backPressed = false;
    run(1);
    EXPECT_EQ(scene(), 0);
}

TEST_F(BackKeyScreens, WhileALevelLoadsOnTheMapTheKeyDoesNothing) {
    Prefs::SetInt(GlobalValue::levelReached, 3);
    open(1);
    ASSERT_TRUE(tap("2"));
    ASSERT_TRUE(shown("LoadingCanvas"));
    input->pressBack();
    ASSERT_GT(runUntilSceneChanges(), 0);
    EXPECT_EQ(scene(), 3) << "level 2, not the home screen";
}

// --- through the game binary ------------------------------------------------------

namespace fs = std::filesystem;

// A player opens settings, then the store over the home screen, and backs out of both
// with the key; then the map, and backs out of it too.
TEST(BackKeyRun, BacksOutOfSettingsTheStoreAndTheMap) {
    const char* bin = std::getenv("VELMORA_BIN");
    if (!bin || !fs::exists(bin)) GTEST_SKIP() << "VELMORA_BIN is not a built game binary";
    const fs::path dir = freshTestFolder("velmora_back_key_run_");
    const GameRun r = runGame(bin, dir,
                              "frames 5\n"
                              "tap CollectReward\n"  // a new player's gift is up first
                              "wait 3\n"
                              "tap OnSetting\n"
                              "frames 2\n"
                              "back\n"
                              "frames 2\n"
                              "tap Onstore\n"  // only reachable with settings closed
                              "frames 2\n"
                              "back\n"
                              "frames 2\n"
                              "tap OnAllLevels\n"  // only reachable with the store closed
                              "wait 1\n"
                              "back\n"
                              "wait 1\n",
                              {});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(r.dump.is_object()) << "no state dumped";
    EXPECT_EQ(r.dump["scene"], 0) << "back on the home screen";
    for (const char* panel : {"Settinpop", "Store", "LoadingCanvas"}) EXPECT_FALSE(r.shown(panel)) << panel;
    EXPECT_TRUE(r.shown("OnPlayLast")) << "the home panel";
    EXPECT_TRUE(r.dump["errors"].empty()) << r.dump["errors"].dump();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game::testing
