#pragma once
// The one sound-effect player of the run. Whoever wants an effect looks the player up
// in the scene at that moment (scene.findObjectOfType<SoundM>()) and calls one of the
// on... operations; nobody keeps a reference to it.
//
// Every effect obeys the "Sound" switch, read anew at each effect (1 = on, anything
// else = off). An effect never interrupts another: while the effect source is busy,
// the new one plays at once on an idle overflow voice, one of kOverflowVoices audio
// sources the player makes with itself (so an effect in play makes no object and
// allocates nothing). A voice is busy for its clip's length in game time (so a pause
// holds it, like the clip itself). With every voice busy, the voice whose turn it is
// (they are taken in turn) gives up its clip for the new one.
//
// The first player created in a run survives every scene load; a copy a later scene
// brings along removes itself in its creation hook. Its creation also sets the
// first-run defaults: sound and music on for a new install, left alone afterwards.
#include <array>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

namespace game {

class SoundM : public engine::Component {
public:
    engine::AudioSource* aSource = nullptr;
    static inline engine::Handle<SoundM> SoundM_;

    // The effect clips, set by the scene (createSoundM takes them from the library).
    engine::AudioClip* buttonClip = nullptr;
    engine::AudioClip* LevelfailClip = nullptr;
    engine::AudioClip* BuyShop = nullptr;
    engine::AudioClip* LevelClear = nullptr;
    engine::AudioClip* OutofBottle = nullptr;
    engine::AudioClip* BallShoot = nullptr;
    engine::AudioClip* SlingShoot = nullptr;
    engine::AudioClip* BalloonBlast = nullptr;
    engine::AudioClip* BallHit = nullptr;
    engine::AudioClip* BottleHit = nullptr;
    engine::AudioClip* BottleCrake = nullptr;
    engine::AudioClip* LevelLock = nullptr;
    engine::AudioClip* Rate1 = nullptr;
    engine::AudioClip* Rate2 = nullptr;
    engine::AudioClip* Rate3 = nullptr;
    engine::AudioClip* Error = nullptr;
    engine::AudioClip* Getcoin = nullptr;
    engine::AudioClip* Explosion = nullptr;

    // The ball looks: entry i is the look of ball number i (entry 0 too, so a stored
    // "Ballno" of 0 still shows a ball).
    std::vector<engine::SpritePtr> imgball;

    // Effects that play at once over the effect source.
    static constexpr size_t kOverflowVoices = 16;
    // Overflow voices playing now.
    int overflowPlaying() const;
    const std::array<engine::AudioSource*, kOverflowVoices>& overflowVoices() const { return overflow_; }

    void awake() override;
    void start() override;

    void onButtonTap();
    void onLevelfail();
    void onButtonBuy();
    void onLevelClear();
    void onOutofBottle();
    void onBallShoot();
    void onSlingShoot();
    void onBalloonBlast();
    void onBallHit(float vol);  // vol used as given (the ball passes speed / 10)
    void onBottleHit();
    void onBottleCrake();
    void onLevelLock();
    void onRate1();
    void onRate2();
    void onRate3();
    void onError();
    void onGetcoin();
    void onExplotion();

private:
    void play(engine::AudioClip* clip, float volume);

    std::array<engine::AudioSource*, kOverflowVoices> overflow_{};
    size_t nextStolen_ = 0;
};

// The clip of the library each effect plays ("tap" for buttonClip, ...).
struct SoundMClip {
    engine::AudioClip* SoundM::*field;
    const char* clipName;
};
const std::vector<SoundMClip>& soundMClips();

// The "SoundM" object every scene carries: the player with its clips from the running
// engine's audio library and the ball looks from the sprite library ("ball/0" ..).
// Missing clips or sprites leave those effects or looks empty.
engine::GameObject* createSoundM(engine::Scene& scene);

}  // namespace game
