#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/audio/sound_m.h"
#include "game/common/level_play.h"
#include "game/common/tags.h"
#include "game/objects/bottle.h"
#include "game/sling/skull.h"

namespace game {

// The ball touching anything while its collider is solid (from the frame its local y
// reaches 0 after a launch until the next reset). The tag tests follow one another; an
// object has one tag, so at most one of them acts.
void Skull::onContactBegin(const engine::Contact2D& contact) {
    if (followParti) followParti->setActive(false);
    if (SoundM* player = scene().findObjectOfType<SoundM>())
        player->onBallHit(rigid2D ? rigid2D->speed() / 10 : 0.f);

    engine::GameObject* other = contact.other;
    if (!other) return;
    // The border: straight back to the slingshot (the reset may refuse; the bands are
    // reset either way).
    if (other->compareTag(tags::outOfMap())) {
        ResetPosition();
        ResetLineRenderer();
    }
    // Bottles on breakers break by themselves; the ball only counts its hits on them.
    if (other->compareTag(tags::bottle())) ++LevelPlay::ballhit;
    if (other->compareTag(tags::ballBottle()) && breakBottle(*other)) {
        engine::Log("Level is Complate");
        completeLevel(*this);
    }
}

}  // namespace game
