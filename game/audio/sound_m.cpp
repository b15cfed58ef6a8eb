/*
 * Plays one-shot sound effects through a main audio source backed by a fixed set of spare voices.
 * The scene builder adds the player to an object, then fills its clip fields from the library by
 * walking a table of member pointers. Each effect method passes its clip and a volume to play(),
 * which checks the sound preference and picks a source. awake() has to run first, since it creates
 * the sources and the preferences that play() reads.
 */
#include "game/audio/sound_m.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "game/art/game_art.h"
#include "game/common/pref_keys.h"

namespace game {

using engine::Prefs;

void SoundM::awake() {
    // A copy brought by a later scene goes at the end of the frame. The rest still runs
    // on it: the first-run defaults are written once whichever copy runs, and the copy's
    // own audio source goes with it.
    if (SoundM_) scene().destroy(&gameObject());
    scene().dontDestroyOnLoad(&gameObject());

    if (Prefs::GetString(keys::kFirstRun, "").empty()) {
        Prefs::SetString(keys::kFirstRun, keys::kFirstRunMarker);
        // A missing value and a stored 0 both read as 0 here, so either becomes 1 on the first
        // run, while other values are kept.
        if (Prefs::GetInt(keys::kSound, 0) == 0) Prefs::SetInt(keys::kSound, 1);
        if (Prefs::GetInt(keys::kMusic, 0) == 0) Prefs::SetInt(keys::kMusic, 1);
    }

    // A source assigned before this hook runs is kept, with its own settings.
    if (!aSource) {
        aSource = gameObject().addComponent<engine::AudioSource>();
        aSource->loop = false;
        aSource->playOnAwake = false;
        aSource->setVolume(1.0f);
    }
    // The overflow voices: made with the player, taken in turn while they play.
    if (!overflow_[0])
        for (engine::AudioSource*& voice : overflow_) {
            voice = gameObject().addComponent<engine::AudioSource>();
            voice->loop = false;
            voice->playOnAwake = false;
        }
}

// Set here rather than in awake(), which tests this handle to detect an earlier player; set before
// that test, the first player would destroy itself.
void SoundM::start() { SoundM_ = this; }

void SoundM::play(engine::AudioClip* clip, float volume) {
    if (Prefs::GetInt(keys::kSound, 0) != 1) return;
    // A clip field left null makes its effect silent instead of failing.
    if (!clip || !aSource) return;
    if (!aSource->isPlaying()) {
        aSource->clip = clip;
        aSource->setVolume(volume);
        aSource->play();
        return;
    }
    // Busy: this effect plays on the first idle overflow voice; with every voice busy,
    // on the one whose turn it is (they are taken in turn, so the longest playing goes).
    engine::AudioSource* voice = nullptr;
    for (engine::AudioSource* v : overflow_)
        if (v && !v->isPlaying()) {
            voice = v;
            break;
        }
    if (!voice) {
        voice = overflow_[nextStolen_];
        // The turn advances only on a takeover, not when an idle voice is found. With 16 voices,
        // slot 15 is followed by (15 + 1) % 16 = 0.
        nextStolen_ = (nextStolen_ + 1) % kOverflowVoices;
    }
    // Slots are null until awake() fills them.
    if (!voice) return;
    // A voice taken over may still be playing its old clip, so it is stopped before the clip is
    // swapped.
    voice->stop();
    voice->clip = clip;
    voice->setVolume(volume);
    voice->play();
}

int SoundM::overflowPlaying() const {
    int n = 0;
    // Each playing voice adds 1 and a null slot adds 0. The main source is not counted, so 17
    // effects at once give 16.
    for (const engine::AudioSource* v : overflow_) n += v && v->isPlaying();
    return n;
}

void SoundM::onButtonTap() { play(buttonClip, 1.0f); }
void SoundM::onLevelfail() { play(LevelfailClip, 0.8f); }
void SoundM::onButtonBuy() { play(BuyShop, 1.0f); }
void SoundM::onLevelClear() { play(LevelClear, 1.0f); }
void SoundM::onOutofBottle() { play(OutofBottle, 1.0f); }
void SoundM::onBallShoot() { play(BallShoot, 1.0f); }
void SoundM::onSlingShoot() { play(SlingShoot, 1.0f); }
void SoundM::onBalloonBlast() { play(BalloonBlast, 0.8f); }
void SoundM::onBallHit(float vol) { play(BallHit, vol); }
void SoundM::onBottleHit() { play(BottleHit, 1.0f); }
void SoundM::onBottleCrake() { play(BottleCrake, 0.7f); }
void SoundM::onLevelLock() { play(LevelLock, 1.0f); }
void SoundM::onRate1() { play(Rate1, 1.0f); }
void SoundM::onRate2() { play(Rate2, 1.0f); }
void SoundM::onRate3() { play(Rate3, 1.0f); }
void SoundM::onError() { play(Error, 1.0f); }
void SoundM::onGetcoin() { play(Getcoin, 1.0f); }
void SoundM::onExplotion() { play(Explosion, 0.9f); }

// Built on the first call and shared afterwards. An effect without a row here gets no clip from
// createSoundM().
const std::vector<SoundMClip>& soundMClips() {
    static const std::vector<SoundMClip> table = {
        {&SoundM::buttonClip, "tap"},          {&SoundM::LevelfailClip, "level_fail"},
        {&SoundM::BuyShop, "buy"},             {&SoundM::LevelClear, "level_clear"},
        {&SoundM::OutofBottle, "out_of_balls"}, {&SoundM::BallShoot, "whoosh"},
        {&SoundM::SlingShoot, "rubber_stretch"}, {&SoundM::BalloonBlast, "balloon_pop"},
        {&SoundM::BallHit, "thud"},            {&SoundM::BottleHit, "bottle_clink"},
        {&SoundM::BottleCrake, "glass_crack"}, {&SoundM::LevelLock, "lock"},
        {&SoundM::Rate1, "star1"},             {&SoundM::Rate2, "star2"},
        {&SoundM::Rate3, "star3"},             {&SoundM::Error, "error"},
        {&SoundM::Getcoin, "coin"},            {&SoundM::Explosion, "explosion"},
    };
    return table;
}

engine::GameObject* createSoundM(engine::Scene& scene) {
    engine::GameObject* object = scene.createObject("SoundM");
    auto* player = object->addComponent<SoundM>();
    if (engine::AudioLibrary* library = engine::AudioLibrary::current())
        for (const SoundMClip& c : soundMClips()) player->*c.field = library->get(c.clipName);
    // One entry is pushed per look, in order and without skipping, which keeps the index equal to
    // the ball number.
    for (int look = 0; look < kBallLooks; ++look) player->imgball.push_back(engine::SpriteLibrary::get(ballArtName(look)));
    return object;
}

}  // namespace game
