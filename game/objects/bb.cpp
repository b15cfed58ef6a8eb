/*
 * Plays the bottle-hit sound through the scene's SoundM when contact with a tagged bottle ends;
 * without a SoundM nothing sounds.
 */
#include "game/objects/bb.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/audio/sound_m.h"
#include "game/common/tags.h"

namespace game {

void BB::onContactEnd(const engine::Contact2D& contact) {
    if (!contact.other || !contact.other->compareTag(tags::bottle())) return;
    if (SoundM* player = scene().findObjectOfType<SoundM>()) player->onBottleHit();
}

}  // namespace game
