// The level's own interface as the level builder makes it: every panel the controller
// shows, named after its field, hidden until shown, with its buttons where a player can
// tap them while the banner is up.
#include "game/scenes/level_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/ad_network.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/global_value.h"
#include "game/level/game_manager.h"
#include "game/objects/once_s.h"
#include "game/scenes/game_content.h"
#include "tests/game/game_rig.h"

namespace game {
namespace {

using engine::GameObject;

class LevelUiTest : public ::testing::Test {
  protected:
    void build(int number, bool timed = false) {
        level_.number = number;
        level_.istimerlevel = timed;
        level_.seconds = timed ? 90 : 0;
        engine_.scenes().set(0, "level", [this](engine::Scene& s) { buildLevelUi(s, level_); });
        engine_.loadSceneNow(0);
        gm = engine_.scene().findObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
    }
    void SetUp() override {
        GlobalValue::resetForTests();
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        installAssets(engine_);
    }

    std::vector<GameManager::Panel> panels() const {
        return {gm->Levelinfopop, gm->LevelPausepop, gm->clear.LevelComplete,
                gm->offers.LevelFail,    gm->offers.LevelContinue, gm->offers.LevelContinueTime,
                gm->offers.Getcoinspop,  gm->offers.Aftergetcoins, gm->offers.InternetEror};
    }

    // Every button shown under `root`, with the operation it is named after.
    static void buttonsUnder(GameObject& root, std::vector<GameObject*>& out) {
        if (!root.activeSelf()) return;
        if (root.getComponent<engine::ui::Button>()) out.push_back(&root);
        for (int i = 0; i < root.transform().childCount(); ++i)
            if (GameObject* child = root.transform().child(i)) buttonsUnder(*child, out);
    }

    engine::Engine engine_;
    LevelDef level_;
    GameManager* gm = nullptr;
};

// The coins-received notice comes back over the offer it returns to: it hides the
// offer's card whole, words and all, while it is up.
TEST_F(LevelUiTest, TheCoinsNoticeHidesTheOfferUnderIt) {
    build(3, /*timed=*/true);
    engine::GameObject* notice = engine_.scene().findIncludingInactive("AftergetcoinsCard");
    ASSERT_NE(notice, nullptr) << "the notice has a card of its own";
    for (const GameManager::Panel& offer : {gm->offers.LevelContinue, gm->offers.LevelContinueTime}) {
        for (const GameManager::Panel& p : panels()) setShown(p, false);
        setShown(offer, true);
        setShown(gm->offers.Aftergetcoins, true);
        engine::GameObject* card = engine_.scene().find(offer->name() + "Card");
        ASSERT_NE(card, nullptr) << offer->name();
        EXPECT_EQ(testing::uncoveredPoint(engine_.scene(), *card, *notice), "") << offer->name();
    }
}

// The help's button reads NEXT while there is a next page, and on the last page says
// that it closes the help, where the info panel's PLAY waits under the same finger.
TEST_F(LevelUiTest, TheHelpsLastPageSaysItsButtonCloses) {
    build(1);
    engine::GameObject* help = engine_.scene().findIncludingInactive("Help");
    help->setActive(true);
    auto* button = engine_.scene().find("OnHelp")->getComponent<engine::ui::Button>();
    auto label = [this] { return engine_.scene().find("OnHelpText")->getComponent<engine::ui::Text>()->text(); };
    EXPECT_EQ(label(), "NEXT");
    button->click();
    EXPECT_EQ(label(), "NEXT") << "page 2 of 4";
    button->click();
    EXPECT_EQ(label(), "NEXT") << "page 3 of 4";
    button->click();
    EXPECT_EQ(label(), "GOT IT") << "the last page";
    button->click();
    EXPECT_FALSE(help->activeSelf()) << "closed";
}

// Timed levels show their number in the HUD as untimed ones do, beside the countdown,
// on a piece the controller does not hide.
TEST_F(LevelUiTest, TimedLevelsShowTheirNumberInTheHud) {
    build(7, /*timed=*/true);
    engine::GameObject* number = engine_.scene().find("TimedLevelNoText");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getComponent<engine::ui::Text>()->text(), "LEVEL 7");
    for (const GameManager::Panel& hidden : {gm->hud.TimerObj, gm->hud.infoTimerOBJ})
        EXPECT_NE(hidden.get(), number->transform().parent()) << "not a piece the controller hides";
    const engine::Rect level = engine::ui::screenRectOf(*number->transform().parent());
    const engine::Rect clock = engine::ui::screenRectOf(*gm->hud.TimerTxt);
    EXPECT_LE(level.x + level.w, clock.x) << "beside the countdown, not over it";
}

TEST_F(LevelUiTest, EveryPanelIsMadeHiddenAndNamedAfterItsField) {
    build(5);
    const char* names[] = {"Levelinfopop", "LevelPausepop", "LevelComplete",
                           "LevelFail",    "LevelContinue", "LevelContinueTime",
                           "Getcoinspop",  "Aftergetcoins", "InternetEror"};
    const std::vector<GameManager::Panel> made = panels();
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_TRUE(made[i]) << names[i];
        EXPECT_EQ(made[i]->name(), names[i]);
        EXPECT_FALSE(made[i]->activeSelf()) << names[i] << ": the controller shows it";
    }
    ASSERT_TRUE(gm->LoadingCanvas);
    EXPECT_FALSE(gm->LoadingCanvas->activeSelf());
    ASSERT_EQ(gm->clear.stars.size(), 3u);
    for (const auto& star : gm->clear.stars) EXPECT_FALSE(star->activeSelf());
    EXPECT_EQ(engine_.scene().findObjectOfType<OnceS>(), nullptr) << "the help belongs to level 1 only";
}

