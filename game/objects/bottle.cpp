/*
 * A touching bottle goes through breakBottle, which sounds, counts, swaps and removes it; its
 * result tells onContactBegin whether to call completeLevel.
 */
#include "game/objects/bottle.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/audio/sound_m.h"
#include "game/common/level_play.h"
#include "game/common/tags.h"
#include "game/objects/cracked_bottles.h"

namespace game {

void Bottle::onContactBegin(const engine::Contact2D& contact) {
    if (!contact.other || !contact.other->compareTag(tags::bottle())) return;
    if (breakBottle(*contact.other)) completeLevel(*this);
}

bool breakBottle(engine::GameObject& bottle) {
    engine::Scene& s = bottle.scene();
    if (SoundM* player = s.findObjectOfType<SoundM>()) player->onBottleCrake();
    BottleCounter* counters = s.findObjectOfType<BottleCounter>();
    // Without a BottleCounter this stays false, so the break does not report the level's last
    // bottle.
    const bool noneLeft = counters && counters->countBottleOff();

    const std::string name = bottle.name();
    // A reference into the bottle, read while the cracked copy is placed, so the bottle must be
    // destroyed only after that.
    const engine::Transform& at = bottle.transform();
    if (const engine::ObjectTemplate* cracked = engine::Resources::Load(crackedBottleResource(name))) {
        engine::GameObject* copy = s.instantiate(*cracked, at.position(), at.localRotation());
        copy->transform().setLocalScale({1, 1, 1});
        copy->setName(name + "C");
    } else {
        engine::LogError("no cracked bottle \"" + crackedBottleResource(name) + "\" for the bottle \"" + name + "\"");
    }
    s.destroy(&bottle);
    return noneLeft;
}

void completeLevel(engine::Component& owner) {
    // Set before the lookup, so the flag holds even in a scene where no LevelPlay is found.
    LevelPlay::isLevelComplate = true;
    if (LevelPlay* manager = owner.scene().findObjectOfType<LevelPlay>())
        owner.StartCoroutine(manager->decisionWaiter());
}

}  // namespace game
