/*
 * Drives Platform without a window: reachability, web pages, sleep, and above all the hooks run
 * when the app leaves or returns to the foreground. Going to the background runs the registered
 * hooks in order and then the preference flush, once per transition. The same transitions are
 * started by direct calls, by the simulate methods and by SDL events, which reach the platform
 * through SDL's event filter. The SDL tests start and quit the event subsystem around each test,
 * because the simulate methods behave differently when it is running.
 */
#include "engine/platform/platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/pref_store.h"
#include "temp_folder.h"

namespace engine {
namespace {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogBook::setEcho(false);
        // Lines logged by an earlier test would otherwise satisfy the contains checks.
        LogBook::clear();
    }
    void TearDown() override { LogBook::setEcho(true); }

    // The engine takes ownership, so the reference stays good until engine_ is destroyed along
    // with the fixture.
    Platform& install(PlatformOptions options = {.headless = true}) {
        return engine_.addSubsystem(std::make_unique<Platform>(engine_, options));
    }

    Engine engine_;
};

TEST_F(PlatformTest, Reachability) {
    struct Case {
        const char* name;
        bool offline;
        NetworkReachability expected;
    };
    const Case cases[] = {{"default: the local network", false, NetworkReachability::ViaLocalAreaNetwork},
                          {"--offline", true, NetworkReachability::NotReachable}};
    for (const Case& c : cases) {
        Engine engine;
        // This platform lives on the stack beside its own engine, so each case starts from fresh
        // options and both are gone before the next one.
        Platform p(engine, {.headless = true, .offline = c.offline});
        EXPECT_EQ(p.reachability(), c.expected) << c.name;
        EXPECT_EQ(p.internetReachable(), !c.offline) << c.name;
    }
    Platform& p = install();
    p.setReachability(NetworkReachability::ViaCarrierData);
    EXPECT_TRUE(p.internetReachable());
    p.setReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(p.internetReachable());
}

TEST_F(PlatformTest, HeadlessWebPagesAreLoggedAndRecorded) {
    Platform& p = install();
    EXPECT_TRUE(p.openUrl("https://example.org/privacy"));
    EXPECT_FALSE(p.openUrl(""));
    // The exact comparison also shows that the refused empty address was logged but not recorded.
    EXPECT_EQ(p.openedUrls(), std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_TRUE(LogBook::contains("open web page: https://example.org/privacy"));
    EXPECT_TRUE(LogBook::contains("open web page: no address given"));
}

TEST_F(PlatformTest, ScreenAndSleep) {
    Platform& p = install();
    EXPECT_EQ(p.screenWidth(), engine_.screen().width);
    EXPECT_FALSE(p.neverSleep());
    p.setNeverSleep();
    // The flag is kept in the engine's screen, and the platform reads the same one back.
    EXPECT_TRUE(engine_.screen().neverSleep);
    EXPECT_TRUE(p.neverSleep());
}

TEST_F(PlatformTest, CurrentFindsTheInstalledPlatform) {
    // This also requires that platforms from earlier tests in the same process no longer count as
    // current once destroyed.
    EXPECT_EQ(Platform::current(), nullptr);
    Platform& p = install();
    EXPECT_EQ(Platform::current(), &p);
}

TEST_F(PlatformTest, BackgroundHooksRunInOrderThenTheFlushOncePerTransition) {
    Platform& p = install();
    std::vector<std::string> calls;
    p.onGoingToBackground([&] { calls.push_back("pause"); });
    // Registering returns a number that removeHook takes later. The removed hook sits between two
    // others, which must keep their order.
    int removed = p.onGoingToBackground([&] { calls.push_back("removed"); });
    p.onGoingToBackground([&] { calls.push_back("mute"); });
    p.onComingBack([&] { calls.push_back("back"); });
    p.setPreferenceFlush([&] { calls.push_back("flush"); });
    p.removeHook(removed);

    p.enterBackground();
    p.enterBackground();  // "did enter" after "will enter"
    EXPECT_TRUE(p.inBackground());
    p.comeBack();
    p.comeBack();
    EXPECT_FALSE(p.inBackground());
    // Two calls in each direction give one run each, and the flush comes after the hooks so that
    // it can save what they have just written.
    EXPECT_EQ(calls, (std::vector<std::string>{"pause", "mute", "flush", "back"}));
}

TEST_F(PlatformTest, SimulatedWithoutSdlCallsTheHooksDirectly) {
    // With SDL's events running, the simulate methods would push events instead. Any earlier test
    // that started SDL must therefore have quit it.
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_EVENTS));
    Platform& p = install();
    int flushed = 0;
    p.setPreferenceFlush([&] { ++flushed; });
    p.simulateGoingToBackground();
    EXPECT_EQ(flushed, 1);
    EXPECT_TRUE(p.inBackground());
    p.simulateComingBack();
    EXPECT_FALSE(p.inBackground());
}

// The system's events go through SDL's event filter, which runs while the event is being
// delivered: the hooks and the flush are done before SDL_PushEvent returns.
class PlatformSdlTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Only the event subsystem is started, which needs no display. A skip here keeps the test
        // body from running, but TearDown still follows.
        if (SDL_Init(SDL_INIT_EVENTS) != 0) GTEST_SKIP() << "SDL events could not start: " << SDL_GetError();
        // Empties the queue, so that events found later were put there by the test itself.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        PlatformTest::TearDown();
        // The fixture's engine_ is destroyed after TearDown, so a platform made by install()
        // outlives SDL's shutdown and its destructor runs with SDL already down.
        SDL_Quit();
    }
    // SDL_PushEvent calls the filter on this thread before it queues the event, so the hooks have
    // run when this returns. The window code matters only for SDL_WINDOWEVENT; for other types it
    // just writes zero into the zeroed union.
    static void push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
};

