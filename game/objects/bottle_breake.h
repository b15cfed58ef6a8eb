#pragma once
// One shard of a cracked bottle (tagged "Breake"; its parent's parent is the cracked
// bottle's root).
//
// When it is made it stops colliding with the standing bottles, the rolling stones,
// the ball and every shard there is (those of earlier breaks too), so it falls through
// all of them and lands on the rest of the level: ground, walls, shelves. Then it is
// thrown once with a random push of 150 × (x in [-1.1, 1.1], y in [0.1, 1.1]) newtons,
// applied as a force over the next physics step.
//
// Each frame tick lowers its opacity by 0.005, counted in frames, not time: after k
// ticks it shows 1 − 0.005·k (32-bit steps). The 200th step leaves a small positive
// remainder, so on tick 201 the opacity reaches 0 and the whole cracked bottle goes;
// every shard of it asks for that in the same frame, which removes it once.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BottleBreake : public engine::Component {
public:
    void awake() override;
    void start() override {}
    void update() override;

    // For tests and tools: what the creation hook found, the push it drew, the opacity.
    const std::vector<engine::Handle<engine::GameObject>>& bottlesIgnored() const { return allbottles; }
    const std::vector<engine::Handle<engine::GameObject>>& shardsIgnored() const { return allBreake; }
    const std::vector<engine::Handle<engine::GameObject>>& stonesIgnored() const { return allStone; }
    engine::Vec2 push() const { return push_; }
    float opacity() const { return alphavalue; }

    static constexpr float kPush = 150.f;
    static constexpr float kFadeStep = 0.005f;
    // The pushes are drawn from one generator for the run, so a headless run repeats
    // exactly; tests restart it with a seed of their own.
    static void seedPushes(uint32_t seed);

private:
    engine::SpriteRenderer* sprite();

    std::vector<engine::Handle<engine::GameObject>> allbottles;
    std::vector<engine::Handle<engine::GameObject>> allBreake;
    std::vector<engine::Handle<engine::GameObject>> allStone;
    float alphavalue = 1.0f;
    bool isalpha = true;  // nothing turns the fade off
    engine::Vec2 push_{};
    engine::Handle<engine::SpriteRenderer> sprite_;  // the object's first sprite, once asked for
};

}  // namespace game
