/*
 * Times the removal of a short smoke puff and builds the template that carries it: start launches
 * a coroutine that waits, then destroys the whole object.
 */
#include "game/sling/end_explosion_effect.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// Registers the routine under the name start passes to StartCoroutine; the two strings must stay
// the same.
EndExplosionEffect::EndExplosionEffect() {
    registerRoutine("End", [this] { return End(); });
}

void EndExplosionEffect::start() { StartCoroutine("End"); }

engine::Routine EndExplosionEffect::End() {
    co_await engine::WaitForSeconds{kSeconds};
    scene().destroy(&gameObject());
}

engine::ObjectTemplate explosionEffectTemplate() {
    return {"ExplosionEffect", [](engine::GameObject& root) {
                root.transform().setLocalScale({2.2f, 2.2f, 1});
                auto* puff = root.addComponent<engine::SpriteRenderer>("level/trail_puff");
                puff->setSortingOrder(8);
                puff->setColor({0.55f, 0.55f, 0.6f, 0.85f});
                root.addComponent<EndExplosionEffect>();
            }};
}

}  // namespace game
