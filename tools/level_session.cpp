/*
 * Drives one game level inside this process and can rewind it by replay. run(), frames() and
 * setPrefInt() each append a step to history_ before acting on the engine, so a later restore()
 * can hand the same steps to the same three methods after load() has built a new engine. Scripts
 * go through play(), which lets a ScriptRunner act by way of SessionHost and advances one frame
 * whenever the runner asks for it. The queries further down keep no copies: they look into the
 * live scene, preference store or clock at the moment of the call.
 */
#include "tools/level_session.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/runner/script.h"
#include "engine/runner/script_host.h"
#include "engine/runner/script_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/common/global_value.h"
#include "game/level/game_manager.h"
#include "game/level/timer.h"
#include "game/objects/balloon_hit.h"
#include "game/objects/bottle_breake.h"
#include "game/scenes/game_content.h"
#include "game/sling/game_controller.h"
#include "game/sling/skull.h"

namespace tools {
namespace {

using engine::PointerAction;
using engine::ScreenPoint;
using engine::Vec2;

// What a script asks of the run, answered over the engine as the game binary answers
// it; there is nothing to draw and no network to switch.
class SessionHost : public engine::ScriptHost {
public:
    // Borrows both objects. play() makes a host for each script, so a host does not outlive the
    // engine that load() may later replace.
    SessionHost(engine::Engine& engine, engine::ScriptedInput& input) : engine_(engine), input_(input) {}

