#pragma once
// The device's input: pumps SDL's events at the start of every frame and fills
// Engine::input() with the primary pointer and the touch list in logical canvas pixels.
//
//  * Each press counts once: SDL turns every touch into a mouse event as well (and, where
//    asked to, every mouse press into a touch); those synthesised copies are ignored.
//  * Touches are screen touches only: a laptop's touchpad moves the mouse, it is not a
//    finger on the game.
//  * Going to the background (SDL_APP_WILLENTERBACKGROUND), losing the window's focus or
//    a cancel the host pushes (pushTouchCancel: a browser's touchcancel, which SDL itself
//    reports as a lift) cancels every touch and the held pointer (see PointerTracker: a
//    cancel is no release).
//  * SDL_QUIT sets Engine::quitRequested; Escape and the phone's back key set
//    InputState::backPressed.
//
// Coordinates: when the window's SDL renderer has a logical size, SDL itself has already
// moved mouse events into that canvas and normalised touches to it (its renderer watches
// the event queue), so they are only scaled to the engine's Screen. Otherwise events are
// in window pixels and go through setWindowToLogical's mapping, or are stretched from the
// window's size to the Screen when none is set. Events without a window are taken as
// canvas pixels (mouse) or as normalised to the canvas (touch).
#include <functional>

#include "engine/core/subsystem.h"
#include "engine/input/pointer_tracker.h"

union SDL_Event;

namespace engine {

class SdlInput : public Subsystem {
public:
    // readPointer false: only quit, back and the event pump; the pointer and touches come
    // from elsewhere (a script drives them while the window is open).
    explicit SdlInput(bool readPointer = true) : readPointer_(readPointer) {}

    // For a renderer that letterboxes by itself instead of through SDL's logical size:
    // window pixels in, logical canvas pixels out.
    void setWindowToLogical(std::function<Vec2(Vec2 windowPixels)> map) { windowToLogical_ = std::move(map); }

    void beginFrame(Engine& engine) override;

    // Queues a cancel of every touch and the held pointer, in order with SDL's own events:
    // for a host whose system takes touches away without SDL saying so (the browser's
    // touchcancel and pointercancel, which SDL turns into lifts that would count as
    // releases). Pushed before SDL's lift, the lift then belongs to a cancelled finger and
    // is ignored. Safe to call before SDL's events are up (then it does nothing).
    static void pushTouchCancel();

private:
    void handle(const SDL_Event& e, Engine& engine);
    void handleMouse(const SDL_Event& e, const Screen& screen);
    void handleFinger(const SDL_Event& e, const Screen& screen);
    Vec2 toLogical(unsigned windowId, float x, float y, bool normalised, const Screen& screen) const;

    bool readPointer_;
    std::function<Vec2(Vec2)> windowToLogical_;
    PointerTracker tracker_;
    bool back_ = false;
};

}  // namespace engine
