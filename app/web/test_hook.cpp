/*
 * Records frame timings and answers the page's queries about the run as JSON text. installTestHook
 * sets the session, frameDone adds one sample per call, and the exported functions read both
 * through one static Hook. Without a session they still answer, with an empty object, an error,
 * zeros or -1. The session is held by plain pointer and not owned, so it must outlive every query.
 */
#include "app/web/test_hook.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "app/app_host.h"
#include "engine/audio/audio_device.h"

namespace app::web {
namespace {

constexpr size_t kFramesKept = 240;

struct Hook {
    RunSession* session = nullptr;
    // Ring buffers written in step: the same slot of both belongs to the same frame.
    std::array<double, kFramesKept> work{}, interval{};
    // Counts all frames and is never wrapped itself; only the slot is, so frame index 500 goes to
    // slot 500 % 240 = 20.
    size_t frames = 0;
    bool firstFrameTold = false;
    // One string for each query, so the pointer returned by one stays valid while the others are
    // called.
    std::string state, button, object, point, times, audio;
};

Hook& hook() {
    static Hook h;
    return h;
}

EM_JS(void, velmora_tell_first_frame, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});

}  // namespace

void installTestHook(RunSession& session) { hook().session = &session; }

void frameDone(double workMs, double intervalMs) {
    Hook& h = hook();
    h.work[h.frames % kFramesKept] = workMs;
    h.interval[h.frames % kFramesKept] = intervalMs;
    ++h.frames;
    // Told after the first sample is stored and counted, so a page callback that asks for the
    // frame times at once already finds one.
    if (!h.firstFrameTold) {
        h.firstFrameTold = true;
        velmora_tell_first_frame();
    }
}

}  // namespace app::web

using app::web::hook;

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_test_state() {
    auto& h = hook();
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default one would
    // throw.
    h.state = h.session ? h.session->stateDump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) : "{}";
    return h.state.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_test_button(const char* name) {
    auto& h = hook();
    nlohmann::json out;
    if (!h.session) {
        out["error"] = "the game has not started";
    } else if (app::ScreenRect shown = h.session->host().shownButtonRect(name ? name : ""); shown.rect) {
        out = {{"x", shown.rect->x}, {"y", shown.rect->y}, {"w", shown.rect->w}, {"h", shown.rect->h}};
    } else {
        out["error"] = shown.error;
    }
    h.button = out.dump();
    return h.button.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_test_object(const char* name) {
    auto& h = hook();
    nlohmann::json out;
    std::optional<engine::Vec2> world = h.session ? h.session->host().objectPosition(name ? name : "") : std::nullopt;
    // Left empty when there is no world position, so worldToScreen is asked only about an object
    // that was found.
    engine::ScreenPoint screen = world ? h.session->host().worldToScreen(*world) : engine::ScreenPoint{};
    // The order of the tests matters: without a session `world` is empty too, and testing it first
    // would blame the object's name.
    if (!h.session) out["error"] = "the game has not started";
    else if (!world) out["error"] = std::string("no object named ") + (name ? name : "");
    else if (!screen.at) out["error"] = screen.error;
    else out = {{"x", screen.at->x}, {"y", screen.at->y}, {"worldX", world->x}, {"worldY", world->y}};
    h.object = out.dump();
    return h.object.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_test_world_to_screen(float x, float y) {
    auto& h = hook();
    nlohmann::json out;
    engine::ScreenPoint screen = h.session ? h.session->host().worldToScreen({x, y}) : engine::ScreenPoint{};
    if (screen.at) out = {{"x", screen.at->x}, {"y", screen.at->y}};
    else out["error"] = h.session ? screen.error : "the game has not started";
    h.point = out.dump();
    return h.point.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_test_frame_times() {
    auto& h = hook();
    nlohmann::json work = nlohmann::json::array(), interval = nlohmann::json::array();
    const size_t kept = std::min(h.frames, app::web::kFramesKept);
    // Walks frame numbers, not slots, to give the oldest first. After 500 frames i runs from 260
    // to 499, which reads slots 20 to 239 and then 0 to 19; after 3 frames it runs from 0 to 2 and
    // the unused slots are left out.
    for (size_t i = h.frames - kept; i < h.frames; ++i) {
        work.push_back(h.work[i % app::web::kFramesKept]);
        interval.push_back(h.interval[i % app::web::kFramesKept]);
    }
    h.times = nlohmann::json{{"work", work}, {"interval", interval}, {"frames", h.frames}}.dump();
    return h.times.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* velmora_test_audio() {
    auto& h = hook();
    // Null without a session and also when the engine has no audio device; both give false and
    // zeros below.
    engine::AudioDevice* device = h.session ? h.session->engine().subsystem<engine::AudioDevice>() : nullptr;
    nlohmann::json out = {{"device", device && device->hasDevice()},
                          {"voices", device ? device->voicesPlaying() : 0},
                          {"framesMixed", device ? device->framesMixed() : 0}};
    h.audio = out.dump();
    return h.audio.c_str();
}

// The build index of the scene on screen (-1 before the game has started): the page
// offers a new version only on the home screen and the map.
extern "C" EMSCRIPTEN_KEEPALIVE int velmora_active_scene() {
    auto& h = hook();
    return h.session ? h.session->engine().activeSceneIndex() : -1;
}
