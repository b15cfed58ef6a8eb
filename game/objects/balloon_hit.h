#pragma once
// A balloon that pops when the ball touches it. Its tag names its burst effect, a
// named resource; the burst copy, named like the balloon, shows one unit to the left of
// the ball (not at the balloon) for 0.3 s.
#include "engine/core/component.h"

namespace game {

class BalloonHit : public engine::Component {
public:
    void onContactBegin(const engine::Contact2D& contact) override;

    static constexpr float kBurstSeconds = 0.3f;
};

}  // namespace game
