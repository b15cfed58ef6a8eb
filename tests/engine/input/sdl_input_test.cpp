/*
 * Feeds hand-made SDL events to SdlInput and checks what the engine's input reports after each
 * frame. A test pushes events through the fixture's helpers, then frame() runs one engine frame
 * and returns the input as a short text to compare. SDL is started once for the suite, while each
 * test gets its own engine and begins with an empty event queue. Expected positions are in a 1280
 * x 720 canvas, whatever the window's size. The last test runs a ScriptedInput in a second engine
 * and requires both to report the same text.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "input_shape.h"

// Synthetic events pushed into SDL's queue, read by SdlInput at the start of a frame,
// with SDL's offscreen video driver (CTest sets SDL_VIDEODRIVER=offscreen).
namespace engine {
namespace {

using test::shape;

// Without openWindow() there is no window and events carry window id 0; mouse positions then reach
// the canvas unchanged, while finger positions are still scaled to 1280 x 720.
class SdlInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A driver already named in the environment is kept. This has to come before SDL_Init,
        // which picks the video driver.
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Plain memory window surfaces: otherwise SDL probes a GL driver for them, which
        // the offscreen driver does not need (and whose libraries leak under LSan).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // The result is stored rather than asserted, so that SetUp() can skip each test on a
        // machine where SDL video does not start.
        sdlUp_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
    static void TearDownTestSuite() {
        if (sdlUp_) SDL_Quit();
    }
    void SetUp() override {
        if (!sdlUp_) GTEST_SKIP() << "SDL video could not start here: " << SDL_GetError();
        // SDL's queue belongs to the whole process: events left by an earlier test would otherwise
        // show up in this test's first frame. Pumping first brings waiting system events into the
        // queue, so the flush removes those as well.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The engine owns the subsystem; input_ only points at it.
        input_ = &engine_.addSubsystem(std::make_unique<SdlInput>());
    }
    // This runs after a skipped SetUp() too, hence the null checks. The renderer goes before the
    // window it draws to.
    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }

    // A window of this size; events for it carry its id from then on.
    void openWindow(int w, int h, bool withRenderer) {
        window_ = SDL_CreateWindow("input test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        if (withRenderer) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            ASSERT_NE(renderer_, nullptr) << SDL_GetError();
            // In a 640 x 480 window this canvas is shown at half size, 640 x 360, leaving bars of
            // 60 pixels above and below.
            SDL_RenderSetLogicalSize(renderer_, 1280, 720);
        }
        // Opening a window can queue window events of its own. They are dropped here so that the
        // next frame sees only what the test pushes.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        windowId_ = SDL_GetWindowID(window_);
    }

public:  // the helpers are used from the tables' lambdas
    // Positions are in window pixels. Passing SDL_TOUCH_MOUSEID as `which` marks the event as
    // SDL's mouse copy of a touch. The motion and button structs share one union, so only the one
    // that matches the type is filled in.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId_;
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = windowId_;
            e.button.which = which;
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Positions are fractions of the window from 0 to 1, not pixels: 0.25, 0.5 becomes 320, 360 on
    // the canvas. SDL_MOUSE_TOUCHID as the device marks a touch made from a mouse. The default
    // finger id 5 is listed as touch 0 in the expected texts, so SDL's ids are not what the game
    // sees.
    void finger(Uint32 type, float x, float y, SDL_FingerID id = 5, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.windowID = windowId_;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId_;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    void plain(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    void key(SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    // Events must be pushed before this call. The text gives the pointer's down, held and up
    // flags, its position after "@", then the touches in brackets with their phases. Calling it
    // with nothing pushed is meaningful too: it shows what lasts into a quiet frame.
    std::string frame() {
        engine_.Frame(Time::kFixedStep);
        return shape(engine_.input());
    }

protected:
    static inline bool sdlUp_ = false;
    Engine engine_;
    SdlInput* input_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Uint32 windowId_ = 0;
};

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    // Not even the pointer's position follows the copied event.
    EXPECT_EQ(frame(), "@0,0");
    mouse(SDL_MOUSEMOTION, 200, 100, SDL_TOUCH_MOUSEID);
    mouse(SDL_MOUSEBUTTONUP, 200, 100, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(frame(), "@0,0");
}

TEST_F(SdlInputTest, TouchesMadeFromMousePressesAreIgnored) {
    finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(frame(), "@0,0");
}

// What SDL sends for one tap on a phone: the synthesised mouse copy first, then the touch.
TEST_F(SdlInputTest, ATapWithItsMouseCopyIsOnePressOfTheFinger) {
    // The copy and the finger are given different places on purpose: a result at 640,360 would
    // mean the mouse copy had been taken.
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 0.25f, 0.5f);
    EXPECT_EQ(frame(), "down held @320,360 [0:Began@320,360]");
    mouse(SDL_MOUSEBUTTONUP, 640, 360, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 0.25f, 0.5f);
    EXPECT_EQ(frame(), "up @320,360 [0:Ended@320,360]");
    // One frame after the lift the touch is no longer listed, but the pointer keeps its last
    // position.
    EXPECT_EQ(frame(), "@320,360");
}

TEST_F(SdlInputTest, RealMouseLeftButtonIsThePointer) {
    mouse(SDL_MOUSEMOTION, 10, 20);
    EXPECT_EQ(frame(), "@10,20");
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT);
    EXPECT_EQ(frame(), "@10,20");
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    // A move queued behind a press waits for the next frame: the press is reported where it
    // happened, at 10,20, and the following frame shows 30,20 with no new event pushed.
    mouse(SDL_MOUSEMOTION, 30, 20);
    EXPECT_EQ(frame(), "down held @10,20");
    EXPECT_EQ(frame(), "held @30,20");
    mouse(SDL_MOUSEBUTTONUP, 30, 20);
    EXPECT_EQ(frame(), "up @30,20");
}

TEST_F(SdlInputTest, TouchPhasesIncludingStationaryAndCanceled) {
    struct Case {
        const char* name;
        std::function<void(SdlInputTest&)> push;
        std::string expected;
    };
    // The rows are one continuous story on a single input, so their order matters: each starts
    // with the fingers and pointer position the row before left behind. The pointer follows the
    // first finger, and a second one landing at 0,0 does not move it. A cancel ends the hold
    // without an "up", so the game sees no release.
    const Case cases[] = {
        {"down", [](auto& t) { t.finger(SDL_FINGERDOWN, 0.5f, 0.5f); }, "down held @640,360 [0:Began@640,360]"},
        {"no event: stationary", [](auto&) {}, "held @640,360 [0:Stationary@640,360]"},
        {"motion", [](auto& t) { t.finger(SDL_FINGERMOTION, 0.75f, 0.5f); }, "held @960,360 [0:Moved@960,360]"},
        {"second finger", [](auto& t) { t.finger(SDL_FINGERDOWN, 0.f, 0.f, 9); },
         "held @960,360 [0:Stationary@960,360 1:Began@0,0]"},
        {"focus lost cancels all", [](auto& t) { t.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
         "@960,360 [0:Canceled@960,360 1:Canceled@0,0]"},
        {"cancelled fingers' lifts are ignored",
         [](auto& t) {
             // Both fingers were already cancelled in the row before, so their lifts must produce
             // neither a touch nor an "up".
             t.finger(SDL_FINGERUP, 0.75f, 0.5f);
             t.finger(SDL_FINGERUP, 0.f, 0.f, 9);
         },
         "@960,360"},
        {"new press", [](auto& t) { t.finger(SDL_FINGERDOWN, 0.5f, 0.25f); }, "down held @640,180 [0:Began@640,180]"},
        {"going to the background cancels", [](auto& t) { t.plain(SDL_APP_WILLENTERBACKGROUND); },
         "@640,180 [0:Canceled@640,180]"},
        {"afterwards nothing is listed", [](auto&) {}, "@640,180"},
        // A browser's touchcancel: the host's cancel, then SDL's own lift of the finger.
        {"a press before the host's cancel", [](auto& t) { t.finger(SDL_FINGERDOWN, 0.25f, 0.25f); },
         "down held @320,180 [0:Began@320,180]"},
        {"the host's cancel, then SDL's lift: no release",
         [](auto& t) {
             // The cancel has to be queued ahead of the lift. Both are read in the same frame, and
             // only the cancel is reported.
             SdlInput::pushTouchCancel();
             t.finger(SDL_FINGERUP, 0.25f, 0.25f);
         },
         "@320,180 [0:Canceled@320,180]"},
        {"nothing after it", [](auto&) {}, "@320,180"},
    };
    for (const Case& c : cases) {
        c.push(*this);
        EXPECT_EQ(frame(), c.expected) << c.name;
    }
}

TEST_F(SdlInputTest, WindowPixelsAreStretchedToTheCanvasWithoutARenderer) {
    openWindow(640, 360, false);
    // The window is half the canvas in both directions, so 320,90 becomes 640,180.
    mouse(SDL_MOUSEBUTTONDOWN, 320, 90);
    EXPECT_EQ(frame(), "down held @640,180");
    mouse(SDL_MOUSEBUTTONUP, 320, 90);
    // Uses up the release, so that the finger below starts a new press.
    frame();
    finger(SDL_FINGERDOWN, 0.25f, 0.5f);
    EXPECT_EQ(frame(), "down held @320,360 [0:Began@320,360]");
}

TEST_F(SdlInputTest, ACustomLetterboxMappingIsUsedForWindowPixels) {
    openWindow(640, 480, false);
    // A 640 x 360 picture centred in the window: bars of 60 pixels above and below.
    input_->setWindowToLogical([](Vec2 p) { return Vec2{p.x * 2, (p.y - 60) * 2}; });
    // The mapping gives 320 x 2 = 640 and (240 - 60) x 2 = 360.
    mouse(SDL_MOUSEBUTTONDOWN, 320, 240);
    EXPECT_EQ(frame(), "down held @640,360");
}

// SDL's renderer moves events into its logical canvas itself; nothing is converted twice.
TEST_F(SdlInputTest, RendererLogicalSizeLetterboxes) {
    // The renderer must exist before events are pushed, since SDL adjusts mouse positions for it
    // while SDL_PushEvent runs.
    openWindow(640, 480, true);
    mouse(SDL_MOUSEBUTTONDOWN, 320, 240);
    EXPECT_EQ(frame(), "down held @640,360");
    mouse(SDL_MOUSEBUTTONUP, 320, 240);
    frame();
    // The fraction covers the whole window, bars included. Scaling it straight to the canvas would
    // give 0.625 x 720 = 450 instead of 480.
    finger(SDL_FINGERDOWN, 0.5f, 300.f / 480.f);  // window y 300 = canvas y (300 - 60) x 2
    EXPECT_EQ(frame(), "down held @640,480 [0:Began@640,480]");
}

TEST_F(SdlInputTest, QuitAndBackKeys) {
    struct Case {
        const char* name;
        std::function<void(SdlInputTest&)> push;
        bool back;
    };
    const Case cases[] = {
        {"escape", [](auto& t) { t.key(SDL_SCANCODE_ESCAPE); }, true},
        {"phone back", [](auto& t) { t.key(SDL_SCANCODE_AC_BACK); }, true},
        {"held key repeating", [](auto& t) { t.key(SDL_SCANCODE_ESCAPE, 1); }, false},
        {"other key", [](auto& t) { t.key(SDL_SCANCODE_SPACE); }, false},
        {"nothing", [](auto&) {}, false},
    };
    // All rows share one engine, so a row expecting false after a press also shows that
    // backPressed lasts a single frame.
    for (const Case& c : cases) {
        c.push(*this);
        engine_.Frame(Time::kFixedStep);
        EXPECT_EQ(engine_.input().backPressed, c.back) << c.name;
    }
    // None of the keys above, the back keys included, asks the engine to quit; SDL_QUIT does.
    EXPECT_FALSE(engine_.quitRequested);
    plain(SDL_QUIT);
    engine_.Frame(Time::kFixedStep);
    EXPECT_TRUE(engine_.quitRequested);
}

// The window's input and a script give the game the same frames for the same acts.
TEST_F(SdlInputTest, SameShapesAsScriptedInput) {
    Engine scriptedEngine;
    auto& scripted = scriptedEngine.addSubsystem(std::make_unique<ScriptedInput>());
    struct Act {
        std::function<void(SdlInputTest&)> device;
        std::function<void(ScriptedInput&)> script;
    };
    // Each act is written twice, once as device events and once as script calls. Finger fractions
    // are paired with canvas positions, such as 0.25, 0.5 with 320, 360, while mouse pixels are
    // the same on both sides because no window is open.
    const Act acts[] = {
        {[](auto& t) { t.finger(SDL_FINGERDOWN, 0.5f, 0.5f); }, [](auto& s) { s.touchDown({640, 360}); }},
        {[](auto&) {}, [](auto&) {}},
        {[](auto& t) { t.finger(SDL_FINGERMOTION, 0.25f, 0.5f); }, [](auto& s) { s.touchMove({320, 360}); }},
        {[](auto& t) {
             // A lift and a new press fall into one frame here. The empty act that follows
             // compares the next frame as well, so anything carried over must match too.
             t.finger(SDL_FINGERUP, 0.25f, 0.5f);
             t.finger(SDL_FINGERDOWN, 0.5f, 0.5f);
         },
         [](auto& s) {
             s.touchUp({320, 360});
             s.touchDown({640, 360});
         }},
        {[](auto&) {}, [](auto&) {}},
        {[](auto& t) { t.plain(SDL_APP_WILLENTERBACKGROUND); }, [](auto& s) { s.cancelTouches(); }},
        {[](auto& t) { t.mouse(SDL_MOUSEBUTTONDOWN, 100, 50); }, [](auto& s) { s.pointerDown({100, 50}); }},
        {[](auto& t) { t.mouse(SDL_MOUSEBUTTONUP, 100, 50); }, [](auto& s) { s.pointerUp({100, 50}); }},
    };
    int n = 0;
    for (const Act& a : acts) {
        ++n;
        a.device(*this);
        a.script(scripted);
        // Both engines advance by exactly one frame of the same length per act; otherwise their
        // phases would drift apart and the comparison would mean nothing.
        engine_.Frame(Time::kFixedStep);
        scriptedEngine.Frame(Time::kFixedStep);
        EXPECT_EQ(shape(engine_.input()), shape(scriptedEngine.input())) << "act " << n;
    }
}

}  // namespace
}  // namespace engine
