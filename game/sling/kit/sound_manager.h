#pragma once
// The slingshot kit's sound holder: a few audio sources of its own, played directly
// by the kit (the menu buttons and an enemy's death), apart from the game's
// sound-effect player and its sound switch.
#include "engine/audio/audio_source.h"
#include "game/common/singleton.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class SoundManager : public Singleton<SoundManager> {
public:
    engine::AudioSource* button = nullptr;
    engine::AudioSource* rubber = nullptr;
    engine::AudioSource* kill = nullptr;
    engine::AudioSource* stoneImpact = nullptr;
    engine::AudioSource* throwSkull = nullptr;
    engine::AudioSource* win = nullptr;
    engine::AudioSource* gameOver = nullptr;
    engine::AudioSource* explosion = nullptr;
};

// Plays a source of the holder when it has one.
void playKitSound(engine::AudioSource* source);

// The "SoundManager" object: one audio source per field, each with the game's clip that
// fits it from the running engine's audio library (none where the library lacks it).
engine::GameObject* createSoundManager(engine::Scene& scene);

}  // namespace game
