#pragma once
// The kit's explosion, the look of the template "Explosion" that GameController copies
// where an enemy dies or a crate blows up. It has no behaviour of its own beyond its
// removal: FinishExplosion, which the template's animation calls on its last frame.
#include "engine/core/component.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"

namespace game {

class Explosion : public engine::Component {
public:
    void FinishExplosion();
};

// The template "Explosion": the painted blast with an ExplosionAnimation.
engine::ObjectTemplate explosionTemplate();

// "Explosion" and "ExplosionEffect" (end_explosion_effect.h), by name.
void registerExplosionResources(engine::Resources& resources);

}  // namespace game
