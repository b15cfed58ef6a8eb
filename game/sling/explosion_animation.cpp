/*
 * Drives the blast's scale and opacity from the elapsed game time, then has it removed.
 */
#include "game/sling/explosion_animation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/sling/explosion.h"

namespace game {

void ExplosionAnimation::update() {
    elapsed_ += engine::GameTime().deltaTime();
    // Capped at 1 so a late frame cannot overshoot full size or turn alpha negative. At 0.25 s k
    // is 0.5, giving size 0.675 and alpha 0.75.
    const float k = std::min(elapsed_ / kSeconds, 1.f);
    const float size = 0.35f + 0.65f * k;
    transform().setLocalScale({size, size, 1});
    if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>()) sprite->setColor({1, 1, 1, 1 - k * k});
    if (k >= 1)
        if (auto* explosion = gameObject().getComponent<Explosion>()) explosion->FinishExplosion();
}

}  // namespace game
