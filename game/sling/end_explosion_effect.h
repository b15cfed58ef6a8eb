#pragma once
// The kit's short explosion effect (template "ExplosionEffect", copied where a crate
// blows up): it removes itself 0.1 s of game time after its first frame.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace game {

class EndExplosionEffect : public engine::Component {
public:
    EndExplosionEffect();
    void start() override;
    engine::Routine End();

    static constexpr float kSeconds = 0.1f;
};

// The template "ExplosionEffect": a puff of smoke with an EndExplosionEffect.
engine::ObjectTemplate explosionEffectTemplate();

}  // namespace game
