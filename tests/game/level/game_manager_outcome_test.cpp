// What the frame tick and the decision routines make of the counters: clears, continue
// offers and failures, to the frame.
#include <gtest/gtest.h>

#include "level_rig.h"

namespace game::testing {
namespace {

class GameManagerOutcome : public LevelRig {
protected:
    // Runs frame by frame until the panel shows: the number of frames run, or -1.
    int framesUntilShown(const std::string& panel, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            run(1);
            if (shown(panel)) return i;
        }
        return -1;
    }
    // The bottle breaks in the physics phase of the next frame.
    void breakLastBottleNextFrame() {
        engine_.scene().find("LastBottle")->getComponent<LastBottle>()->breakAtFrame = frame() + 1;
    }
    // A piece that keeps moving (a mover going to and fro): with no ball left, the
    // decision waits its longest, 2.5 s.
    void moverGoing() {
        engine::GameObject* mover = engine_.scene().createObject("Mover");
        mover->transform().setPosition({5, 5, 0});
        mover->addComponent<engine::BoxCollider2D>();
        auto* body = mover->addComponent<engine::Rigidbody2D>();
        body->setBodyType(engine::BodyType::Kinematic);
        body->setVelocity({0, 0.5f});
    }
    // Runs a timed level until the frame tick's next look will find t < 0.
    void runOutOfTime() {
        for (int i = 0; i < 6000 && clock->timeLeft >= 0; ++i) run(1);
        ASSERT_LT(clock->timeLeft, 0);
    }
};

// The last ball is counted off, the last bottle falls 1 s later: the bottle's decision
// routine clears the level 0.31 s after it fell; every routine the frame tick started in
// the meantime ends in the clear again later, and the reward stays with the first.
TEST_F(GameManagerOutcome, UntimedLastBottleAfterLastBall) {
    startLevel({.lifeTotal = 1, .bottleTotal = 1});
    play();
    moverGoing();  // as the falling bottle moves until it breaks
    gc->lifeTotal = 0;
    run(59);
    breakLastBottleNextFrame();
    // The bottle breaks in the first frame; its routine waits 0.01 s (one frame), then
    // the clear 0.3 s: the panel shows 19 frames after the break.
    EXPECT_EQ(framesUntilShown("LevelComplete"), 1 + 19);
    EXPECT_TRUE(GameManager::iscanshoot);
    EXPECT_EQ(clearEntries(), 1);
    EXPECT_EQ(plays("level_clear"), 1);
    EXPECT_EQ(coins(), 10);
    // The frame tick's first routine started 59 frames before the break and ends in the
    // clear again 2.8 s (168 frames) after it started: 168 - 59 - 19 = 90 frames from now.
    run(89);
    EXPECT_EQ(clearEntries(), 1);
    run(1);
    EXPECT_EQ(clearEntries(), 2);
    run(300);
    EXPECT_GT(clearEntries(), 100);
    EXPECT_EQ(plays("level_clear"), 1);
    EXPECT_EQ(plays("star1"), 1);
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(Prefs::GetInt("star3", 0), 1);
    EXPECT_EQ(Prefs::GetInt(keys::kStarTotal, 0), 1);
}

// With no ball left the offer comes once nothing moves any more (0.5 s after), and at
// the latest 3 s after the count reached 0, as before, in a level whose movers never stop.
TEST_F(GameManagerOutcome, UntimedOutOfBallsOffersAContinueOnceNothingMoves) {
    struct Case {
        const char* name;
        int piece;  // 0: none, 1: a mover going, 2: a box that falls and settles
    };
    for (const Case& c : {Case{"nothing moves", 0}, Case{"a mover goes", 1}, Case{"a box falls and settles", 2}}) {
        SCOPED_TRACE(c.name);
        startLevel({.level = 5, .lifeTotal = 1, .bottleTotal = 2});
        play();
        engine::Rigidbody2D* box = nullptr;
        if (c.piece == 1) moverGoing();
        if (c.piece == 2) {
            engine::GameObject* floor = engine_.scene().createObject("Floor");
            floor->transform().setPosition({5, -1, 0});
            floor->addComponent<engine::BoxCollider2D>()->setSize({4, 1});
            engine::GameObject* o = engine_.scene().createObject("Box");
            o->transform().setPosition({5, 0.5f, 0});
            o->addComponent<engine::BoxCollider2D>()->setSize({0.5f, 0.5f});
            box = o->addComponent<engine::Rigidbody2D>();
        }
        gc->lifeTotal = 0;
        gc->GameOver = true;  // as the last ball's reset leaves it
        const int sounds = plays("out_of_balls");  // the counts go on from case to case
        int asleep = -1;
        int offer = -1;
        for (int i = 1; i <= 600 && offer < 0; ++i) {
            run(1);
            if (box && asleep < 0 && !box->isAwake()) asleep = i;
            if (shown("LevelContinue")) offer = i;
        }
        switch (c.piece) {
            case 0:  // the frame tick sees L = 0 in frame 1, its routine looks in frame 2, then 0.5 s
                EXPECT_EQ(offer, 2 + 30);
                break;
            case 1:  // 2.5 s, then 0.5 s
                EXPECT_EQ(offer, 1 + 180);
                break;
            case 2:  // the routines look every frame: the first to find the box asleep, then 0.5 s
                ASSERT_GT(asleep, 30) << "the box falls, lands and lies still for 0.5 s";
                EXPECT_EQ(offer, asleep + 30);
                EXPECT_LT(offer, 1 + 180);
                break;
        }
        EXPECT_TRUE(GameManager::iscanshoot);
        EXPECT_EQ(text("LevelcontinuesBallTxt"), "LEVEL 5");
        EXPECT_EQ(plays("out_of_balls"), sounds + 1);
        run(600);
        EXPECT_EQ(plays("out_of_balls"), sounds + 1) << "the offers shown again stay silent";
        EXPECT_FALSE(shown("LevelFail"));
    }
}

TEST_F(GameManagerOutcome, UntimedClearWithBallsLeftTakesOnlyTheBottlesRoute) {
    startLevel({.lifeTotal = 2, .bottleTotal = 1});
    play();
    breakLastBottleNextFrame();
    EXPECT_EQ(framesUntilShown("LevelComplete"), 1 + 19);
    run(600);
    EXPECT_EQ(clearEntries(), 1);
    EXPECT_EQ(engine_.scene().routines().countFor(*gm), 0);
}

TEST_F(GameManagerOutcome, TimedOutOfTimeOffersOneSecondLaterAndShowsZero) {
    startLevel({.level = 6, .lifeTotal = 2, .bottleTotal = 2, .timed = true, .seconds = 2});
    play();
    runOutOfTime();
    // The frame tick sees t < 0 in the first frame; 1 s later the offer.
    EXPECT_EQ(framesUntilShown("LevelContinueTime"), 1 + 60);
    EXPECT_TRUE(clock->stop);
    EXPECT_TRUE(gc->GameOver);
    EXPECT_EQ(text("countdownText"), "0:00");
    EXPECT_EQ(text("LevelcontinuesTimeTxt"), "LEVEL 6");
    EXPECT_EQ(plays("out_of_balls"), 1);
    EXPECT_FALSE(shown("LevelContinue"));
}

TEST_F(GameManagerOutcome, TimedOutOfBallsStopsTheCountdownAtOnceAndOffersHalfASecondLater) {
    startLevel({.lifeTotal = 1, .bottleTotal = 2, .timed = true, .seconds = 30});
    play();
    run(60);
    gc->lifeTotal = 0;
    run(1);
    EXPECT_TRUE(clock->stop);
    EXPECT_TRUE(gc->GameOver);
    const float left = clock->timeLeft;
    EXPECT_EQ(framesUntilShown("LevelContinue"), 30) << "0.5 s after the frame that saw it";
    EXPECT_EQ(clock->timeLeft, left);
    EXPECT_FALSE(shown("LevelContinueTime"));
}

TEST_F(GameManagerOutcome, TimedOutOfBallsAndTimeInOneFrameFailsAtOnce) {
    startLevel({.lifeTotal = 1, .bottleTotal = 2, .timed = true, .seconds = 1});
    play();
    runOutOfTime();
    gc->lifeTotal = 0;
    run(1);
    EXPECT_TRUE(shown("LevelFail"));
    EXPECT_FALSE(gc->GameOver) << "the failure panel clears it";
    EXPECT_EQ(plays("level_fail"), 1);
    const int taps = plays("tap");
    run(300);
    EXPECT_TRUE(shown("LevelFail"));
    EXPECT_FALSE(shown("LevelContinue"));
    EXPECT_FALSE(shown("LevelContinueTime"));
    EXPECT_EQ(plays("level_fail"), 1);
    EXPECT_EQ(plays("out_of_balls"), 0);
    EXPECT_EQ(plays("tap"), taps) << "the panel is up for good: no tap every frame";
    EXPECT_FALSE(gc->GameOver);
}

// The failure panel of the both-out case is final for the attempt: the ball in its
// sling takes no shot behind it, and a bottle that still breaks clears nothing, pays
// nothing and unlocks nothing.
TEST_F(GameManagerOutcome, TimedFailureOfBothIsFinal) {
    startLevel({.lifeTotal = 1, .bottleTotal = 1, .timed = true, .seconds = 1, .ball = true});
    play();
    runOutOfTime();
    gc->lifeTotal = 0;
    run(1);
    ASSERT_TRUE(shown("LevelFail"));

    input->touchDown(px(kRest));
    run(1);
    input->touchMove(px(kRest + Vec3{-1, -0.5f, 0}));
    run(2);
    input->touchUp(px(kRest + Vec3{-1, -0.5f, 0}));
    run(1);
    EXPECT_FALSE(skull->isPressed);
    EXPECT_FALSE(skull->isBallThrown) << "no shot behind the failure panel";

    breakLastBottleNextFrame();
    run(600);
    EXPECT_FALSE(shown("LevelComplete"));
    EXPECT_TRUE(shown("LevelFail"));
    EXPECT_EQ(clearEntries(), 0);
    EXPECT_EQ(plays("level_clear"), 0);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(Prefs::GetInt(keys::kLevelReached, 0), 0);
    EXPECT_EQ(Prefs::GetInt("star3", 0), 0);
}

// Declining an offer fails the level the same way, whatever breaks afterwards.
TEST_F(GameManagerOutcome, DeclinedOfferThenLastBottleClearsNothing) {
    startLevel({.lifeTotal = 1, .bottleTotal = 1});
    play();
    gc->lifeTotal = 0;
    ASSERT_GT(framesUntilShown("LevelContinue"), 0);
    gm->Onclose();
    ASSERT_TRUE(shown("LevelFail"));
    breakLastBottleNextFrame();
    run(600);
    EXPECT_FALSE(shown("LevelComplete"));
    EXPECT_EQ(clearEntries(), 0);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(Prefs::GetInt(keys::kLevelReached, 0), 0);
}

TEST_F(GameManagerOutcome, TimedClearWithTimeLeftRunsEveryFrameYetRewardsOnce) {
    startLevel({.lifeTotal = 3, .bottleTotal = 1, .timed = true, .seconds = 30});
    play();
    breakLastBottleNextFrame();
    // The frame tick sees B = 0 with balls and time left in the very frame of the break
    // (physics runs before the frame ticks) and clears 0.3 s later, a frame before the
    // bottle's own route would.
    EXPECT_EQ(framesUntilShown("LevelComplete"), 1 + 18);
    EXPECT_TRUE(clock->stop);
    run(120);
    EXPECT_GT(clearEntries(), 100);
    EXPECT_EQ(plays("level_clear"), 1);
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(Prefs::GetInt("star3", 0), 3);
}

// A last bottle that falls after the time has run out is not the bottle's to decide.
TEST_F(GameManagerOutcome, TimedLastBottleAfterTimeIsLeftToTheFrameTick) {
    startLevel({.lifeTotal = 1, .bottleTotal = 1, .timed = true, .seconds = 1});
    play();
    runOutOfTime();
    gc->lifeTotal = 0;
    gc->BottleTotal = 0;
    // t < 0, L = 0, B = 0: the frame tick's own clear, 0.3 s after it sees it.
    EXPECT_EQ(framesUntilShown("LevelComplete"), 1 + 18);
    EXPECT_FALSE(shown("LevelFail"));
}

TEST_F(GameManagerOutcome, ExactlyZeroTimeDecidesNothing) {
    startLevel({.lifeTotal = 1, .bottleTotal = 2, .timed = true, .seconds = 30});
    play();
    clock->stop = true;
    clock->timeLeft = 0;
    gc->lifeTotal = 0;
    run(300);
    for (const char* panel : {"LevelContinue", "LevelContinueTime", "LevelFail", "LevelComplete"})
        EXPECT_FALSE(shown(panel)) << panel;
}

}  // namespace
}  // namespace game::testing
