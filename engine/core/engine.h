#pragma once
// The engine: one Frame() call runs one frame in the fixed order the game's timing
// relies on, so the desktop window, the headless runner and the tests drive the game
// the same way:
//   1. input         subsystems read events (went-down / went-up flags for this frame)
//   2. first frames  start hooks of components made before this frame
//   3. physics       scaled time is accumulated; per 1/60 s step: physics-step hooks,
//                    the world step, then the buffered contact events (at most 5 steps
//                    a frame; time beyond that is dropped so a slow frame cannot snowball)
//   4. frame ticks   update hooks, in creation order
//   5. routines      due waits resume
//   6. deferred      destroys (at once and delayed), then a scene switch
//   7. render        when drawing is on, and only a scene that has had its first
//                    frame: a scene switched to in step 6 (or by loadSceneNow) is first
//                    drawn in the next frame, after its first-frame hooks, so no picture
//                    ever shows it before its set-up (a map with every level locked)
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input_state.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_list.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"

namespace engine {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run (the most recently created one still alive).
    static Engine& current();
    static Engine* currentOrNull();

    void Frame(float unscaledDeltaSeconds);
    // Headless and tests: n frames of exactly 1/60 s.
    void runFrames(int n);

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    InputState& input() { return input_; }
    Screen& screen() { return screen_; }
    SceneList& scenes() { return scenes_; }
    Resources& resources() { return resources_; }

    template <class T>
    T& addSubsystem(std::unique_ptr<T> s) {
        T& ref = *s;
        subsystems_.push_back(std::move(s));
        foundSubsystems_.clear();
        return ref;
    }
    // The first subsystem that is a T; the answer is kept until the next addSubsystem.
    template <class T>
    T* subsystem() const {
        const size_t slot = classSlot<T>();
        if (slot < foundSubsystems_.size() && foundSubsystems_[slot].known)
            return static_cast<T*>(foundSubsystems_[slot].as);
        return static_cast<T*>(findSubsystem(slot, [](Subsystem& s) -> void* { return dynamic_cast<T*>(&s); }));
    }

    // Scene changes. loadScene switches at the end of this frame; loadSceneNow at once
    // (start-up and tests). An index or name not in the list is logged and ignored.
    void loadScene(int buildIndex);
    void loadScene(const std::string& name);
    void loadSceneNow(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    int activeSceneIndex() const { return activeIndex_; }
    std::string activeSceneName() const;
    // The active scene has had its first frame (its first-frame hooks ran), so it is in
    // the state it can be shown in. False from a switch until the next frame's step 2.
    bool sceneStarted() const { return sceneStarted_; }

    bool renderEnabled = true;
    bool quitRequested = false;

private:
    void* findSubsystem(size_t slot, void* (*cast)(Subsystem&)) const;
    void advanceLoads();
    void switchTo(int buildIndex);

    Time time_;
    InputState input_;
    Screen screen_;
    SceneList scenes_;
    Resources resources_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    struct FoundSubsystem {
        bool known = false;
        void* as = nullptr;
    };
    mutable std::vector<FoundSubsystem> foundSubsystems_;  // by classSlot
    int activeIndex_ = -1;
    int pendingSwitch_ = -1;
    bool sceneStarted_ = false;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    Engine* previous_ = nullptr;
};

// Shorthand for the game's code.
inline Scene& ActiveScene() { return Engine::current().scene(); }
inline Time& GameTime() { return Engine::current().time(); }

}  // namespace engine
