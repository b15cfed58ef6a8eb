/*
 * Sets up a run in a fixed order, steps it frame by frame and turns its outcome into an exit code.
 * start() settles content, arguments and script before a session exists; the constructor then
 * brings up SDL, the engine, the subsystems and the first scene. step() consults the script ahead
 * of each frame and latches ended_ at the first ending condition. finish() works from the flags
 * step() left, so it belongs after the last step.
 */
#include "app/run_session.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "app/app_host.h"
#include "app/preferences.h"
#include "app/wiring.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/cache_folder.h"
#include "engine/platform/heap.h"
#include "engine/runner/script.h"
#include "engine/sdk/game_services.h"
#include "engine/runner/script_runner.h"
#include "engine/runner/state_dump.h"

namespace app {

// SDL for the whole run. Headless, the drivers are chosen before SDL_Init, which is the
// only time SDL reads them.
class RunSession::Sdl {
public:
    explicit Sdl(bool headless) {
        if (headless) {
            // The last argument, 1, overwrites a driver already set in the environment, so a
            // headless run does not depend on the caller's settings.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        // When this throws, the destructor does not run, so SDL_Quit() is paired only with an
        // SDL_Init() that succeeded.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw std::runtime_error(std::string("SDL could not start: ") + SDL_GetError());
    }
    ~Sdl() { SDL_Quit(); }
    Sdl(const Sdl&) = delete;
    Sdl& operator=(const Sdl&) = delete;
};

struct RunSession::Script {
    std::vector<engine::ScriptCommand> commands;
    std::optional<engine::ScriptRunner> runner;  // made once the host exists
};

RunSession::Start RunSession::start(int argc, const char* const* argv) {
    engine::setHeapPolicy();
    // 0. The level files, checked before anything runs: a bad one is its one error line.
    if (std::string error; !checkContent(error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return {nullptr, kExitBadInput};
    }

    // 1. Arguments and script, before anything opens: a typo costs nothing.
    engine::SceneList scenes;
    // Built before parsing because the parser takes the scene list; the same list is later moved
    // into the engine.
    buildSceneList(scenes);
    engine::CommandLineParse parsed = engine::CommandLine::parse(argc, argv, scenes);
    if (!parsed.options) {
        std::fprintf(stderr, "velmora: %s\n%s", parsed.error.c_str(), engine::CommandLine::usage().c_str());
        return {nullptr, kExitBadInput};
    }
    // Answered before the script is loaded, so --help exits with 0 even beside a script that does
    // not parse.
    if (parsed.options->help) {
        std::fputs(engine::CommandLine::usage().c_str(), stdout);
        return {nullptr, kExitOk};
    }
    std::optional<Script> script;
    if (parsed.options->script) {
        engine::ScriptParse loaded = engine::loadScript(*parsed.options->script);
        if (!loaded.ok()) {
            std::fprintf(stderr, "velmora: %s\n", loaded.error.c_str());
            return {nullptr, kExitBadInput};
        }
        script.emplace(Script{std::move(loaded.commands), std::nullopt});
    }
    // Plain new, because the constructor is private and std::make_unique cannot reach it.
    return {std::unique_ptr<RunSession>(new RunSession(*parsed.options, std::move(scenes), std::move(script))),
            kExitOk};
}

RunSession::RunSession(engine::CommandLine options, engine::SceneList scenes, std::optional<Script> script)
    : options_(std::move(options)) {
    // Refers to the member, since the parameter of the same content has already been moved from.
    const engine::CommandLine& o = options_;

    // 2. SDL, then the engine.
    sdl_ = std::make_unique<Sdl>(o.headless);
    engine_ = std::make_unique<engine::Engine>();
    engine::Engine& engine = *engine_;
    engine.scenes() = std::move(scenes);
    engine.renderEnabled = !o.headless;

    // 3. Subsystems in frame order: input first.
    engine.addSubsystem(std::make_unique<engine::SdlInput>(/*readPointer=*/!script));
    // Stays null without a script; the cancel hook below is then not installed, and AppHost checks
    // for null itself.
    engine::ScriptedInput* scripted = script ? &engine.addSubsystem(std::make_unique<engine::ScriptedInput>()) : nullptr;
    platform_ = &engine.addSubsystem(std::make_unique<engine::Platform>(
        engine, engine::PlatformOptions{.headless = o.headless, .offline = o.offline}));
    prefs_ = &installPreferences(engine, o);
    platform_->setPreferenceFlush([prefs = prefs_] { prefs->flush(); });
    if (scripted) platform_->onGoingToBackground([scripted] { scripted->cancelTouches(); });
    installServices(engine, o);
    std::filesystem::path cache = o.cacheDir ? *o.cacheDir : engine::userCacheFolder();
    // An unusable cache folder does not stop the run: the path is cleared and passed on empty.
    if (!cache.empty())
        if (const std::string problem = engine::cacheFolderProblem(cache); !problem.empty()) {
            engine::Log(problem + "; the art is painted in memory");
            cache.clear();
        }
    engine::setCacheFolder(std::move(cache));
    installGame(engine, o);
    host_ = std::make_unique<AppHost>(engine, scripted, *platform_, *prefs_, installPresentation(engine, o));

    // 4. The first scene; the host runs the frames.
    engine.loadSceneNow(o.scene);
    if (script) {
        script_ = std::make_unique<Script>(std::move(*script));
        // The runner takes over the commands and refers to the host, so the host must exist first.
        // scriptDone_ is true by default and becomes false only here, which keeps step() from
        // touching a runner that was never made.
        script_->runner.emplace(std::move(script_->commands), *host_);
        scriptDone_ = false;
    }
    // With --frames 10 the limit is 10; headless with neither frames nor script it is 1. Otherwise
    // the limit is out of reach, and a script's end, a quit request or the window ends the run.
    frameLimit_ = std::numeric_limits<uint64_t>::max();
    if (o.frames) frameLimit_ = static_cast<uint64_t>(*o.frames);
    else if (o.headless && !script_) frameLimit_ = 1;
}

// Defined here because Sdl, Script and AppHost are incomplete types in the header, and unique_ptr
// needs them complete to delete them.
RunSession::~RunSession() = default;

bool RunSession::step(float frameTime) {
    if (ended_) return false;
    engine::Engine& engine = *engine_;
    // The assignment yields true and the negation returns false, so ending and reporting it are
    // one expression. The limit is tested before the frame: with a limit of 1, a count of 0 still
    // runs a frame and a count of 1 ends the run.
    if (engine.quitRequested || engine.time().frameCount >= frameLimit_) return !(ended_ = true);
    if (!scriptDone_) {
        engine::ScriptRunner::Step next = script_->runner->next();
        if (next == engine::ScriptRunner::Step::Failed) {
            engine::LogError(script_->runner->error());
            scriptFailed_ = true;
            return !(ended_ = true);
        }
        if (next == engine::ScriptRunner::Step::Quit) return !(ended_ = true);
        if (next == engine::ScriptRunner::Step::Finished) {
            scriptDone_ = true;
            // With --frames, or in the window, a finished script falls through to the frame below
            // and later steps skip the runner.
            if (options_.headless && !options_.frames) return !(ended_ = true);
        }
    }
    engine.Frame(options_.headless ? engine::Time::kFixedStep : frameTime);
    return true;
}

int RunSession::finish() {
    // A failed script starts the code at 2 and skips the screenshot, but not the services wait or
    // the dump.
    int code = scriptFailed_ ? kExitBadInput : kExitOk;
    // The cloud save put and the services' queue handed to the server, briefly; what is
    // not sent stays queued in the data folder for the next run.
    if (auto* services = engine_->subsystem<engine::GameServices>(); services && !services->finish(kServicesWait))
        engine::Log("services: calls left queued for the next run");
    if (!scriptFailed_ && options_.screenshot) {
        if (std::string error = host_->screenshot(*options_.screenshot); !error.empty()) {
            engine::LogError("screenshot " + options_.screenshot->string() + ": " + error);
            code = kExitInternal;
        }
    }
    if (options_.dumpState) {
        if (std::string error = engine::writeStateDump(*options_.dumpState, stateDump()); !error.empty()) {
            engine::LogError("dump-state: " + error);
            // Only a code of 0 is replaced: after a failed script, a dump that cannot be written
            // still exits with 2.
            if (code == kExitOk) code = kExitInternal;
        }
    }
    return code;
}

nlohmann::json RunSession::stateDump() {
    nlohmann::json dump = engine::makeStateDump(engine_->activeSceneIndex(), engine_->time().frameCount,
                                                host_->stateParts(), engine::LogBook::lines());
    // The "services" key is missing altogether when that subsystem is not installed.
    if (const auto* services = engine_->subsystem<engine::GameServices>()) dump["services"] = services->stateDump();
    return dump;
}

}  // namespace app
