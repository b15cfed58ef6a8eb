#pragma once
// The slingshot kit's enemy, on an object with a dynamic body. It dies when the ball
// touches it, when it has been tipped 30 degrees or more either way (its body's angle as
// the body reports it, never wrapped) and something touches it, or when something moving
// at 0.7 m/s or faster hits it. A death plays the kit's kill sound, counts the enemy off,
// leaves an explosion and removes the enemy; it happens once.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody2d.h"

namespace game {

class GameController;
class SoundManager;

class Enemy : public engine::Component {
public:
    engine::Handle<GameController> gameController;  // first frame: the registered one
    engine::Handle<SoundManager> soundManager;      // first frame: the registered one
    bool isDead = false;
    engine::Rigidbody2D* rigid2D = nullptr;  // its own body, set by the level

    void start() override;
    void onContactBegin(const engine::Contact2D& contact) override;
    // The contact is not looked at; it is what the engine gave the contact event.
    void Die(const engine::Contact2D& contact);

    static constexpr float kTippedDegrees = 30;
    static constexpr float kDeadlySpeed = 0.7f;
};

}  // namespace game
