/*
 * Plays a whole run in one blocking call. run() checks the content, the arguments and the script,
 * then builds SDL, the engine and its subsystems, loads the first scene, and passes control to
 * loop() and finish(). loop() alternates between asking the script for its next step and running
 * an engine frame; finish() writes the requested files and settles the exit code. Most of the
 * objects are locals of run() that refer to earlier ones, so their order of declaration is also
 * what makes teardown work.
 */
#include "app/run.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/app_host.h"
#include "app/preferences.h"
#include "app/wiring.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/platform.h"
#include "engine/runner/command_line.h"
#include "engine/runner/script.h"
#include "engine/runner/script_runner.h"
#include "engine/runner/state_dump.h"

namespace app {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitInternal = 1;
constexpr int kExitBadInput = 2;

// SDL for the whole run. Headless, the drivers are chosen before SDL_Init, which is the
// only time SDL reads them.
class SdlSession {
public:
    explicit SdlSession(bool headless) {
        if (headless) {
            // The last argument, 1, replaces a driver already set in the environment, so a
            // headless run opens no real window or sound device.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    }
    ~SdlSession() { SDL_Quit(); }
    // A copy's destructor would call SDL_Quit a second time, while the other object still needs
    // SDL.
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;
};

// Real frame time in the window, at most 60 frames a second or the game's target frame
// rate if lower. A frame longer than kMaxFrameTime (a debugger stop, a dragged window)
// counts as kMaxFrameTime, so game-time waits do not jump ahead by seconds.
class FramePacer {
public:
    static constexpr int kMaxFrameRate = 60;
    static constexpr double kMaxFrameTime = 0.25;

    // Waits out the rest of the frame and returns its length in seconds. A target of 30 is used as
    // it is, 120 is cut to 60, and 0 or less means 60.
    float next(int targetFrameRate) {
        const double frequency = double(SDL_GetPerformanceFrequency());
        const int rate = targetFrameRate > 0 ? std::min(targetFrameRate, kMaxFrameRate) : kMaxFrameRate;
        Uint64 now = SDL_GetPerformanceCounter();
        // The first call has no earlier reading to measure from, so it returns the fixed step
        // without waiting.
        if (last_ == 0) {
            last_ = now;
            return engine::Time::kFixedStep;
        }
        double elapsed = double(now - last_) / frequency;
        // At 60 frames a second a frame lasts about 16.7 ms: after 10 ms of work, 6.7 ms are left
        // and the cast asks for a delay of 6 ms. The clock is read again afterwards because a
        // delay can overrun, and the game must get the time that really passed.
        if (double rest = 1.0 / rate - elapsed; rest > 0) {
            SDL_Delay(static_cast<Uint32>(rest * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = double(now - last_) / frequency;
        }
        // Stored after the wait, so the next call measures the frame's work and not this delay
        // again.
        last_ = now;
        return static_cast<float>(std::min(elapsed, kMaxFrameTime));
    }

private:
    Uint64 last_ = 0;
};

struct Outcome {
    bool scriptFailed = false;
};

// Runs frames until the game quits, the limit is reached or the script ends the run. Only a failed
// script command sets scriptFailed; reaching the limit with script steps left still counts as
// completed.
Outcome loop(engine::Engine& engine, const engine::CommandLine& o, engine::ScriptRunner* script) {
    uint64_t limit = std::numeric_limits<uint64_t>::max();
    // --frames wins over the headless default of one frame; in all other cases the limit is too
    // large to be reached.
    if (o.frames) limit = static_cast<uint64_t>(*o.frames);
    else if (o.headless && !script) limit = 1;

    FramePacer pacer;
    bool scriptDone = script == nullptr;
    while (!engine.quitRequested && engine.time().frameCount < limit) {
        if (!scriptDone) {
            // The script is asked before the frame, so what it does is in place when that frame
            // runs. Failed and Quit leave without another frame.
            engine::ScriptRunner::Step step = script->next();
            if (step == engine::ScriptRunner::Step::Failed) {
                engine::LogError(script->error());
                return {true};
            }
            if (step == engine::ScriptRunner::Step::Quit) break;
            if (step == engine::ScriptRunner::Step::Finished) {
                scriptDone = true;
                // With --frames 100 and a script that finishes at frame 40, the other 60 frames
                // still run; scriptDone keeps the finished script from being asked again.
                if (o.headless && !o.frames) break;
            }
        }
        engine.Frame(o.headless ? engine::Time::kFixedStep : pacer.next(engine.time().targetFrameRate));
    }
    return {};
}

// A failed script gets no screenshot but does get its state dump.
int finish(engine::Engine& engine, const engine::CommandLine& o, AppHost& host, bool completed) {
    int code = completed ? kExitOk : kExitBadInput;
    if (completed && o.screenshot) {
        if (std::string error = host.screenshot(*o.screenshot); !error.empty()) {
            engine::LogError("screenshot " + o.screenshot->string() + ": " + error);
            code = kExitInternal;
        }
    }
    if (o.dumpState) {
        nlohmann::json dump = engine::makeStateDump(engine.activeSceneIndex(), engine.time().frameCount,
                                                    host.stateParts(), engine::LogBook::lines());
        if (std::string error = engine::writeStateDump(*o.dumpState, dump); !error.empty()) {
            engine::LogError("dump-state: " + error);
            // A failed dump changes only a code of 0, so a run whose script failed still returns 2
            // and the first cause is not hidden.
            if (code == kExitOk) code = kExitInternal;
        }
    }
    return code;
}

}  // namespace

int run(int argc, const char* const* argv) {
    // 0. The level files, checked before anything runs: a bad one is its one error line.
    if (std::string error; !checkContent(error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return kExitBadInput;
    }

    // 1. Arguments and script, before anything opens: a typo costs nothing.
    engine::SceneList scenes;
    // The parser takes the scene list, so the list is built first and moved into the engine only
    // after parsing.
    buildSceneList(scenes);
    engine::CommandLineParse parsed = engine::CommandLine::parse(argc, argv, scenes);
    if (!parsed.options) {
        std::fprintf(stderr, "velmora: %s\n%s", parsed.error.c_str(), engine::CommandLine::usage().c_str());
        return kExitBadInput;
    }
    // o refers into parsed, which therefore has to stay alive and unchanged until run() returns.
    const engine::CommandLine& o = *parsed.options;
    if (o.help) {
        std::fputs(engine::CommandLine::usage().c_str(), stdout);
        return kExitOk;
    }
    std::optional<engine::ScriptParse> script;
    if (o.script) {
        script = engine::loadScript(*o.script);
        if (!script->ok()) {
            std::fprintf(stderr, "velmora: %s\n", script->error.c_str());
            return kExitBadInput;
        }
    }

    // 2. SDL, then the engine (whose subsystems must go before SDL does).
    SdlSession sdl(o.headless);
    engine::Engine engine;
    engine.scenes() = std::move(scenes);
    engine.renderEnabled = !o.headless;

    // 3. Subsystems in frame order: input first.
    engine.addSubsystem(std::make_unique<engine::SdlInput>(/*readPointer=*/!script));
    engine::ScriptedInput* scripted = script ? &engine.addSubsystem(std::make_unique<engine::ScriptedInput>()) : nullptr;
    auto& platform = engine.addSubsystem(std::make_unique<engine::Platform>(
        engine, engine::PlatformOptions{.headless = o.headless, .offline = o.offline}));
    engine::PrefStore& prefs = installPreferences(engine, o);
    platform.setPreferenceFlush([&prefs] { prefs.flush(); });
    // Touches the script still holds are cancelled on the way to the background, so none stays
    // down while the game is away.
    if (scripted) platform.onGoingToBackground([scripted] { scripted->cancelTouches(); });
    installServices(engine, o);
    installGame(engine, o);
    AppHost host(engine, scripted, platform, prefs, installPresentation(engine, o));

    // 4. The first scene, then frames until the run ends.
    engine.loadSceneNow(o.scene);
    std::optional<engine::ScriptRunner> runner;
    // The runner keeps using host, so it is declared after it and destroyed before it.
    if (script) runner.emplace(std::move(script->commands), host);
    Outcome outcome = loop(engine, o, runner ? &*runner : nullptr);
    return finish(engine, o, host, !outcome.scriptFailed);
}

}  // namespace app
