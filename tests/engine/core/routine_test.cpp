/*
 * Checks when routines resume, measured in frames. The Waits component offers small coroutines
 * that suspend on WaitForSeconds or NextFrame and note the frame in which they continue. The
 * fixture loads a scene, adds one Waits and runs a frame so it has started; tests then start
 * routines, run frames and compare resumedAt. A frame counts as 1/60 of a second of game time.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

class Waits : public Component {
public:
    std::vector<uint64_t> resumedAt;
    int steps = 0;
    static inline int totalSteps = 0;  // outlives the component
    // The name is tied to a function that makes a new routine when asked; this one waits 0.5 s, or
    // 30 frames.
    Waits() { registerRoutine("named", [this] { return wait(0.5f); }); }
    Routine wait(float s) {
        co_await WaitForSeconds{s};
        resumedAt.push_back(GameTime().frameCount);
    }
    Routine zero() {
        co_await WaitForSeconds{0};
        resumedAt.push_back(GameTime().frameCount);
    }
    Routine forever() {
        for (;;) {
            ++steps;
            ++totalSteps;
            co_await NextFrame{};
        }
    }
    // Each link starts the next as a separate routine, so chain(3) notes four frames. Its wait of
    // 0.002 s is far shorter than a frame, which would tempt a scheduler to run several links at
    // once.
    Routine chain(int left) {
        co_await WaitForSeconds{0.002f};
        resumedAt.push_back(GameTime().frameCount);
        if (left > 0) StartCoroutine(chain(left - 1));
    }
    // Stops its owner's routines while being one of them. The code after the call still runs, so
    // the frame is noted once; the routine ends at the next co_await.
    Routine stopsItself() {
        co_await NextFrame{};
        StopAllCoroutines();
        resumedAt.push_back(GameTime().frameCount);
        co_await NextFrame{};
        resumedAt.push_back(999);  // never reached
    }
};

struct RoutineTest : ::testing::Test {
    void SetUp() override {
        LogBook::setEcho(false);
        engine.scenes().add("one", [](Scene&) {});
        engine.loadSceneNow(0);
        w = engine.scene().createObject("w")->addComponent<Waits>();
        engine.runFrames(1);  // frame 1: everything has started
    }
    Engine engine;
    Waits* w = nullptr;
};

TEST_F(RoutineTest, WaitResumesOnTheFrameItsTimeIsUp) {
    struct Case {
        float seconds;
        // The wait in frames, rounded up: 0.31 s is 18.6 frames, so 19. Whole counts such as 0.3 s
        // = 18 must not slip to 19 through float rounding.
        uint64_t framesAfterStart;
    } cases[] = {{0.3f, 18}, {1.0f, 60}, {0.01f, 1}, {0.31f, 19}, {2.5f, 150}, {0.45f, 27}};
    for (auto& c : cases) {
        w->resumedAt.clear();
        uint64_t startFrame = engine.time().frameCount;
        w->StartCoroutine(w->wait(c.seconds));
        // Two spare frames let a late resume show up as a wrong frame number instead of a missing
        // entry.
        engine.runFrames(static_cast<int>(c.framesAfterStart) + 2);
        ASSERT_EQ(w->resumedAt.size(), 1u) << c.seconds;
        EXPECT_EQ(w->resumedAt[0] - startFrame, c.framesAfterStart) << "wait " << c.seconds;
    }
}

TEST_F(RoutineTest, ZeroSecondsAndNextFrameResumeOnALaterFrame) {
    uint64_t f = engine.time().frameCount;
    w->StartCoroutine(w->zero());
    EXPECT_TRUE(w->resumedAt.empty()) << "never in the same frame";
    engine.runFrames(1);
    ASSERT_EQ(w->resumedAt.size(), 1u);
    EXPECT_EQ(w->resumedAt[0], f + 1);

    // A chain of short waits advances at most one link per frame.
    w->resumedAt.clear();
    w->StartCoroutine(w->chain(3));
    engine.runFrames(6);
    // One frame has passed since f was taken, so the chain starts in frame f + 1 and its first
    // link resumes in f + 2.
    std::vector<uint64_t> expected = {f + 2, f + 3, f + 4, f + 5};
    EXPECT_EQ(w->resumedAt, expected);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaits) {
    w->StartCoroutine(w->wait(0.1f));
    engine.time().timeScale = 0;
    engine.runFrames(100);
    EXPECT_TRUE(w->resumedAt.empty());
    engine.time().timeScale = 1;
    // The 0.1 s wait needs 6 frames of game time, and the 100 frozen frames count for none of
    // them.
    engine.runFrames(6);
    EXPECT_EQ(w->resumedAt.size(), 1u);
}

TEST_F(RoutineTest, RoutineOfADestroyedOwnerNeverResumes) {
    w->StartCoroutine(w->forever());
    w->StartCoroutine(w->wait(0.05f));
    EXPECT_EQ(w->runningRoutines(), 2);
    engine.runFrames(1);
    // Read from the static counter, because w no longer exists when the value is compared.
    int steps = Waits::totalSteps;
    Handle<Waits> h(w);
    engine.scene().destroy(&w->gameObject());
    engine.runFrames(1);  // the routine phase of this frame comes before the destroy
    EXPECT_EQ(Waits::totalSteps, steps) << "asked to go: no more resumes, even in the same frame";
    EXPECT_FALSE(h);
    EXPECT_EQ(engine.scene().routines().size(), 0) << "frames freed with the owner";
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheOwnerOnly) {
    auto* other = engine.scene().createObject("other")->addComponent<Waits>();
    w->StartCoroutine(w->forever());
    w->StartCoroutine(w->wait(0.2f));
    other->StartCoroutine(other->forever());
    w->StopAllCoroutines();
    engine.runFrames(20);
    EXPECT_EQ(w->runningRoutines(), 0);
    EXPECT_TRUE(w->resumedAt.empty());
    EXPECT_EQ(other->runningRoutines(), 1);
    EXPECT_GT(other->steps, 10);
}

TEST_F(RoutineTest, ARoutineMayStopItsOwnersRoutines) {
    w->StartCoroutine(w->stopsItself());
    engine.runFrames(3);
    ASSERT_EQ(w->resumedAt.size(), 1u);
    EXPECT_EQ(w->runningRoutines(), 0);
}

TEST_F(RoutineTest, StartByName) {
    EXPECT_TRUE(w->StartCoroutine(std::string("named")));
    engine.runFrames(30);
    EXPECT_EQ(w->resumedAt.size(), 1u);
    // An unknown name starts nothing, returns a false result and logs the name with the
    // component's class.
    EXPECT_FALSE(w->StartCoroutine(std::string("missing")));
    EXPECT_TRUE(LogBook::contains("no routine named missing on Waits"));
}

}  // namespace
