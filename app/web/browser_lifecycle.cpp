/*
 * Turns the page's visibility and closing events into SDL application events. JavaScript listeners
 * call the exported C functions at the end, which push the events into SDL's queue; the same
 * listeners suspend and resume the audio context.
 */
#include "app/web/browser_lifecycle.h"

#include <SDL.h>
#include <emscripten.h>

namespace app::web {
namespace {

// SDL_PushEvent copies the event, so a local is enough.
void push(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

// SDL2's audio backend keeps its AudioContext at Module.SDL2.audioContext.
EM_JS(void, velmora_follow_page, (), {
    const audio = function() { return Module.SDL2 && Module.SDL2.audioContext; };
    let unlocked = false;
    const unlock = function() {
        unlocked = true;
        const context = audio();
        if (context && context.state !== "running" && !document.hidden) context.resume();
        // The capture flag, true, must match the one used when adding, or the listeners would not
        // be removed.
        ["touchend", "mousedown", "keydown"].forEach(function(type) { document.removeEventListener(type, unlock, true); });
    };
    ["touchend", "mousedown", "keydown"].forEach(function(type) { document.addEventListener(type, unlock, true); });
    document.addEventListener("visibilitychange", function() {
        const context = audio();
        if (document.hidden) {
            if (context) context.suspend();
            _velmora_page_hidden(1);
        } else {
            _velmora_page_hidden(0);
            // Resumes only after a first touch, click or key, since the browser would refuse it
            // before.
            if (context && unlocked) context.resume();
        }
    });
    window.addEventListener("pagehide", function() { _velmora_page_closing(); });
});

}  // namespace

void followPageVisibility() { velmora_follow_page(); }

}  // namespace app::web

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_page_hidden(int hidden) {
    using app::web::push;
    // Will comes before did, the order in which a phone sends them.
    if (hidden) {
        push(SDL_APP_WILLENTERBACKGROUND);
        push(SDL_APP_DIDENTERBACKGROUND);
    } else {
        push(SDL_APP_WILLENTERFOREGROUND);
        push(SDL_APP_DIDENTERFOREGROUND);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_page_closing() { app::web::push(SDL_APP_TERMINATING); }
