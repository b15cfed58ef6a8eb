/*
 * Turns the touch of a solid ball into a pop: the balloon is removed, the sound played, then a
 * short-lived burst copied from the template its tag names.
 */
#include "game/objects/balloon_hit.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "game/audio/sound_m.h"
#include "game/common/tags.h"

namespace game {

void BalloonHit::onTriggerEnter(const engine::Contact2D& contact) {
    engine::GameObject* ball = contact.other;
    if (!ball || !ball->compareTag(tags::ball())) return;
    const auto* ballCollider = dynamic_cast<const engine::Collider2D*>(contact.otherCollider);
    // A null or non-Collider2D collider fails the cast and counts as solid, so the balloon still
    // pops.
    if (ballCollider && ballCollider->isTrigger()) return;
    engine::Scene& s = scene();
    // The balloon's tag and name are read after this call, so it relies on destroy deferring the
    // actual removal.
    s.destroy(&gameObject());
    if (SoundM* player = s.findObjectOfType<SoundM>()) player->onBalloonBlast();

    const std::string& burstName = gameObject().tag();
    const engine::ObjectTemplate* burst = engine::Resources::Load(burstName);
    if (!burst) {
        engine::LogError("no balloon burst \"" + burstName + "\" for the balloon \"" + gameObject().name() + "\"");
        return;
    }
    const engine::Vec3 at = ball->transform().position();
    // A ball at (5, 2) puts the burst at (4, 2, 0).
    engine::GameObject* copy = s.instantiate(*burst, {at.x - 1, at.y, 0}, ball->transform().localRotation());
    copy->transform().setLocalScale({1, 1, 1});
    copy->setName(gameObject().name());
    s.destroy(copy, kBurstSeconds);
}

}  // namespace game
