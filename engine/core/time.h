#pragma once
// Frame time as the game sees it. `deltaTime` is scaled by `timeScale` (0 while the
// game is paused); inside a physics step it is the fixed step instead.
#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 5;

    float timeScale = 1;
    float unscaledDeltaTime = 0;
    float scaledDeltaTime = 0;
    double time = 0;           // scaled game time since start
    double unscaledTime = 0;
    uint64_t frameCount = 0;   // frames completed or under way; 0 before the first
    int targetFrameRate = -1;  // asked for by the game; the window loop honours it
    bool inPhysicsStep = false;
    double accumulator = 0;

    float deltaTime() const { return inPhysicsStep ? kFixedStep : scaledDeltaTime; }
    float fixedDeltaTime() const { return kFixedStep; }
};

}  // namespace engine
