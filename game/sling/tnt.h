#pragma once
// The slingshot kit's TNT crate: the ball touching it (with its collider solid, so not
// while it still passes through things after a launch) sets it off: the explosion
// sound, an explosion and an explosion effect at the crate, and the crate is gone.
// Anything else touching it does nothing.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class GameController;
class SoundManager;

class TNT : public engine::Component {
public:
    engine::Handle<GameController> gameController;  // first frame: the registered one
    engine::Handle<SoundManager> soundManager;      // first frame: the registered one

    void start() override;
    void onContactBegin(const engine::Contact2D& contact) override;
};

}  // namespace game
