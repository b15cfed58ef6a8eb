/*
 * Pins down the order of events inside an engine frame and across scene changes. Recorder
 * components and marker subsystems write lines such as "a:start@1" into one shared Journal, where
 * the number is the frame count, and the tests compare those lines or count them. Since everything
 * writes to the same journal, the position of a line shows what ran before what. Scenes are
 * registered first and then loaded by index, in the order they were added.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// A subsystem that marks where the physics step and the end of frame fall.
class StepMarker : public Subsystem {
public:
    explicit StepMarker(Journal& j) : j_(j) {}
    void physicsStep(Engine& e, float) override { j_.add("world-step@" + std::to_string(e.time().frameCount)); }
    void endFrame(Engine& e) override { j_.add("end@" + std::to_string(e.time().frameCount)); }

private:
    Journal& j_;
};

// Adds a coroutine to the recorder, so the journal also shows where in a frame coroutines resume.
class RoutineRecorder : public Recorder {
public:
    using Recorder::Recorder;
    void start() override {
        // The base call writes the "start" line that the order checks look for.
        Recorder::start();
        StartCoroutine(everyFrame());
    }
    Routine everyFrame() {
        for (;;) {
            // Waiting comes before the first note, so starting the coroutine writes nothing by
            // itself. The endless loop is fine because each pass gives control back here.
            co_await NextFrame{};
            note("routine");
        }
    }
};

// A subsystem that marks every frame drawn, and which objects it would draw.
class DrawMarker : public Subsystem {
public:
    explicit DrawMarker(Journal& j) : j_(j) {}
    void render(Engine& e) override { j_.add("draw@" + std::to_string(e.time().frameCount)); }
    void sceneSwitching(Engine& e) override { j_.add("draw-outgoing@" + std::to_string(e.time().frameCount)); }

private:
    Journal& j_;
};

// Each test gets a new engine and journal, so the frame count begins at 0 and lines ending in "@0"
// come from loading, before any frame has run.
struct EngineTest : ::testing::Test {
    void SetUp() override { LogBook::setEcho(false); }
    Engine engine;
    Journal j;
};

TEST_F(EngineTest, LoadedSceneCreatesEverythingBeforeAnyFirstFrame) {
    engine.scenes().add("two", [this](Scene& s) {
        s.createObject("a")->addComponent<Recorder>(j, "a");
        s.createObject("b")->addComponent<Recorder>(j, "b");
    });
    engine.loadSceneNow(0);
    engine.runFrames(1);
    // Awake and enable run object by object as the scene is built. Start then runs for both
    // objects before either gets its first update.
    std::vector<std::string> expected = {"a:awake@0", "a:enable@0", "b:awake@0", "b:enable@0",
                                         "a:start@1", "b:start@1", "a:update@1", "b:update@1"};
    // Physics steps also run in frame 1; keep only the creation and first-frame lines.
    std::vector<std::string> got;
    for (auto& l : j.lines)
        if (l.find("fixed") == std::string::npos) got.push_back(l);
    EXPECT_EQ(got, expected);
}

// The first picture of a scene is drawn after its first-frame hooks: the frame that
// switched to it draws nothing of it (its objects exist, but none has started), and the
// outgoing scene is drawn one last time before it goes, for the picture on screen.
TEST_F(EngineTest, ASceneIsFirstDrawnAfterItsFirstFrameHooks) {
    engine.addSubsystem(std::make_unique<DrawMarker>(j));
    engine.scenes().add("first", [this](Scene& s) { s.createObject("a")->addComponent<Recorder>(j, "a"); });
    engine.scenes().add("second", [this](Scene& s) { s.createObject("b")->addComponent<Recorder>(j, "b"); });
    engine.loadSceneNow(0);
    EXPECT_EQ(j.indexOf("draw@0"), -1);
    engine.runFrames(2);
    // Unlike loadSceneNow, this only asks for the change: frame 3 still runs with the first scene,
    // and the second one starts in frame 4.
    engine.loadScene(1);
    engine.runFrames(2);  // switches at the end of frame 3
    std::vector<std::string> got;
    for (auto& l : j.lines)
        if (l.find("fixed") == std::string::npos && l.find("update") == std::string::npos) got.push_back(l);
    const std::vector<std::string> expected = {
        "a:awake@0", "a:enable@0", "a:start@1", "draw@1", "draw@2",
        "draw-outgoing@3", "a:disable@3", "a:destroy@3", "b:awake@3", "b:enable@3", "b:start@4", "draw@4"};
    EXPECT_EQ(got, expected);
}

TEST_F(EngineTest, FramePhasesRunInOrder) {
    engine.addSubsystem(std::make_unique<StepMarker>(j));
    engine.scenes().add("one", [this](Scene& s) { s.createObject("r")->addComponent<RoutineRecorder>(j, "r"); });
    engine.loadSceneNow(0);
    engine.runFrames(2);
    std::vector<std::string> frame2;
    for (auto& l : j.lines)
        if (l.ends_with("@2")) frame2.push_back(l);
    // Frame 2 is used because start no longer adds lines there. The component's fixed tick comes
    // before the world step, and the coroutine resumes after update but before the end of the
    // frame.
    std::vector<std::string> expected = {"r:fixed@2", "world-step@2", "r:update@2", "r:routine@2", "end@2"};
    EXPECT_EQ(frame2, expected);
    // First frame: start before its first tick, physics before ticks.
    EXPECT_LT(j.indexOf("r:start@1"), j.indexOf("r:fixed@1"));
    EXPECT_LT(j.indexOf("r:fixed@1"), j.indexOf("r:update@1"));
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    engine.scenes().add("one", [](Scene&) {});
    engine.loadSceneNow(0);
    GameObject* o = engine.scene().createObject("doomed");
    auto* r = o->addComponent<Recorder>(j, "d");
    // Handles turn false once their target is gone, which the raw pointers o and r cannot show.
    // After the next frame those pointers must not be used.
    Handle<GameObject> handle(o);
    Handle<Recorder> rh(r);
    engine.runFrames(1);
    engine.scene().destroy(o);
    engine.scene().destroy(o);  // asking twice does nothing more
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    EXPECT_EQ(engine.scene().find("doomed"), nullptr) << "but no longer found";
    engine.runFrames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(rh);
    // Two requests must still lead to one destroy line, written in frame 2 because the requests
    // came after frame 1 had finished.
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "d:destroy@2"), 1);
    EXPECT_EQ(j.indexOf("d:update@2"), -1) << "no tick once asked to go";
}

TEST_F(EngineTest, DelayedDestroyCountsScaledTime) {
    engine.scenes().add("one", [](Scene&) {});
    engine.loadSceneNow(0);
    Handle<GameObject> h(engine.scene().createObject("later"));
    engine.scene().destroy(h.get(), 0.3f);
    // At 60 frames a second, 17 frames are about 0.283 s, just short of the delay; the 18th
    // reaches 0.3 s.
    engine.runFrames(17);
    EXPECT_TRUE(h);
    engine.runFrames(1);
    EXPECT_FALSE(h) << "gone on frame 18 = 0.3 s";

    Handle<GameObject> paused(engine.scene().createObject("paused"));
    engine.scene().destroy(paused.get(), 0.1f);
    engine.time().timeScale = 0;
    // Sixty frames would be a full second of real time, ten times the delay, but at scale zero
    // they add nothing to the countdown. The six frames afterwards supply the whole 0.1 s.
    engine.runFrames(60);
    EXPECT_TRUE(paused);
    engine.time().timeScale = 1;
    engine.runFrames(6);
    EXPECT_FALSE(paused);
}

TEST_F(EngineTest, TimeScaleZeroStopsPhysicsButNotTicks) {
    engine.addSubsystem(std::make_unique<StepMarker>(j));
    engine.scenes().add("one", [this](Scene& s) { s.createObject("r")->addComponent<Recorder>(j, "r"); });
    engine.loadSceneNow(0);
    engine.time().timeScale = 0;
    engine.runFrames(10);
    int ticks = 0, steps = 0;
    for (auto& l : j.lines) {
        // Each test adds 0 or 1. The "r:" prefix keeps the two counts apart, since a line can
        // match just one of them.
        ticks += l.starts_with("r:update");
        steps += l.starts_with("world-step") || l.starts_with("r:fixed");
    }
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(steps, 0);
    // Ticks still run while paused, so code in update sees a scaled delta of zero; the unscaled
    // one keeps the real frame length.
    EXPECT_EQ(engine.time().deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime, 1 / 60.f);
}

TEST_F(EngineTest, SlowFrameRunsAtMostFiveSteps) {
    engine.addSubsystem(std::make_unique<StepMarker>(j));
    engine.scenes().add("one", [](Scene&) {});
    engine.loadSceneNow(0);
    engine.Frame(1.0f);  // one second in one frame
    EXPECT_EQ(std::count_if(j.lines.begin(), j.lines.end(), [](auto& l) { return l.starts_with("world-step"); }), 5);
    // Clearing the journal leaves only the next frame's steps to count. If the time left over from
    // the long frame had been kept, that frame would run up to the limit again.
    j.lines.clear();
    engine.Frame(1 / 60.f);
    EXPECT_LE(std::count_if(j.lines.begin(), j.lines.end(), [](auto& l) { return l.starts_with("world-step"); }), 2)
        << "the dropped time does not come back";
}

TEST_F(EngineTest, ObjectMadeDuringAFrameStartsOnTheNext) {
    // Makes its child from inside update, so the new object appears while the frame's ticks are
    // under way. The done flag limits it to one child over the three frames.
    struct Spawner : Component {
        Journal* j = nullptr;
        bool done = false;
        void update() override {
            if (done) return;
            done = true;
            scene().createObject("child")->addComponent<Recorder>(*j, "c");
        }
    };
    engine.scenes().add("one", [](Scene&) {});
    engine.loadSceneNow(0);
    // The journal pointer is filled in after the component is added, which is early enough because
    // update first runs in the frames below.
    engine.scene().createObject("spawner")->addComponent<Spawner>()->j = &j;
    engine.runFrames(3);
    // The child's recorder is the only writer here, so its awake line comes first. It wakes within
    // frame 1 but must wait for frame 2 to start, and gets no update before that.
    EXPECT_EQ(j.lines.front(), "c:awake@1") << "created at once";
    EXPECT_NE(j.indexOf("c:start@2"), -1);
    EXPECT_EQ(j.indexOf("c:update@1"), -1);
}

}  // namespace
