#pragma once
// The "OutOfMap" border breaks the target bottles that reach it, of either kind
// ("Bottle" and "NBottle"), as a bottle breaker and the ball break them: counted off,
// swapped for the cracked bottle, and the level complete when it was the last. A bottle
// knocked off the screen is so never left standing where no shot can reach it.
#include "engine/core/component.h"

namespace game {

class BorderBreaker : public engine::Component {
public:
    void onContactBegin(const engine::Contact2D& contact) override;
};

}  // namespace game
