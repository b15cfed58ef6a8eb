#pragma once
// One run of the game from the command line to the exit code, stepped one frame at a
// time by its host: the desktop's loop (app/main_desktop.cpp) or the browser's frame
// callback (app/main_web.cpp). No blocking loop lives here, so a host that owns the
// frame clock can drive it.
//
// Exit codes:
//   0  the run completed (or --help printed the usage)
//   2  bad arguments, or a script that does not parse or whose command fails
//   1  an internal error (SDL does not start, a file cannot be written, an exception)
//
// A run ends at the first of: the window is closed (or the game quits), the script's
// `quit`, --frames N frames in all, and, headless without --frames, the end of the script
// (one frame when there is no script either). A script that ends in the window leaves
// the game to the player. --screenshot saves the last frame of a completed run;
// --dump-state is written at the end of every run that got going, failed scripts too.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"
#include "engine/platform/pref_store.h"
#include "engine/runner/command_line.h"
#include "engine/runner/script_host.h"

namespace app {

class AppHost;

class RunSession {
public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitInternal = 1;
    static constexpr int kExitBadInput = 2;
    // How long the end of a run waits for the services server to take what is queued.
    static constexpr std::chrono::milliseconds kServicesWait{5000};

    // Everything before the first frame: the content check, the arguments and the
    // script, SDL, the engine with its subsystems, the first scene. A run that ends
    // before its first frame (bad arguments, --help) gives no session, only exitCode.
    struct Start {
        std::unique_ptr<RunSession> session;
        int exitCode = kExitOk;
    };
    static Start start(int argc, const char* const* argv);

    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    // One frame, `frameTime` seconds long (headless runs take the fixed step whatever the
    // host says). False once the run has ended: the host then calls finish().
    bool step(float frameTime);
    // The screenshot and the state dump of an ended run; the exit code.
    int finish();

    bool headless() const { return options_.headless; }
    // The script has run to its end (or there was none).
    bool scriptDone() const { return scriptDone_; }
    // Frames a second the game asks for; 0 or less for "as fast as the host likes".
    int targetFrameRate() { return engine_->time().targetFrameRate; }

    engine::Engine& engine() { return *engine_; }
    engine::Platform& platform() { return *platform_; }
    engine::PrefStore& prefs() { return *prefs_; }
    // The same JSON as --dump-state, as the run is now.
    nlohmann::json stateDump();
    // What scripts ask the run (objects, buttons, screen points), for the browser's test
    // hook as well.
    AppHost& host() { return *host_; }

private:
    class Sdl;
    struct Script;
    RunSession(engine::CommandLine options, engine::SceneList scenes, std::optional<Script> script);

    engine::CommandLine options_;
    std::unique_ptr<Sdl> sdl_;  // before the engine, whose subsystems must go before SDL does
    std::unique_ptr<engine::Engine> engine_;
    engine::Platform* platform_ = nullptr;
    engine::PrefStore* prefs_ = nullptr;
    std::unique_ptr<AppHost> host_;
    std::unique_ptr<Script> script_;
    uint64_t frameLimit_;
    bool scriptDone_ = true;
    bool scriptFailed_ = false;
    bool ended_ = false;
};

}  // namespace app
