#pragma once
// A hole (tag "InHole", a trigger collider) that swallows the ball and lets it out at
// once at the exit hole `outHole`, with a new velocity. The first set flag of isleft,
// isright, isDown, isup decides; the exit speed is always the x of the entry velocity
// Vx: left (−Vx, 0), right (Vx, 0), down (0, −Vx), up (0, Vx). With no flag set the
// ball goes on where it is, as it was.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace game {

class InHole : public engine::Component {
public:
    engine::Handle<engine::GameObject> outHole;
    engine::Vec2 VelosityValue{};  // the ball's velocity as it entered
    bool isDown = false;
    bool isup = false;
    bool isleft = false;
    bool isright = false;

    void onTriggerEnter(const engine::Contact2D& contact) override;

    // Puts obj (the ball) at pos, z 0, with its exit velocity.
    void passball(engine::GameObject& obj, engine::Vec2 pos);
};

}  // namespace game
