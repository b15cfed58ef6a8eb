/*
 * Passes live bottles touching the border to the shared break helpers.
 */
#include "game/objects/border_breaker.h"

#include "engine/core/game_object.h"
#include "game/common/tags.h"
#include "game/objects/bottle.h"

namespace game {

void BorderBreaker::onContactBegin(const engine::Contact2D& contact) {
    engine::GameObject* other = contact.other;
    // A bottle already being destroyed may touch again; skipping it avoids counting it twice.
    if (!other || other->isBeingDestroyed()) return;
    if (!other->compareTag(tags::bottle()) && !other->compareTag(tags::ballBottle())) return;
    if (breakBottle(*other)) completeLevel(*this);
}

}  // namespace game
