/*
 * Decides on each new contact whether the enemy dies, and carries the death out. The tests run in
 * turn for ball, tilt and impact speed, and more than one may call Die, whose isDead flag lets the
 * first call through and ignores the rest.
 */
#include "game/sling/enemy.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "game/common/tags.h"
#include "game/sling/game_controller.h"
#include "game/sling/kit/sound_manager.h"

namespace game {
namespace {

// Prefers the body the collider is attached to, which need not sit on the touched object itself,
// and falls back to that object's own body. Null means the speed test is skipped.
engine::Rigidbody2D* bodyOf(const engine::Contact2D& contact) {
    if (auto* collider = dynamic_cast<engine::Collider2D*>(contact.otherCollider))
        if (engine::Rigidbody2D* rb = collider->attachedRigidbody()) return rb;
    return contact.other ? contact.other->getComponent<engine::Rigidbody2D>() : nullptr;
}

}  // namespace

void Enemy::start() {
    gameController = GameController::Instance();
    soundManager = SoundManager::Instance();
}

void Enemy::onContactBegin(const engine::Contact2D& contact) {
    if (contact.other && contact.other->compareTag(tags::ball())) Die(contact);
    if (rigid2D) {
        const float angle = rigid2D->rotation();
        if (angle <= -kTippedDegrees || angle >= kTippedDegrees) {
            Die(contact);
            return;
        }
    }
    if (engine::Rigidbody2D* body = bodyOf(contact); body && body->speed() >= kDeadlySpeed) Die(contact);
}

void Enemy::Die(const engine::Contact2D&) {
    if (isDead) return;
    if (SoundManager* sounds = soundManager.get()) playKitSound(sounds->kill);
    isDead = true;
    GameController* counters = gameController.get();
    if (counters) {
        counters->UpdateEnemyAmount();
        counters->CreateExplosion(transform().position());
    }
    scene().destroy(&gameObject());
}

}  // namespace game
