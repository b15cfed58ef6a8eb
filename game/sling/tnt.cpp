/*
 * Answers the ball's touch with a sound and, through the controller found in start(), two effects,
 * then removes the crate.
 */
#include "game/sling/tnt.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/audio/sound_m.h"
#include "game/common/tags.h"
#include "game/sling/game_controller.h"
#include "game/sling/kit/sound_manager.h"

namespace game {

void TNT::start() {
    gameController = GameController::Instance();
    soundManager = SoundManager::Instance();
}

void TNT::onContactBegin(const engine::Contact2D& contact) {
    if (!contact.other || !contact.other->compareTag(tags::ball())) return;
    engine::Scene& s = scene();
    if (SoundM* player = s.findObjectOfType<SoundM>()) player->onExplotion();
    const engine::Vec3 at = transform().position();
    // Without a controller both effects are left out, but the sound has been started and the crate
    // still goes.
    if (GameController* counters = gameController.get()) {
        counters->CreateExplosion(at);
        counters->CreateExplosionEffect(at);
    }
    s.destroy(&gameObject());
}

}  // namespace game
