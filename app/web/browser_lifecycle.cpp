#include "app/web/browser_lifecycle.h"

#include <SDL.h>
#include <emscripten.h>

#include "app/web/browser_storage.h"
#include "engine/input/sdl_input.h"
#include "engine/ui/ui_system.h"

namespace app::web {
namespace {

// The home screen's build index: the one screen whose unanswered back key leaves.
constexpr int kHomeScene = 0;

struct Lifecycle {
    RunSession* session = nullptr;
    bool backAsked = false;
    int unansweredBefore = 0;
};

Lifecycle& lifecycle() {
    static Lifecycle l;
    return l;
}

// SDL_PushEvent copies the event, so a local is enough.
void push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

int unansweredBackPresses(RunSession& session) {
    auto* ui = session.engine().subsystem<engine::ui::UiSystem>();
    return ui ? ui->unansweredBackPresses() : 0;
}

// SDL2's audio backend keeps its AudioContext at Module.SDL2.audioContext.
EM_JS(void, velmora_follow_page, (), {
    const audio = function() { return Module.SDL2 && Module.SDL2.audioContext; };
    let unlocked = false;
    const unlock = function() {
        unlocked = true;
        const context = audio();
        if (context && context.state !== "running" && !away) context.resume();
        ["touchend", "mousedown", "keydown"].forEach(function(type) { document.removeEventListener(type, unlock, true); });
    };
    ["touchend", "mousedown", "keydown"].forEach(function(type) { document.addEventListener(type, unlock, true); });

    // Away: hidden, or held upright under the turn notice (the same query as page.css).
    const upright = window.matchMedia("(orientation: portrait)");
    let away = false, state = 0;
    const follow = function() {
        // 0 here, 1 under the turn notice, 2 hidden.
        const now = document.hidden ? 2 : upright.matches ? 1 : 0;
        if (now === state) return;
        state = now;
        away = now !== 0;
        const context = audio();
        if (away && context) context.suspend();
        _velmora_page_away(now);
        if (!away && context && unlocked) context.resume();
    };
    document.addEventListener("visibilitychange", follow);
    if (upright.addEventListener) upright.addEventListener("change", follow);
    else upright.addListener(follow);
    follow();
    window.addEventListener("pagehide", function() { _velmora_page_closing(1); });
    window.addEventListener("pageshow", function(e) { if (e.persisted) _velmora_page_closing(0); });

    // Cancelled touches: seen before SDL's own handler on the canvas, which reports them
    // as lifts.
    const cancel = function() { _velmora_touch_cancelled(); };
    window.addEventListener("touchcancel", cancel, true);
    window.addEventListener("pointercancel", cancel, true);

    // The back button.
    const kGuard = "velmora-game";
    const arm = function() {
        if (!history.state || history.state.velmora !== kGuard) history.pushState({velmora: kGuard}, "");
    };
    const firstUse = function() {
        ["pointerdown", "touchstart", "keydown"].forEach(function(type) { window.removeEventListener(type, firstUse, true); });
        arm();
    };
    if (!history.state || history.state.velmora !== kGuard)
        ["pointerdown", "touchstart", "keydown"].forEach(function(type) { window.addEventListener(type, firstUse, true); });
    Module.velmoraLeaving = false;
    window.addEventListener("popstate", function(e) {
        if (Module.velmoraLeaving || (e.state && e.state.velmora === kGuard)) return;
        arm();
        _velmora_back_pressed();
    });
    Module.velmoraLeave = function() {
        Module.velmoraLeaving = true;
        history.go(-2);
        // Nothing before the game to go back to: the page stays, and so does its entry.
        setTimeout(function() { Module.velmoraLeaving = false; }, 1000);
    };
});

EM_JS(void, velmora_leave_page, (), {
    if (Module.velmoraLeave) Module.velmoraLeave();
});

}  // namespace

void followPageLifecycle(RunSession& session) {
    lifecycle().session = &session;
    velmora_follow_page();
}

void lifecycleAfterFrame(RunSession& session) {
    Lifecycle& l = lifecycle();
    if (!l.backAsked) return;
    l.backAsked = false;
    if (unansweredBackPresses(session) > l.unansweredBefore && session.engine().activeSceneIndex() == kHomeScene)
        velmora_leave_page();
}

}  // namespace app::web

using app::web::lifecycle;
using app::web::push;

// 0: shown, 1: under the turn notice, 2: hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_page_away(int state) {
    static bool paused = false;
    app::web::setPageClosing(state == 2);
    if (state != 0) {
        push(SDL_APP_WILLENTERBACKGROUND);
        push(SDL_APP_DIDENTERBACKGROUND);
    } else {
        push(SDL_APP_WILLENTERFOREGROUND);
        push(SDL_APP_DIDENTERFOREGROUND);
    }
    // Under the turn notice nothing runs, as in a hidden page.
    if ((state == 1) != paused) {
        paused = state == 1;
        if (paused) emscripten_pause_main_loop();
        else emscripten_resume_main_loop();
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_page_closing(int closing) {
    app::web::setPageClosing(closing != 0);
    if (closing) push(SDL_APP_TERMINATING);
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_touch_cancelled() { engine::SdlInput::pushTouchCancel(); }

// The back key, as SDL's key event; whether anything took it is seen after the frame.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_back_pressed() {
    auto& l = lifecycle();
    if (!l.session) return;
    if (!l.backAsked) l.unansweredBefore = app::web::unansweredBackPresses(*l.session);
    l.backAsked = true;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
}
