// The level's start-up and frame tick: what the level opens with, what the info panel
// holds back, and the texts kept current.
#include <gtest/gtest.h>

#include "engine/physics/physics2d.h"
#include "level_rig.h"

namespace game::testing {
namespace {

using GameManagerStart = LevelRig;

// The flags are static, so they carry over from one level to the next in the same process. The
// test sets each to a value a fresh level must not have, then expects the start alone to put it
// right.
TEST_F(GameManagerStart, EveryLevelStartsFromCleanFlags) {
    // What the last level may have left behind.
    GameManager::isLevelComplate = true;
    GameManager::iscanshoot = true;
    GameManager::ballhit = 7;
    GlobalValue::isgamem = true;
    engine::GameTime().timeScale = 0;
    startLevel({.level = 4, .lifeTotal = 3, .bottleTotal = 5});
    EXPECT_FALSE(GameManager::isLevelComplate);
    EXPECT_FALSE(GameManager::iscanshoot);
    EXPECT_EQ(GameManager::ballhit, 0);
    EXPECT_FALSE(GlobalValue::isgamem);
    EXPECT_FALSE(gc->GameOver);
    EXPECT_EQ(engine::GameTime().timeScale, 1);
    EXPECT_EQ(engine::GameTime().targetFrameRate, 60);
    EXPECT_TRUE(engine_.screen().neverSleep);
    EXPECT_EQ(gm->offers.lvf + gm->clear.lvc + gm->offers.cc, 0);

    EXPECT_TRUE(shown("Levelinfopop"));
    for (const char* hidden : {"LevelPausepop", "LevelComplete", "LevelFail", "LevelContinue", "LevelContinueTime",
                               "Getcoinspop", "Aftergetcoins", "InternetEror"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(text("ballText"), "3");
    EXPECT_EQ(text("targetText"), "5");
    EXPECT_EQ(text("LevelNo"), "LEVEL 4");
}

TEST_F(GameManagerStart, TimedAndUntimedShowTheirOwnMarks) {
    struct Case {
        const char* name;
        bool timed;
        bool timerObj, timerTxt, infoTimer, secondText;
    } cases[] = {
        {"untimed", false, true, false, true, false},
        {"timed", true, false, true, false, true},
    };
    for (const Case& c : cases) {
        startLevel({.timed = c.timed, .seconds = 45});
        EXPECT_EQ(shown("TimerObj"), c.timerObj) << c.name;
        EXPECT_EQ(shown("TimerTxt"), c.timerTxt) << c.name;
        EXPECT_EQ(shown("infoTimerOBJ"), c.infoTimer) << c.name;
        EXPECT_EQ(shown("secondText"), c.secondText) << c.name;
        // The seconds are written in both cases; an untimed level only keeps the label hidden.
        EXPECT_EQ(text("secondText"), "45") << c.name;
        EXPECT_FALSE(clock->enabled()) << c.name << ": off until play begins";
    }
}

// With no balls, bottles left and a limit of 1 s, this level would be lost soon after play began.
// The 300 frames are 5 s, longer than the limit and the longest wait before an offer, so a
// decision made behind the panel would show.
TEST_F(GameManagerStart, BehindTheInfoPanelNothingIsDecidedOrCounted) {
    startLevel({.lifeTotal = 0, .bottleTotal = 2, .timed = true, .seconds = 1, .ball = true});
    run(300);
    EXPECT_FALSE(skull->enabled()) << "the ball takes no input";
    // The clock still holds its value from before the start, not the level's 1 s. Had it counted
    // through the run, about 5 s would be gone.
    EXPECT_FLOAT_EQ(clock->timeLeft, 300) << "the countdown has not started";
    EXPECT_TRUE(clock->stop);
    for (const char* panel : {"LevelContinue", "LevelContinueTime", "LevelFail", "LevelComplete"})
        EXPECT_FALSE(shown(panel)) << panel;
    // No routine is waiting either, so nothing decided here can surface once play begins.
    EXPECT_EQ(engine_.scene().routines().countFor(*gm), 0);
}

TEST_F(GameManagerStart, CountdownStartsOnTheFirstFrameAfterPlay) {
    startLevel({.timed = true, .seconds = 30, .ball = true});
    gm->Levelplay();
    EXPECT_FALSE(shown("Levelinfopop"));
    // Levelplay hides the panel at once but leaves the clock alone; the level's 30 s are loaded
    // during the next frame.
    EXPECT_FLOAT_EQ(clock->timeLeft, 300);
    run(1);
    EXPECT_TRUE(skull->enabled());
    EXPECT_FALSE(clock->stop);
    // Started at 30 with one step at once; its own frame ticks begin on the next frame.
    EXPECT_FLOAT_EQ(clock->timeLeft, 30 - kFrame);
    run(1);
    EXPECT_FLOAT_EQ(clock->timeLeft, 30 - 2 * kFrame);
}

TEST_F(GameManagerStart, CountersOnScreenFollowEveryFrame) {
    startLevel({.lifeTotal = 4, .bottleTotal = 6});
    play();
    EXPECT_EQ(text("BallTxt"), "4");
    EXPECT_EQ(text("BottleTxt"), "6");
    // Both counters stay above 0, so the frame tick only refreshes the texts and starts no clear
    // or offer.
    gc->lifeTotal = 3;
    gc->BottleTotal = 1;
    run(1);
    EXPECT_EQ(text("BallTxt"), "3");
    EXPECT_EQ(text("BottleTxt"), "1");
}

TEST_F(GameManagerStart, HolesNeverCollideWithBottles) {
    struct Case {
        int holes, bottles;
    } cases[] = {{2, 3}, {0, 3}};
    for (const Case& c : cases) {
        startLevel({.holes = c.holes, .bottles = c.bottles});
        EXPECT_EQ(gm->allHole.size(), static_cast<size_t>(c.holes)) << c.holes;
        // Bottles are gathered only when there are holes to pair them with: 2 holes and 3 bottles
        // list 3, while 0 holes and 3 bottles list none.
        EXPECT_EQ(gm->allStone.size(), static_cast<size_t>(c.holes ? c.bottles : 0)) << c.holes;
        // The pieces are looked up by tag rather than taken from the manager's lists, so one the
        // lists missed would still be checked. The first case checks 2 x 3 = 6 pairs, the second
        // none.
        auto holes = engine_.scene().findGameObjectsWithTag("InHole");
        auto bottles = engine_.scene().findGameObjectsWithTag("Bottle");
        for (auto* h : holes)
            for (auto* b : bottles)
                EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(h->getComponent<engine::Collider2D>(),
                                                                  b->getComponent<engine::Collider2D>()))
                    << h->name() << " / " << b->name();
        // Bottles among themselves still collide.
        if (bottles.size() >= 2) {
            // Collisions are ignored pair by pair, so two bottles that each ignore the holes must
            // still knock each other over.
            EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(bottles[0]->getComponent<engine::Collider2D>(),
                                                               bottles[1]->getComponent<engine::Collider2D>()));
        }
    }
}

}  // namespace
}  // namespace game::testing
