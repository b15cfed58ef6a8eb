/*
 * Builds the blast template and registers it together with the smoke effect, so both can be found
 * by name.
 */
#include "game/sling/explosion.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/sling/end_explosion_effect.h"
#include "game/sling/explosion_animation.h"

namespace game {

namespace {
// One less than the smoke puff's sorting order of 8.
constexpr int kExplosionOrder = 7;
}

void Explosion::FinishExplosion() { scene().destroy(&gameObject()); }

engine::ObjectTemplate explosionTemplate() {
    return {"Explosion", [](engine::GameObject& root) {
                root.addComponent<engine::SpriteRenderer>("level/explosion")->setSortingOrder(kExplosionOrder);
                root.addComponent<Explosion>();
                // Must share the object with Explosion, which the animation looks up there to end
                // the blast.
                root.addComponent<ExplosionAnimation>();
            }};
}

void registerExplosionResources(engine::Resources& resources) {
    resources.add(explosionTemplate());
    resources.add(explosionEffectTemplate());
}

}  // namespace game
