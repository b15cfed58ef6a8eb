#pragma once
// A platform service plugged into the frame loop (input, physics, preference store,
// renderer, audio). The core calls them at their places in Engine::Frame() and knows
// nothing else about them.
namespace engine {

class Engine;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void beginFrame(Engine&) {}               // 1. read input
    virtual void physicsStep(Engine&, float) {}        // 3. after the physics-step hooks
    virtual void afterUpdate(Engine&) {}               // between frame ticks and routines
    virtual void endFrame(Engine&) {}                  // after deferred work (store writes)
    virtual void render(Engine&) {}                    // 7. draw, when drawing is on
    // A scene switch is about to remove a scene that has had its first frame (the one
    // on screen), before any object of the next one exists.
    virtual void sceneSwitching(Engine&) {}
    virtual void sceneUnloaded(Engine&) {}             // a scene switch has removed objects
    virtual void sceneStarted(Engine&) {}              // a scene's first start hooks have run
};

}  // namespace engine
