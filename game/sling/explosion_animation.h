#pragma once
// The blast of the kit's explosion template: it swells from a third of its size to
// full size while it fades, over kSeconds of game time, and on its last frame calls
// the Explosion's FinishExplosion, which removes it.
#include "engine/core/component.h"

namespace game {

class ExplosionAnimation : public engine::Component {
public:
    void update() override;

    static constexpr float kSeconds = 0.5f;
    float elapsed() const { return elapsed_; }

private:
    float elapsed_ = 0;
};

}  // namespace game