TEST_F(PlatformSdlTest, SystemEventsRunTheHooksWhileBeingDelivered) {
    struct Case {
        const char* name;
        Uint32 type;
        Uint8 windowEvent;
        std::string expected;  // all calls so far
    };
    // The expected text accumulates, so the cases depend on their order. Each transition counts
    // once: "did enter background" adds nothing after "will enter", and "back" waits for "did
    // enter foreground". Ending the app adds a flush alone, without the pause hook.
    const Case cases[] = {
        {"phone: will enter background", SDL_APP_WILLENTERBACKGROUND, 0, "pause flush "},
        {"phone: did enter background", SDL_APP_DIDENTERBACKGROUND, 0, "pause flush "},
        {"phone: will enter foreground", SDL_APP_WILLENTERFOREGROUND, 0, "pause flush "},
        {"phone: did enter foreground", SDL_APP_DIDENTERFOREGROUND, 0, "pause flush back "},
        {"desktop: minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, "pause flush back pause flush "},
        {"desktop: focus lost is not the background", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST,
         "pause flush back pause flush "},
        {"desktop: restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, "pause flush back pause flush back "},
        {"phone: the system ends the app", SDL_APP_TERMINATING, 0, "pause flush back pause flush back flush "},
    };
    Platform& p = install();
    std::string calls;
    p.onGoingToBackground([&] { calls += "pause "; });
    p.onComingBack([&] { calls += "back "; });
    p.setPreferenceFlush([&] { calls += "flush "; });
    for (const Case& c : cases) {
        push(c.type, c.windowEvent);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

// What a phone relies on: by the time SDL has handed the event on, what the pause hook
// wrote is in the preference file on disk, not only in memory.
TEST_F(PlatformSdlTest, WhatThePauseHookWritesIsOnDiskBeforeTheEventIsDelivered) {
    test::TempFolder folder;
    PrefStore store;
    ASSERT_TRUE(store.open(folder.path()));
    Platform& p = install();
    p.setPreferenceFlush([&store] { store.flush(); });
    p.onGoingToBackground([&store] { store.setInt("pausedByBackground", 1); });
    push(SDL_APP_WILLENTERBACKGROUND);
    // The first store is still open at this point, so the value cannot come from a save made when
    // that store is destroyed. It has to be on disk already.
    PrefStore reopened;
    ASSERT_TRUE(reopened.open(folder.path()));
    EXPECT_EQ(reopened.getInt("pausedByBackground"), 1);
}

TEST_F(PlatformSdlTest, SimulatedTransitionsArriveAsSdlEvents) {
    Platform& p = install();
    int paused = 0;
    p.onGoingToBackground([&] { ++paused; });
    p.simulateGoingToBackground();
    // The hook has run before the simulate call returns, although the event is still waiting in
    // the queue, as the next check shows.
    EXPECT_EQ(paused, 1);
    SDL_Event e;
    // Takes out at most one event, and only of this type, since the lowest and highest type asked
    // for are the same.
    ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_APP_WILLENTERBACKGROUND, SDL_APP_WILLENTERBACKGROUND), 1)
        << "the input sees the event too, to cancel its touches";
    p.simulateComingBack();
    EXPECT_FALSE(p.inBackground());
}

// A filter set before the platform still sees every event and still decides what is
// dropped; it is SDL's filter again once the platform is gone.
TEST_F(PlatformSdlTest, AFilterSetBeforeIsChainedAndGivenBack) {
    struct Earlier {
        int seen = 0;
        // SDL takes a plain function and a data pointer, hence a static function that gets its
        // object through self. Returning 0 drops the event, and 1 lets it into the queue.
        static int filter(void* self, SDL_Event* e) {
            ++static_cast<Earlier*>(self)->seen;
            return e->type == SDL_USEREVENT ? 0 : 1;  // drops user events
        }
    } earlier;
    SDL_SetEventFilter(&Earlier::filter, &earlier);
    {
        // The inner block ends the platform's life before the filter is looked up again below.
        Engine engine;
        Platform p(engine, {.headless = true});
        int paused = 0;
        p.onGoingToBackground([&] { ++paused; });
        push(SDL_APP_WILLENTERBACKGROUND);
        push(SDL_USEREVENT);
        EXPECT_EQ(paused, 1);
        // The filter saw both events, so the platform passes on even the one it handles itself.
        EXPECT_EQ(earlier.seen, 2);
        SDL_Event e;
        EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT), 0) << "dropped by the earlier filter";
        EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_APP_WILLENTERBACKGROUND, SDL_APP_WILLENTERBACKGROUND), 1);
    }
    SDL_EventFilter current = nullptr;
    void* data = nullptr;
    // Both the function and its data pointer have to come back, as the filter would otherwise run
    // on the wrong object.
    ASSERT_TRUE(SDL_GetEventFilter(&current, &data));
    EXPECT_EQ(current, &Earlier::filter);
    EXPECT_EQ(data, &earlier);
    // The filter points at a local variable, so it is taken out before that variable goes away.
    SDL_SetEventFilter(nullptr, nullptr);
}

TEST_F(PlatformSdlTest, NoHooksRunAfterThePlatformIsGone) {
    int paused = 0;
    {
        Engine engine;
        Platform p(engine, {.headless = true});
        p.onGoingToBackground([&] { ++paused; });
    }
    // The hook went with the platform. A filter left behind would now be called with a pointer to
    // a destroyed object.
    push(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_EQ(paused, 0);
}

}  // namespace
}  // namespace engine
