/*
 * Builds the kit's sound holder from a table that pairs each source field with a clip name, and
 * plays its sources.
 */
#include "game/sling/kit/sound_manager.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

void playKitSound(engine::AudioSource* source) {
    if (source) source->play();
}

engine::GameObject* createSoundManager(engine::Scene& scene) {
    // Each row gets its own source, so kill and stoneImpact stay separate although both use
    // "thud".
    static const std::pair<engine::AudioSource* SoundManager::*, const char*> kSources[] = {
        {&SoundManager::button, "tap"},          {&SoundManager::rubber, "rubber_stretch"},
        {&SoundManager::kill, "thud"},           {&SoundManager::stoneImpact, "thud"},
        {&SoundManager::throwSkull, "whoosh"},   {&SoundManager::win, "level_clear"},
        {&SoundManager::gameOver, "level_fail"}, {&SoundManager::explosion, "explosion"},
    };
    engine::GameObject* o = scene.createObject("SoundManager");
    auto* holder = o->addComponent<SoundManager>();
    engine::AudioLibrary* library = engine::AudioLibrary::current();
    for (const auto& [field, clip] : kSources) {
        auto* source = o->addComponent<engine::AudioSource>();
        if (library) source->clip = library->get(clip);
        // The field is set with or without a library; a missing library only leaves the source
        // without a clip from here.
        holder->*field = source;
    }
    return o;
}

}  // namespace game
