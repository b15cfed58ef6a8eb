#pragma once
// A balloon that pops when the ball touches it. Its tag names its burst effect, a
// named resource; the burst copy, named like the balloon, shows one unit to the left of
// the ball (not at the balloon) for 0.3 s.
//
// The balloon's collider is a trigger: a balloon the ball pops must not push the ball
// back (a solid one turned a ball at +10 m/s into one at -2.5 m/s), so the ball flies on
// through where it was. A ball whose own collider is still a trigger (rising out of the
// sling, passing through everything) leaves it alone, as it leaves every object alone.
#include "engine/core/component.h"

namespace game {

class BalloonHit : public engine::Component {
public:
    void onTriggerEnter(const engine::Contact2D& contact) override;

    static constexpr float kBurstSeconds = 0.3f;
};

}  // namespace game
