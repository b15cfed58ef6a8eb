// The outcome rules on their own, case by case: what each combination of the counters,
// the countdown and the panels calls for. The frame-exact routes through GameManager are
// in game_manager_outcome_test.cpp.
#include "game/level/level_outcome.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// The rows that begin with kTimed fill the counters by position (balls, bottles and time left
// follow, and the sixth value is failed), so they depend on the order in which LevelCounters
// declares its members.
struct Case {
    const char* what;
    LevelCounters counters;
    LevelVerdict want;
};

// Verdicts are compared through verdictName so that a mismatch prints both names and the row's
// label. The check does not abort, so the remaining rows still run.
void expectAll(LevelVerdict (*rule)(const LevelCounters&), const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_STREQ(verdictName(rule(c.counters)), verdictName(c.want)) << c.what;
}

constexpr bool kTimed = true;

// Without a countdown, running out of balls only asks to Settle, whatever the bottles say;
// afterLastBall gives the real verdict later. An offer already up turns Settle into None.
TEST(LevelOutcome, EachFrameOfAnUntimedLevel) {
    expectAll(eachFrame, {
        {"balls left", {.balls = 2, .bottles = 3}, LevelVerdict::None},
        {"bottles gone, balls left: the bottle decides", {.balls = 1, .bottles = 0}, LevelVerdict::None},
        {"out of balls", {.balls = 0, .bottles = 3}, LevelVerdict::Settle},
        {"out of balls and bottles", {.balls = 0, .bottles = 0}, LevelVerdict::Settle},
        {"out of balls, offer up", {.balls = 0, .bottles = 3, .ballOfferUp = true}, LevelVerdict::None},
        {"out of balls, failed", {.balls = 0, .bottles = 3, .failed = true}, LevelVerdict::Settle},
        {"the time is not the untimed level's", {.balls = 1, .bottles = 3, .timeLeft = -1}, LevelVerdict::None},
    });
}

// The sign of the time left picks the rule. Above 0, one empty counter decides, but both empty
// gives None and leaves the clear to afterLastBottle. Below 0, a remaining ball means OfferTime
// even with no bottles, and without balls the bottles choose between Fail and Clear. At exactly 0
// nothing is decided.
TEST(LevelOutcome, EachFrameOfATimedLevel) {
    expectAll(eachFrame, {
        {"all left", {kTimed, 2, 3, 10}, LevelVerdict::None},
        {"bottles gone in time", {kTimed, 1, 0, 10}, LevelVerdict::Clear},
        {"out of balls in time", {kTimed, 0, 3, 10}, LevelVerdict::OfferBalls},
        {"out of balls and bottles in time: the bottle decides", {kTimed, 0, 0, 10}, LevelVerdict::None},
        {"out of time, balls left", {kTimed, 1, 3, -0.01f}, LevelVerdict::OfferTime},
        {"out of time, balls and no bottles left", {kTimed, 1, 0, -0.01f}, LevelVerdict::OfferTime},
        {"out of balls and time together", {kTimed, 0, 3, -0.01f}, LevelVerdict::Fail},
        {"out of balls, time and bottles", {kTimed, 0, 0, -0.01f}, LevelVerdict::Clear},
        // Before the countdown first counts, and in a level without one.
        {"time exactly 0, balls left", {kTimed, 1, 3, 0}, LevelVerdict::None},
        {"time exactly 0, out of balls", {kTimed, 0, 3, 0}, LevelVerdict::None},
        {"time exactly 0, bottles gone", {kTimed, 1, 0, 0}, LevelVerdict::None},
    });
}

// The attempt that failed stays failed: nothing behind the failure panel clears, and
// the failure is not entered again; the time offer's rows are the panels' to refuse.
TEST(LevelOutcome, AFailedTimedLevelIsNeverCleared) {
    // Unfailed, the first three rows would give Clear, Fail and Clear; the failed flag turns each
    // into None. It leaves the fourth at OfferTime.
    expectAll(eachFrame, {
        {"last bottle falls after the failure", {kTimed, 0, 0, -0.5f, false, true}, LevelVerdict::None},
        {"out of balls and time, failure up", {kTimed, 0, 3, -0.5f, false, true}, LevelVerdict::None},
        {"bottles gone in time, failure up", {kTimed, 1, 0, 5, false, true}, LevelVerdict::None},
        {"out of time with balls, failure up", {kTimed, 1, 3, -0.5f, false, true}, LevelVerdict::OfferTime},
    });
    // With 5 s left this would be a Clear but for the failed flag.
    expectAll(afterLastBottle, {{"failed", {kTimed, 0, 0, 5, false, true}, LevelVerdict::None}});
    // The same counters without the flag clear the level in the next test.
    expectAll(afterLastBall, {{"failed", {.balls = 0, .bottles = 0, .failed = true}, LevelVerdict::None}});
}

// No bottles means Clear whatever the balls; the ball count matters only while bottles stand,
// where 0 balls brings the offer and 2 bring None.
TEST(LevelOutcome, AfterTheLastBallHasSettled) {
    expectAll(afterLastBall, {
        {"the last ball broke the last bottle", {.balls = 0, .bottles = 0}, LevelVerdict::Clear},
        {"bottles standing", {.balls = 0, .bottles = 2}, LevelVerdict::OfferBalls},
        {"balls bought in the meantime", {.balls = 2, .bottles = 2}, LevelVerdict::None},
        {"balls bought and bottles gone", {.balls = 2, .bottles = 0}, LevelVerdict::Clear},
    });
}

// A timed level clears here only with time above 0: 0.5 does, 0 and -0.01 do not. At -0.01 with
// one ball, eachFrame answers OfferTime instead.
TEST(LevelOutcome, AfterTheLastBottle) {
    expectAll(afterLastBottle, {
        {"untimed, balls left", {.balls = 1, .bottles = 0}, LevelVerdict::Clear},
        {"untimed, last ball", {.balls = 0, .bottles = 0}, LevelVerdict::Clear},
        {"untimed, a bottle came back", {.balls = 1, .bottles = 1}, LevelVerdict::None},
        {"timed, in time", {kTimed, 1, 0, 0.5f}, LevelVerdict::Clear},
        {"timed, out of time: the frame tick decides", {kTimed, 1, 0, -0.01f}, LevelVerdict::None},
        {"timed, the countdown not started", {kTimed, 1, 0, 0}, LevelVerdict::None},
    });
}

}  // namespace
}  // namespace game
