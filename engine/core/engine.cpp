#include "engine/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// The bar should be seen to move even where building a scene takes no time at all:
// a background load takes four frames to reach the 0.9 at which it waits.
// Literal steps, not a running sum, so the hold is 0.9f exactly and callers may compare.
constexpr float kLoadSteps[] = {0.225f, 0.45f, 0.675f, 0.9f};
// Must equal the last entry of kLoadSteps: with a higher hold, advanceLoads would find no further
// step and the load would never finish.
constexpr float kLoadHold = 0.9f;
}  // namespace

// previous_ takes the old g_current before the body overwrites it, so engines nest like a stack.
Engine::Engine() : scene_(std::make_unique<Scene>(time_)), previous_(g_current) { g_current = this; }

Engine::~Engine() {
    // Objects go first: their destructors may still ask for subsystems.
    scene_.reset();
    // These are raw pointers into subsystems_, so they are dropped before their targets.
    foundSubsystems_.clear();
    subsystems_.clear();
    if (g_current == this) g_current = previous_;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

void* Engine::findSubsystem(size_t slot, void* (*cast)(Subsystem&)) const {
    void* as = nullptr;
    for (auto& s : subsystems_)
        if ((as = cast(*s))) break;
    if (slot >= foundSubsystems_.size()) foundSubsystems_.resize(slot + 1);
    // A miss is stored too, as known with a null pointer, so asking again for an absent subsystem
    // does not rescan. addSubsystem clears the table.
    foundSubsystems_[slot] = {true, as};
    return as;
}

void Engine::Frame(float dt) {
    Engine* outer = g_current;
    g_current = this;
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.scaledDeltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += static_cast<double>(time_.scaledDeltaTime);

    // 1. input
    input_.beginFrame();
    for (auto& s : subsystems_) s->beginFrame(*this);
    // 2. first frames
    scene_->runStarts();
    // The scene's first frame builds the objects of play anyway: the types its start
    // hooks looked up get their lists now, and the room kept for play is made after
    // every start hook of the frame, so what they made does not take it.
    if (!sceneStarted_) {
        scene_->readyForPlay();
        for (auto& s : subsystems_) s->sceneStarted(*this);
    }
    sceneStarted_ = true;
    // 3. physics
    time_.accumulator += static_cast<double>(time_.scaledDeltaTime);
    int steps = 0;
    const double step = Time::kFixedStep;
    while (time_.accumulator + 1e-9 >= step && steps < Time::kMaxStepsPerFrame) {
        time_.inPhysicsStep = true;
        scene_->runFixedUpdates();
        for (auto& s : subsystems_) s->physicsStep(*this, Time::kFixedStep);
        time_.inPhysicsStep = false;
        time_.accumulator -= step;
        ++steps;
    }
    if (steps == Time::kMaxStepsPerFrame) time_.accumulator = std::min(time_.accumulator, step);
    if (time_.accumulator < 0) time_.accumulator = 0;
    // 4. frame ticks
    scene_->runUpdates();
    for (auto& s : subsystems_) s->afterUpdate(*this);
    // 5. routines
    scene_->runRoutines();
    // 6. deferred work
    scene_->processDestroys();
    advanceLoads();
    if (pendingSwitch_ >= 0) {
        int target = pendingSwitch_;
        pendingSwitch_ = -1;
        switchTo(target);
    }
    for (auto& s : subsystems_) s->endFrame(*this);
    // 7. render
    if (renderEnabled && sceneStarted_)
        for (auto& s : subsystems_) s->render(*this);
    g_current = outer ? outer : this;
}

void Engine::runFrames(int n) {
    for (int i = 0; i < n && !quitRequested; ++i) Frame(Time::kFixedStep);
}

void Engine::loadScene(int buildIndex) {
    if (!scenes_.at(buildIndex)) {
        LogError("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // One request is held at a time: a later one in the same frame replaces it.
    pendingSwitch_ = buildIndex;
}

void Engine::loadScene(const std::string& name) {
    auto index = scenes_.indexOf(name);
    if (!index) {
        LogError("no scene named " + name);
        return;
    }
    pendingSwitch_ = *index;
}

void Engine::loadSceneNow(int buildIndex) {
    if (!scenes_.at(buildIndex)) {
        LogError("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    Engine* outer = g_current;
    // Made current for the switch, so code that builds the scene reaches this engine through
    // Engine::current().
    g_current = this;
    switchTo(buildIndex);
    g_current = outer ? outer : this;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
    auto load = std::make_shared<AsyncLoad>();
    load->buildIndex = buildIndex;
    if (!scenes_.at(buildIndex)) {
        // Nothing to load: the caller's bar stays where it is, as on a missing scene.
        LogError("no scene with build index " + std::to_string(buildIndex));
        return load;
    }
    loads_.push_back(load);
    return load;
}

void Engine::advanceLoads() {
    if (loads_.empty()) return;
    // Loads advance strictly in order, one per frame; one waiting for allowSceneActivation holds
    // back those queued behind it. From 0, progress takes 0.225, 0.45, 0.675 and 0.9 on four
    // frames, and the fifth can activate.
    auto load = loads_.front();
    if (load->progress < kLoadHold) {
        for (float stepValue : kLoadSteps)
            if (stepValue > load->progress) {
                load->progress = stepValue;
                break;
            }
        return;
    }
    if (!load->allowSceneActivation) return;
    loads_.erase(loads_.begin());
    load->progress = 1;
    load->isDone = true;
    pendingSwitch_ = load->buildIndex;
}

void Engine::switchTo(int buildIndex) {
    const SceneEntry* entry = scenes_.at(buildIndex);
    if (!entry) return;
    if (sceneStarted_)
        for (auto& s : subsystems_) s->sceneSwitching(*this);
    sceneStarted_ = false;
    scene_->unloadAllButPersistent();
    for (auto& s : subsystems_) s->sceneUnloaded(*this);
    LogBook::keepRoom();  // lines the next scene logs in play take kept room
    activeIndex_ = buildIndex;
    {
        Scene::BuildScope scope(*scene_);
        entry->build(*scene_);
    }
    scene_->makeAskedTypeLists();
}

std::string Engine::activeSceneName() const {
    const SceneEntry* e = scenes_.at(activeIndex_);
    return e ? e->name : std::string();
}

}  // namespace engine
