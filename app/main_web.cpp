// The browser host: the page's frame callback steps the session, one frame per display
// refresh. There is no blocking loop: main() mounts the browser-persisted preference
// folder, returns, and the session starts once the browser has read that folder back
// (or has said that it cannot: the game then plays on defaults, see browser_storage.h).
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "app/app_host.h"
#include "app/run_session.h"
#include "app/web/browser_lifecycle.h"
#include "app/web/browser_saves.h"
#include "app/web/browser_storage.h"
#include "app/web/test_hook.h"
#include "engine/core/jobs.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/content.h"

namespace {

// The preference store and the game-services data live here, in the browser's storage.
constexpr const char* kDataFolder = "/persist";
// Where the build packs the content folder and the font (web/web_target.cmake).
constexpr const char* kContentFolder = "/content";
// As on the desktop: a longer gap (a tab in the background) counts as this much.
constexpr double kMaxFrameTime = 0.25;

std::unique_ptr<app::RunSession> session;
double lastFrameAt = 0;

void endRun() {
    emscripten_cancel_main_loop();
    const int code = session->finish();
    engine::Log("the run ended with exit code " + std::to_string(code));
}

void frame() {
    try {
        const double now = emscripten_get_now();
        const double elapsed = lastFrameAt == 0 ? engine::Time::kFixedStep : (now - lastFrameAt) / 1000.0;
        lastFrameAt = now;
        const bool running = session->step(static_cast<float>(std::min(elapsed, kMaxFrameTime)));
        app::web::frameDone(emscripten_get_now() - now, elapsed * 1000.0);
        app::web::lifecycleAfterFrame(*session);
        if (!running) endRun();
    } catch (const std::exception& e) {
        engine::LogError(std::string("internal error: ") + e.what());
        emscripten_cancel_main_loop();
    }
}

void startSession() {
    static const char* const argv[] = {"velmora", "--data-dir", kDataFolder};
    app::RunSession::Start started = app::RunSession::start(3, argv);
    if (!started.session) {
        engine::LogError("the game could not start (exit code " + std::to_string(started.exitCode) + ")");
        return;
    }
    session = std::move(started.session);
    session->host().setStorageBehind([] { return app::web::browserStorageUnsaved(); });
    app::web::keepPreferencesInBrowserStorage(session->prefs(), std::string(kDataFolder) + "/prefs.json");
    app::web::installTestHook(*session);
    // 0 frames a second: the browser's own display refresh drives the frames.
    emscripten_set_main_loop(frame, 0, /*simulate_infinite_loop=*/0);
    app::web::followPageLifecycle(*session);
}

}  // namespace

int main() {
    // No threads in the page: start-up work (painting the art) runs one job after another.
    engine::setJobMode(engine::JobMode::Serial);
    engine::setContentRoot(kContentFolder);
    try {
        app::web::mountPersistentFolder(kDataFolder, [] {
            try {
                startSession();
            } catch (const std::exception& e) {
                engine::LogError(std::string("internal error: ") + e.what());
            }
        });
    } catch (const std::exception& e) {
        engine::LogError(std::string("internal error: ") + e.what());
        return 1;
    }
    return 0;
}