    void pointer(PointerAction action, Vec2 at) override {
        switch (action) {
            case PointerAction::Down: input_.pointerDown(at); break;
            case PointerAction::Move: input_.pointerMove(at); break;
            case PointerAction::Up: input_.pointerUp(at); break;
        }
    }
    void touch(PointerAction action, Vec2 at) override {
        switch (action) {
            case PointerAction::Down: input_.touchDown(at); break;
            case PointerAction::Move: input_.touchMove(at); break;
            case PointerAction::Up: input_.touchUp(at); break;
        }
    }
    std::optional<Vec2> objectPosition(const std::string& name) override {
        engine::GameObject* o = engine_.scene().find(name);
        if (!o) return std::nullopt;
        return o->transform().position().xy();
    }
    ScreenPoint worldToScreen(Vec2 world) override {
        engine::Camera* camera = engine::Camera::mainIn(engine_.scene());
        if (!camera) return {std::nullopt, "no main camera in the scene"};
        return {camera->worldToScreen(engine::Vec3(world)), {}};
    }
    ScreenPoint shownButtonCentre(const std::string& name) override {
        if (auto at = engine::ui::shownButtonCentre(engine_.scene(), name)) return {*at, {}};
        return {std::nullopt, "no shown button on an object named " + name};
    }
    std::string screenshot(const std::filesystem::path&) override { return "a level session draws nothing"; }
    void setOnline(bool) override {}
    void goToBackground() override {}
    void comeBack() override {}

private:
    engine::Engine& engine_;
    engine::ScriptedInput& input_;
};

}  // namespace

bool prepareContent(std::string& error) { return game::validateAllLevels(error); }

// number_ and options_ are set before load() reads them. An exception from load() leaves no
// session behind.
LevelSession::LevelSession(int number, SessionOptions options) : number_(number), options_(std::move(options)) { load(); }

// Leaves history_ and observer_ alone: the constructor starts with an empty history, restore()
// clears it first, and an observer stays attached across a reload.
void LevelSession::load() {
    // Every run of the binary starts with the shards' push generator freshly seeded and
    // the process-wide values as a fresh process has them.
    game::BottleBreake::seedPushes(std::mt19937::default_seed);
    game::GameManager::isLevelComplate = false;
    game::GameManager::iscanshoot = false;
    game::GameManager::ballhit = 0;
    game::GlobalValue::levelno = 0;
    game::GlobalValue::totalStarGot = 0;
    game::GlobalValue::totalScoreGot = 0;
    game::GlobalValue::isstore = false;
    game::GlobalValue::isgamem = false;
    engine_.reset();  // one engine at a time: the game's singletons belong to the running one
    engine_ = std::make_unique<engine::Engine>();
    // The old input went with the old engine, so the pointer is cleared until the new subsystem
    // exists.
    input_ = nullptr;
    const SessionOptions& options = options_;
    const int number = number_;
    engine::Engine& e = *engine_;
    e.renderEnabled = options.draw;
    // The binary's order: input, preferences, physics, sound, drawing, UI.
    input_ = &e.addSubsystem(std::make_unique<engine::ScriptedInput>());
    engine::PrefStore& prefs = e.addSubsystem(std::make_unique<engine::PrefsService>()).store();
    if (!options.dataDir.empty() && !prefs.open(options.dataDir))
        throw std::runtime_error("level session: the data folder " + options.dataDir.string() + " does not open");
    e.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    e.addSubsystem(std::make_unique<engine::AudioDevice>()).open(/*silent=*/true);
    if (options.draw) {
        std::unique_ptr<engine::Renderer> renderer = engine::Renderer::create({.headless = true});
        if (!renderer) throw std::runtime_error("level session: the offscreen renderer does not start");
        e.addSubsystem(std::move(renderer));
    }
    e.addSubsystem(std::make_unique<engine::ui::UiSystem>());
    game::installContent(e);
    e.loadSceneNow(number + 1);
}

// The refusal comes before anything is changed. Replayed frames go through frame() too, so an
// attached observer is told of them again.
void LevelSession::restore(const History& to) {
    if (!options_.dataDir.empty()) throw std::logic_error("level session: a session with a data folder cannot go back");
    const History target = to;  // `to` may be this session's own history
    // Emptied because the replay below records each step afresh; otherwise the old steps would
    // stay in front of the new ones.
    history_.steps_.clear();
    load();
    std::string error;
    for (const History::Step& step : target.steps_) {
        switch (step.kind) {
            // The result is not needed: a script that failed the first time was recorded too, and
            // the frames it ran before failing are part of the state to rebuild.
            case History::Step::Kind::Run: run(step.text, error); break;
            case History::Step::Kind::Frames: frames(step.n); break;
            case History::Step::Kind::PrefInt: setPrefInt(step.text, step.n); break;
        }
    }
}

LevelSession::~LevelSession() = default;

// Recorded before it is played and whatever the outcome, since a script that fails part way has
// already moved the level. The text is copied, as the caller's view may be gone by the time of a
// restore().
bool LevelSession::run(std::string_view scriptLines, std::string& error) {
    history_.steps_.push_back({History::Step::Kind::Run, std::string(scriptLines)});
    return play(scriptLines, error);
}

// The whole text is parsed before the first command, so a malformed line costs no frames. `error`
// is written only on failure.
bool LevelSession::play(std::string_view scriptLines, std::string& error) {
    engine::ScriptParse parsed = engine::parseScript(scriptLines);
    if (!parsed.ok()) {
        error = parsed.error;
        return false;
    }
    SessionHost host(*engine_, *input_);
    engine::ScriptRunner runner(std::move(parsed.commands), host);
    for (;;) {
        switch (runner.next()) {
            case engine::ScriptRunner::Step::Frame: frame(); break;
            case engine::ScriptRunner::Step::Failed: error = runner.error(); return false;
            // Quit ends the script, not the engine: the session can go on with more scripts or
            // frames.
            case engine::ScriptRunner::Step::Quit:
            case engine::ScriptRunner::Step::Finished: return true;
        }
    }
}

void LevelSession::frames(int n) {
    // Frames after frames are the same frames: one step for a run of them.
    std::vector<History::Step>& steps = history_.steps_;
    // frames(10) followed by frames(20) leaves one step with n = 30; a run() or setPrefInt()
    // between them starts a new one.
    if (!steps.empty() && steps.back().kind == History::Step::Kind::Frames) steps.back().n += n;
    else steps.push_back({History::Step::Kind::Frames, {}, n});
    for (int i = 0; i < n; ++i) frame();
}

void LevelSession::setPrefInt(const std::string& key, int value) {
    history_.steps_.push_back({History::Step::Kind::PrefInt, key, value});
    if (auto* prefs = engine_->subsystem<engine::PrefsService>()) prefs->store().setInt(key, value);
}

// run(), frames() and restore() all advance the level through here, with the same fixed step,
// which a replay needs to come out alike.
void LevelSession::frame() {
    if (observer_) observer_->beforeFrame();
    engine_->Frame(engine::Time::kFixedStep);
    if (observer_) observer_->afterFrame();
}

// Looked up at each call, not cached, so a scene change or load() cannot leave a stale pointer.
// Null when the scene has none.
game::GameManager* LevelSession::manager() const { return engine_->scene().findObjectOfType<game::GameManager>(); }

game::GameController* LevelSession::controller() const {
    return engine_->scene().findObjectOfType<game::GameController>();
}

game::Skull* LevelSession::ball() const { return engine_->scene().findObjectOfType<game::Skull>(); }

// The first match wins: a shown LevelComplete outranks the fail and continue offers, and those
// outrank the info popup. Playing is what remains, and is also the answer without a GameManager.
LevelPhase LevelSession::phase() const {
    game::GameManager* gm = manager();
    if (!gm) return LevelPhase::Playing;
    if (game::isShown(gm->clear.LevelComplete)) return LevelPhase::Cleared;
    if (game::isShown(gm->offers.LevelFail) || game::isShown(gm->offers.LevelContinue) || game::isShown(gm->offers.LevelContinueTime))
        return LevelPhase::Failed;
    if (game::isShown(gm->Levelinfopop)) return LevelPhase::Info;
    return LevelPhase::Playing;
}

bool LevelSession::buttonShown(const std::string& name) const {
    return engine::ui::shownButtonCentre(engine_->scene(), name).has_value();
}

int LevelSession::lifeTotal() const { return controller() ? controller()->lifeTotal : 0; }
int LevelSession::bottleTotal() const { return controller() ? controller()->BottleTotal : 0; }

// An object being destroyed can still be listed in the scene, so it is left out of the count.
int LevelSession::balloons() const {
    int n = 0;
    for (game::BalloonHit* b : engine_->scene().findObjectsOfType<game::BalloonHit>())
        if (!b->gameObject().isBeingDestroyed()) ++n;
    return n;
}

float LevelSession::timeLeft() const {
    game::GameManager* gm = manager();
    return gm && gm->istimerlevel && gm->countdown() ? gm->countdown()->timeLeft : 0.f;
}

bool LevelSession::ballOut() const { return ball() && ball()->isBallThrown; }

// 0 when no tagged object has a Rigidbody2D. Bodies at 0.2 and 1.5 give 1.5, so one moving bottle
// is enough to show.
float LevelSession::bottleMotion() const {
    float fastest = 0;
    for (const char* tag : {"Bottle", "NBottle"})
        for (engine::GameObject* o : engine_->scene().findGameObjectsWithTag(tag))
            if (auto* rb = o->getComponent<engine::Rigidbody2D>()) fastest = std::max(fastest, rb->speed());
    return fastest;
}

float LevelSession::radiusPull() const { return controller() ? controller()->RadiusPull() : 0.f; }

int LevelSession::levelReached() const {
    auto* prefs = engine_->subsystem<engine::PrefsService>();
    return prefs ? prefs->store().getInt("levelReached", 0) : 0;
}

// Counts on the engine's clock, so it starts over with the new engine in load() and includes
// replayed frames.
long LevelSession::framesRun() const { return static_cast<long>(engine_->time().frameCount); }

}  // namespace tools
