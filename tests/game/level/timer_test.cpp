/*
 * Drives the countdown component through a real engine, one fixed frame at a time, and checks both
 * its numbers and the text it writes. The fixture builds a one-scene level with a timer wired to a
 * label that reads "start"; each test then calls startTimer, advances frames and compares. The
 * count moves each frame while the label is refreshed about once a second, so the two are checked
 * separately.
 */
#include "game/level/timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace game {
namespace {

constexpr float kFrame = 1.f / 60.f;

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs when the scene loads, not here, so clock and label stay null until loadSceneNow
        // below.
        engine_.scenes().add("level", [this](engine::Scene& s) {
            engine::GameObject* o = s.createObject("GameManager");
            clock = o->addComponent<timer>();
            label = s.createObject("TimerTxt")->addComponent<engine::ui::Text>("start");
            clock->text = label;
        });
        engine_.loadSceneNow(0);
        engine_.runFrames(1);
    }
    // The time scale is global: a test that ended while paused would freeze the next one.
    void TearDown() override { engine::GameTime().timeScale = 1; }

    engine::Engine engine_;
    timer* clock = nullptr;
    engine::ui::Text* label = nullptr;
};

TEST(TimerFormat, MinutesPlainSecondsTwoDigitsHalvesAwayFromZero) {
    // Rounding is to the nearest second: 29.98 gives 30, 0.4 gives 00.
    struct Case {
        float minutes, seconds;
        const char* expected;
    } cases[] = {
        {0, 0, "0:00"},   {0, 9, "0:09"},     {0, 8.5f, "0:09"}, {0, 8.49f, "0:08"},
        {1, 29.98f, "1:30"}, {1, 0.4f, "1:00"}, {12, 59, "12:59"}, {0, 0.5f, "0:01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timer::format(c.minutes, c.seconds), c.expected) << c.minutes << " min " << c.seconds << " s";
}

// The cap at 59 keeps the display from ever reading 60 seconds.
TEST_F(TimerTest, SecondsNeverShowSixty) {
    struct Case {
        float left;
        const char* expected;
    } cases[] = {{59.6f, "0:59"}, {58.6f, "0:59"}, {60.2f, "1:00"}, {90.6f, "1:31"}};
    // 59.6 would round to 60, so the cap yields 0:59; 60.2 splits into 1 min 0.2 s and reads 1:00.
    for (const Case& c : cases) {
        // startTimer counts one frame at once, so start a frame's worth higher.
        clock->startTimer(c.left + kFrame);
        clock->stop = true;
        EXPECT_EQ(timer::format(clock->minutes, clock->seconds), c.expected) << c.left;
        EXPECT_LE(clock->seconds, 59.f) << c.left;
    }
}

TEST_F(TimerTest, StartCountsOnceAtOnceAndFirstShowsOneSecondLater) {
    clock->startTimer(90);
    EXPECT_FLOAT_EQ(clock->timeLeft, 90 - kFrame);
    EXPECT_EQ(clock->minutes, 1);
    EXPECT_LT(clock->seconds, 30);
    EXPECT_GT(clock->seconds, 29.9f);
    EXPECT_EQ(label->text(), "start");
    engine_.runFrames(59);
    EXPECT_EQ(label->text(), "start");
    // The 60th frame brings the refresh: 61 frames are counted by now, 90 - 61/60 = 88.98, shown
    // as 1:29.
    engine_.runFrames(1);
    EXPECT_LT(clock->timeLeft, 89);
    EXPECT_EQ(label->text(), "1:29");
}

TEST_F(TimerTest, RunningOutStopsWithinAFrameAndShowsZeroOnce) {
    clock->startTimer(0.51f);
    int frames = 0;
    // The bound of 100 makes a countdown that never stops fail the test instead of hanging it.
    while (!clock->stop && frames < 100) {
        engine_.runFrames(1);
        ++frames;
    }
    // 0.51 s is 30.6 frames, so the 31st counted frame takes it below zero: one at start plus 30
    // here.
    EXPECT_EQ(frames, 30) << "0.51 s, the first frame counted at start";
    EXPECT_LT(clock->timeLeft, 0);
    EXPECT_EQ(clock->minutes, 0);
    EXPECT_EQ(clock->seconds, 0);
    const float stoppedAt = clock->timeLeft;
    engine_.runFrames(60);
    EXPECT_EQ(label->text(), "0:00");
    EXPECT_EQ(clock->timeLeft, stoppedAt) << "a halted countdown keeps its value";
    EXPECT_EQ(engine_.scene().routines().countFor(*clock), 0) << "the refresh routine has ended";
}

TEST_F(TimerTest, PausedTimeHoldsCountAndDisplay) {
    clock->startTimer(20);
    engine_.runFrames(30);
    const float left = clock->timeLeft;
    engine::GameTime().timeScale = 0;
    engine_.runFrames(600);
    EXPECT_EQ(clock->timeLeft, left);
    EXPECT_EQ(label->text(), "start");
    engine::GameTime().timeScale = 1;
    // 30 frames before the pause and 30 after make up the second until the first refresh.
    engine_.runFrames(30);
    EXPECT_EQ(label->text(), "0:19");
}

TEST_F(TimerTest, DisabledCountdownDoesNotCount) {
    clock->startTimer(20);
    clock->setEnabled(false);
    // Read after startTimer, which has already taken off its one frame.
    const float left = clock->timeLeft;
    engine_.runFrames(120);
    EXPECT_EQ(clock->timeLeft, left);
}

TEST_F(TimerTest, ContinueForTimeCountsAgainAndShowsNine) {
    clock->startTimer(0.2f);
    // Long enough for the refresh at one second to write 0:00, well after the count ran out.
    engine_.runFrames(90);
    ASSERT_TRUE(clock->stop);
    ASSERT_EQ(label->text(), "0:00");
    clock->startTimer(10);
    engine_.runFrames(60);
    EXPECT_EQ(label->text(), "0:09");
    EXPECT_FALSE(clock->stop);
}

}  // namespace
}  // namespace game