// The banner is up whenever a panel is; a button reaching into its strip would lose its
// taps to the banner.
TEST_F(LevelUiTest, EveryButtonOfEveryPanelIsClearOfTheBanner) {
    const float bannerTop =
        720 - engine::AdSize::standardBanner().height * engine::AdSize::kCanvasPixelsPerUnit;
    struct Case {
        int level;
        bool timed;
    } cases[] = {{1, false}, {5, true}, {kLastLevel, false}};
    for (const Case& c : cases) {
        build(c.level, c.timed);
        std::vector<GameManager::Panel> shown = panels();
        if (OnceS* once = engine_.scene().findObjectOfType<OnceS>()) {
            shown.push_back(once->Help);
            for (int i = 0; i < 4; ++i)
                once->Help->transform().child(0)->transform().child(i)->setActive(true);
        }
        int buttons = 0;
        for (const GameManager::Panel& panel : shown) {
            panel->setActive(true);
            std::vector<GameObject*> found;
            buttonsUnder(*panel, found);
            for (GameObject* b : found) {
                ++buttons;
                const engine::Rect r = engine::ui::screenRectOf(*b);
                const std::string what =
                    "level " + std::to_string(c.level) + ", " + panel->name() + "/" + b->name();
                EXPECT_LE(r.y + r.h, bannerTop) << what;
                EXPECT_GE(r.y, 0) << what;
                EXPECT_GE(r.x, 0) << what;
                EXPECT_LE(r.x + r.w, 1280) << what;
            }
            panel->setActive(false);
        }
        EXPECT_GE(buttons, 15) << "level " << c.level;
    }
}

// The last level has no next level: its clear panel offers home and retry only.
TEST_F(LevelUiTest, TheLastLevelsClearPanelHasNoNextButton) {
    for (int number : {79, kLastLevel}) {
        build(number);
        gm->clear.LevelComplete->setActive(true);
        std::vector<GameObject*> found;
        buttonsUnder(*gm->clear.LevelComplete, found);
        std::vector<std::string> names;
        for (GameObject* b : found) names.push_back(b->name());
        const bool next = std::find(names.begin(), names.end(), "OnNext") != names.end();
        EXPECT_EQ(next, number != kLastLevel) << "level " << number;
        EXPECT_NE(std::find(names.begin(), names.end(), "onRetry"), names.end()) << "level " << number;
        EXPECT_NE(std::find(names.begin(), names.end(), "OnHome"), names.end()) << "level " << number;
    }
}

// The counters and pop-ups picture the ball the player chose in the store; a number
// without a look falls back to the first ball.
TEST_F(LevelUiTest, BallPicturesShowTheChosenLook) {
    struct Case {
        int ballNo;
        const char* look;
    };
    for (const Case& c : {Case{3, "ball/3"}, Case{0, "ball/0"}, Case{42, "ball/1"}}) {
        engine::Prefs::SetInt("Ballno", c.ballNo);
        build(1);
        for (const char* name : {"BallsLeftIcon", "InfoBallsIcon", "FailedBall"}) {
            GameObject* picture = engine_.scene().findIncludingInactive(name);
            ASSERT_NE(picture, nullptr) << name;
            ASSERT_NE(picture->getComponent<engine::ui::Image>(), nullptr) << name;
            EXPECT_EQ(picture->getComponent<engine::ui::Image>()->spriteName(), c.look) << name << " " << c.ballNo;
        }
    }
}

}  // namespace
}  // namespace game
