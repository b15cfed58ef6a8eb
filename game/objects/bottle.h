#pragma once
// A bottle breaker: every object tagged "Bottle" that touches the object carrying this
// breaks. The bottle is counted off (BottleTotal, never below 0), swapped for its
// cracked bottle and removed; when that leaves no bottle to break, the level is marked
// complete and the level controller's decision routine starts, owned by this breaker.
#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class Bottle : public engine::Component {
public:
    void onContactBegin(const engine::Contact2D& contact) override;
};

// What every break does, the breaker's and the ball's alike: the crack effect, one
// bottle counted off while any is left, the cracked copy "Cracke/" + name + "C" at the
// bottle's place with its rotation and a unit scale, named name + "C", and the bottle
// removed. True when BottleTotal is 0 afterwards (also when it already was).
//
// A name without its cracked bottle is logged; the bottle is still removed, since it
// has been counted and must not be counted again.
bool breakBottle(engine::GameObject& bottle);

// The last bottle is gone: LevelPlay::isLevelComplate, and the level controller's
// decisionWaiter started as a routine of `owner` (none in a scene without a
// GameManager, such as the kit's own play scene).
void completeLevel(engine::Component& owner);

}  // namespace game
