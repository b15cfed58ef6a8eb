/*
 * Plays the game's sound effects from one object that is kept across scenes. createSoundM builds
 * it and fills its clip fields from a table, awake prepares the settings and the audio source, and
 * start publishes the object as SoundM_. The handlers pass a clip and a volume to play, which
 * reads the sound setting on every call, so switching it affects the next effect and not one
 * already sounding.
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
        // A missing setting and a stored 0 read alike, so both become 1. This is done only while
        // the first-run marker is empty; afterwards a 0 is left as it is.
        if (Prefs::GetInt(keys::kSound, 0) == 0) Prefs::SetInt(keys::kSound, 1);
        if (Prefs::GetInt(keys::kMusic, 0) == 0) Prefs::SetInt(keys::kMusic, 1);
    }

    // A source assigned beforehand is kept with its own settings.
    if (!aSource) {
        aSource = gameObject().addComponent<engine::AudioSource>();
        aSource->loop = false;
        aSource->playOnAwake = false;
        aSource->setVolume(1.0f);
    }
}

// awake tests SoundM_ to find an earlier copy, so the first copy must not be published before that
// test.
void SoundM::start() { SoundM_ = this; }

// Any setting other than 1, a missing one included, means silence, and so does a missing clip or
// source. An idle aSource is reused; it holds one clip at a time, so an overlapping effect goes to
// a temporary source.
void SoundM::play(engine::AudioClip* clip, float volume) {
    if (Prefs::GetInt(keys::kSound, 0) != 1) return;
    if (!clip || !aSource) return;
    if (!aSource->isPlaying()) {
        aSource->clip = clip;
        // Set for each effect because the source keeps the last one's volume: after a level fail
        // at 0.8, a tap has to go back to 1.0.
        aSource->setVolume(volume);
        aSource->play();
        return;
    }
    // Busy: this effect gets a source of its own, gone when its clip has played.
    engine::GameObject* overflow = scene().createObject("overflow source");
    // Takes up the child room that createSoundM reserves.
    overflow->transform().setParent(&gameObject(), /*keepWorld=*/true);
    auto* source = overflow->addComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = false;
    source->setVolume(volume);
    source->clip = clip;
    source->play();
    // The delay is the clip's full length, so the object outlasts its sound: 0.75 for the
    // synthesised "buy".
    scene().destroy(overflow, clip->length());
}

void SoundM::onButtonTap() { play(buttonClip, 1.0f); }
void SoundM::onLevelfail() { play(LevelfailClip, 0.8f); }
void SoundM::onButtonBuy() { play(BuyShop, 1.0f); }
void SoundM::onLevelClear() { play(LevelClear, 1.0f); }
void SoundM::onOutofBottle() { play(OutofBottle, 1.0f); }
void SoundM::onBallShoot() { play(BallShoot, 1.0f); }
void SoundM::onSlingShoot() { play(SlingShoot, 1.0f); }
void SoundM::onBalloonBlast() { play(BalloonBlast, 0.8f); }
// The one handler whose volume comes from the caller; it is passed on without a clamp.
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

// Pairs each clip field with its clip name, so createSoundM can fill them in one loop through
// member pointers. A new effect needs a row here, or that loop passes its field by.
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
    // Room for the overflow sources of effects played over each other.
    object->transform().reserveChildren(SoundM::kOverflowRoom);
    auto* player = object->addComponent<SoundM>();
    // Without a current library the loop is skipped and no clips are assigned here.
    if (engine::AudioLibrary* library = engine::AudioLibrary::current())
        for (const SoundMClip& c : soundMClips()) player->*c.field = library->get(c.clipName);
    // Pushed in look order, so the list follows the numbering that ballArtName takes.
    for (int look = 0; look < kBallLooks; ++look) player->imgball.push_back(engine::SpriteLibrary::get(ballArtName(look)));
    return object;
}

}  // namespace game
