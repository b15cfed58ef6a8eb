/*
 * Drains SDL's event queue once per frame and turns it into the engine's input state. Quit goes
 * straight to the engine and a back key is held in a flag, while mouse, finger and cancel events
 * are converted to canvas pixels and queued in the tracker. Only after the queue is empty does the
 * tracker build the frame's pointer and touch list. With pointer reading off, the queue is still
 * drained, but just quit and back have an effect.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include "engine/core/engine.h"

namespace engine {
namespace {

using Kind = PointerTracker::Kind;
using Source = PointerTracker::Source;

bool isBackKey(const SDL_KeyboardEvent& k) {
    // Auto-repeat is filtered out, so holding the key down counts as one press.
    return k.repeat == 0 && (k.keysym.scancode == SDL_SCANCODE_ESCAPE || k.keysym.scancode == SDL_SCANCODE_AC_BACK);
}

// Touchpads report fingers too (relative or absolute to the pad, not the screen). An
// unregistered device (events pushed by tests or tools) counts as a screen.
bool isScreenTouch(SDL_TouchID touch) {
    if (touch == SDL_MOUSE_TOUCHID) return false;  // made by SDL from a mouse press
    SDL_TouchDeviceType type = SDL_GetTouchDeviceType(touch);
    // Tested by exclusion: an unregistered device has an invalid type, which a check for a direct
    // touch device would reject.
    return type != SDL_TOUCH_DEVICE_INDIRECT_ABSOLUTE && type != SDL_TOUCH_DEVICE_INDIRECT_RELATIVE;
}

// SDL's event number for the host's cancel, registered once.
Uint32 touchCancelEvent() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

}  // namespace

void SdlInput::pushTouchCancel() {
    // The subsystem check comes first, so no event number is registered before events are up. SDL
    // returns the value -1 when it has no numbers left to give.
    if (!SDL_WasInit(SDL_INIT_EVENTS) || touchCancelEvent() == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = touchCancelEvent();
    SDL_PushEvent(&e);
}

void SdlInput::beginFrame(Engine& engine) {
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e, engine);
    }
    InputState& in = engine.input();
    if (readPointer_) tracker_.frame(in);
    // Set after the tracker has written its part, which leaves this field alone; it is only ever
    // raised here, not cleared.
    if (back_) in.backPressed = true;
    back_ = false;
}

void SdlInput::handle(const SDL_Event& e, Engine& engine) {
    switch (e.type) {
        case SDL_QUIT: engine.quitRequested = true; break;
        case SDL_KEYDOWN:
            if (isBackKey(e.key)) back_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (readPointer_) tracker_.push({Kind::Cancel, Source::Finger, 0, {}});
            break;
        case SDL_WINDOWEVENT:
            if (readPointer_ && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                tracker_.push({Kind::Cancel, Source::Finger, 0, {}});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            if (readPointer_) handleMouse(e, engine.screen());
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (readPointer_) handleFinger(e, engine.screen());
            break;
        default:
            // The number is assigned at run time, so it cannot be a case label.
            if (readPointer_ && e.type == touchCancelEvent()) tracker_.push({Kind::Cancel, Source::Finger, 0, {}});
            break;
    }
}

void SdlInput::handleMouse(const SDL_Event& e, const Screen& screen) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        Vec2 at = toLogical(e.motion.windowID, float(e.motion.x), float(e.motion.y), false, screen);
        tracker_.push({Kind::Move, Source::Mouse, 0, at});
        return;
    }
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
    Vec2 at = toLogical(e.button.windowID, float(e.button.x), float(e.button.y), false, screen);
    tracker_.push({e.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, Source::Mouse, 0, at});
}

void SdlInput::handleFinger(const SDL_Event& e, const Screen& screen) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    if (!isScreenTouch(f.touchId)) return;
    Kind kind = e.type == SDL_FINGERDOWN ? Kind::Down : e.type == SDL_FINGERUP ? Kind::Up : Kind::Move;
    tracker_.push({kind, Source::Finger, static_cast<int64_t>(f.fingerId), toLogical(f.windowID, f.x, f.y, true, screen)});
}

Vec2 SdlInput::toLogical(unsigned windowId, float x, float y, bool normalised, const Screen& screen) const {
    const float sw = float(screen.width), sh = float(screen.height);
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) return normalised ? Vec2{x * sw, y * sh} : Vec2{x, y};

    int lw = 0, lh = 0;
    if (SDL_Renderer* renderer = SDL_GetRenderer(window)) SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    if (lw > 0 && lh > 0) {
        Vec2 canvas = normalised ? Vec2{x * lw, y * lh} : Vec2{x, y};
        // With a 640 x 360 logical size and a 1280 x 720 Screen, a touch at (0.5, 0.25) becomes
        // (320, 90), then (640, 180).
        return {canvas.x * sw / float(lw), canvas.y * sh / float(lh)};
    }

    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    // A window without a size would make the stretch below divide by zero, so the event is treated
    // as if it had no window.
    if (ww <= 0 || wh <= 0) return normalised ? Vec2{x * sw, y * sh} : Vec2{x, y};
    // The mapping expects window pixels, so normalised touches are expanded first: (0.5, 0.5) in a
    // 1920 x 1080 window gives (960, 540).
    Vec2 pixels = normalised ? Vec2{x * float(ww), y * float(wh)} : Vec2{x, y};
    if (windowToLogical_) return windowToLogical_(pixels);
    return {pixels.x * sw / float(ww), pixels.y * sh / float(wh)};
}

}  // namespace engine
