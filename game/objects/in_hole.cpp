/*
 * Records the ball's entry velocity, then has passball turn its x part into the exit velocity and
 * move the ball to outHole.
 */
#include "game/objects/in_hole.h"

#include "engine/physics/rigidbody2d.h"
#include "game/common/tags.h"

namespace game {

void InHole::onTriggerEnter(const engine::Contact2D& contact) {
    engine::GameObject* ball = contact.other;
    if (!ball || !ball->compareTag(tags::ball())) return;
    auto* body = ball->getComponent<engine::Rigidbody2D>();
    if (body) VelosityValue = body->velocity();
    if (!outHole) return;
    passball(*ball, outHole->transform().position().xy());
}

void InHole::passball(engine::GameObject& obj, engine::Vec2 pos) {
    const float vx = VelosityValue.x;
    engine::Vec2 velocity;
    // The sign of vx carries over: with only isDown set, entering at (4, -3) leaves at (0, -4),
    // while entering at (-4, -3) leaves upwards at (0, 4).
    if (isleft) velocity = {-vx, 0};
    else if (isright) velocity = {vx, 0};
    else if (isDown) velocity = {0, -vx};
    else if (isup) velocity = {0, vx};
    else return;
    obj.transform().setPosition({pos.x, pos.y, 0});
    if (auto* body = obj.getComponent<engine::Rigidbody2D>()) body->setVelocity(velocity);
}

}  // namespace game
