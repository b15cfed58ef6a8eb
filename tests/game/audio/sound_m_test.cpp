/*
 * Drives the game's sound-effect player in an engine with a silent audio device and reads the
 * result from clip names, volumes and playing flags. The fixture loads equal silent clips and
 * registers two scenes that each create a player; a typical test stores the sound switch if it
 * needs one, calls start(), triggers effects and steps frames. At 60 frames to the second, a
 * clip's end falls on a known frame. An effect goes to the player's main source while that is
 * free, and to an overflow voice while it is busy.
 */
#include "game/audio/sound_m.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"

namespace game {
namespace {

using engine::Prefs;

engine::PcmBuffer silence(float seconds) {
    engine::PcmBuffer pcm;
    pcm.samples.assign(static_cast<size_t>(seconds * pcm.sampleRate) * pcm.channels, 0);
    return pcm;
}

class SoundMTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalValue::resetForTests();
        engine::LogBook::setEcho(false);
        engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        auto& device = engine_.addSubsystem(std::make_unique<engine::AudioDevice>());
        device.open(/*silent=*/true);
        // Every effect clip lasts 0.5 s: 30 frames.
        for (const SoundMClip& c : soundMClips()) device.library().add(c.clipName, silence(0.5f));
        // The order of adding gives the scene index: first is 0, which start() loads, and second
        // is 1.
        engine_.scenes().add("first", [](engine::Scene& s) { createSoundM(s); });
        engine_.scenes().add("second", [](engine::Scene& s) { createSoundM(s); });
    }
    void TearDown() override { engine::LogBook::setEcho(true); }

    // The switches as a returning player has them.
    void returningPlayer(int sound) {
        // With the marker missing, making the player counts as a first run and turns a stored 0
        // into 1, so the marker is stored along with the switch. Call this before start().
        Prefs::SetString(keys::kFirstRun, keys::kFirstRunMarker);
        Prefs::SetInt(keys::kSound, sound);
    }
    SoundM* start() {
        engine_.loadSceneNow(0);
        engine_.runFrames(1);
        return engine_.scene().findObjectOfType<SoundM>();
    }
    // Gives -1 without a player, so a missing player cannot pass for one with 0 busy voices.
    int overflowSources() {
        SoundM* player = engine_.scene().findObjectOfType<SoundM>();
        return player ? player->overflowPlaying() : -1;
    }

    using GameObject = engine::GameObject;
    engine::Engine engine_;
};

// The marker decides whether the switches are touched: with it, stored zeros stay 0; without it,
// an absent value or a 0 becomes 1, while a 5 stays 5.
TEST_F(SoundMTest, FirstRunTurnsSoundAndMusicOnOnce) {
    struct Case {
        std::string name;
        std::string adss;
        int sound, music;  // stored before the player is made; -1 = absent
        int soundAfter, musicAfter;
    };
    const std::vector<Case> cases = {
        {"fresh install", "", -1, -1, 1, 1},
        {"switched off by the player earlier", keys::kFirstRunMarker, 0, 0, 0, 0},
        {"marker missing, switches off", "", 0, 0, 1, 1},
        {"marker missing, odd stored value kept", "", 5, 1, 5, 1},
    };
    for (const Case& c : cases) {
        // A new engine and prefs service for each case: the third needs the marker absent although
        // the second has just stored it.
        engine::Engine e;
        e.addSubsystem(std::make_unique<engine::PrefsService>());
        e.scenes().add("s", [](engine::Scene& s) { createSoundM(s); });
        if (!c.adss.empty()) Prefs::SetString(keys::kFirstRun, c.adss);
        if (c.sound >= 0) Prefs::SetInt(keys::kSound, c.sound);
        if (c.music >= 0) Prefs::SetInt(keys::kMusic, c.music);
        e.loadSceneNow(0);
        EXPECT_EQ(Prefs::GetString(keys::kFirstRun), keys::kFirstRunMarker) << c.name;
        EXPECT_EQ(Prefs::GetInt(keys::kSound, -1), c.soundAfter) << c.name;
        EXPECT_EQ(Prefs::GetInt(keys::kMusic, -1), c.musicAfter) << c.name;
    }
}

TEST_F(SoundMTest, EffectSourceIsMadeQuietAndReady) {
    SoundM* player = start();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->aSource, nullptr);
    EXPECT_EQ(player->aSource, player->gameObject().getComponent<engine::AudioSource>());
    EXPECT_FALSE(player->aSource->loop);
    EXPECT_FALSE(player->aSource->playOnAwake);
    EXPECT_FLOAT_EQ(player->aSource->volume(), 1.0f);
    EXPECT_FALSE(player->aSource->isPlaying());
    EXPECT_EQ(SoundM::SoundM_.get(), player);
}

// No switch is stored here; the first-run default of 1 lets the effects sound. Each clip plays out
// before the next effect, so the main source is free every time and no overflow voice is taken.
TEST_F(SoundMTest, EveryEffectPlaysItsClipAtItsVolume) {
    struct Case {
        const char* op;
        void (SoundM::*play)();
        const char* clip;
        float volume;
    };
    const std::vector<Case> cases = {
        {"onButtonTap", &SoundM::onButtonTap, "tap", 1.0f},
        {"onLevelfail", &SoundM::onLevelfail, "level_fail", 0.8f},
        {"onButtonBuy", &SoundM::onButtonBuy, "buy", 1.0f},
        {"onLevelClear", &SoundM::onLevelClear, "level_clear", 1.0f},
        {"onOutofBottle", &SoundM::onOutofBottle, "out_of_balls", 1.0f},
        {"onBallShoot", &SoundM::onBallShoot, "whoosh", 1.0f},
        {"onSlingShoot", &SoundM::onSlingShoot, "rubber_stretch", 1.0f},
        {"onBalloonBlast", &SoundM::onBalloonBlast, "balloon_pop", 0.8f},
        {"onBottleHit", &SoundM::onBottleHit, "bottle_clink", 1.0f},
        {"onBottleCrake", &SoundM::onBottleCrake, "glass_crack", 0.7f},
        {"onLevelLock", &SoundM::onLevelLock, "lock", 1.0f},
        {"onRate1", &SoundM::onRate1, "star1", 1.0f},
        {"onRate2", &SoundM::onRate2, "star2", 1.0f},
        {"onRate3", &SoundM::onRate3, "star3", 1.0f},
        {"onError", &SoundM::onError, "error", 1.0f},
        {"onGetcoin", &SoundM::onGetcoin, "coin", 1.0f},
        {"onExplotion", &SoundM::onExplotion, "explosion", 0.9f},
    };
    SoundM* player = start();
    ASSERT_NE(player, nullptr);
    for (const Case& c : cases) {
        (player->*c.play)();
        ASSERT_NE(player->aSource->clip, nullptr) << c.op;
        EXPECT_EQ(player->aSource->clip->name(), c.clip) << c.op;
        EXPECT_FLOAT_EQ(player->aSource->volume(), c.volume) << c.op;
        EXPECT_TRUE(player->aSource->isPlaying()) << c.op;
        engine_.runFrames(30);  // the clip has played out
        EXPECT_FALSE(player->aSource->isPlaying()) << c.op;
    }
    EXPECT_EQ(overflowSources(), 0);
}

TEST_F(SoundMTest, BallHitVolumeIsUsedUnchanged) {
    SoundM* player = start();
    // 1.7 must come through without being cut to 1, and 0.0 without being replaced by a default.
    for (float vol : {0.25f, 0.0f, 1.7f}) {
        player->onBallHit(vol);
        EXPECT_EQ(player->aSource->clip->name(), "thud");
        EXPECT_FLOAT_EQ(player->aSource->volume(), vol);
        // Lets the clip run out; otherwise the next thud would go to an overflow voice and aSource
        // would still show the previous volume.
        engine_.runFrames(30);
    }
}

TEST_F(SoundMTest, SilentUnlessTheSoundSwitchIsExactlyOne) {
    for (int sound : {0, 2, -1}) {
        returningPlayer(sound);
        SoundM* player = start();
        player->onButtonTap();
        player->onBottleCrake();  // would need an overflow voice if anything played
        EXPECT_FALSE(player->aSource->isPlaying()) << "Sound = " << sound;
        // A null clip shows that no effect reached the source at all; isPlaying alone could not
        // tell that from a clip that was set and has stopped.
        EXPECT_EQ(player->aSource->clip, nullptr) << "Sound = " << sound;
        EXPECT_EQ(overflowSources(), 0) << "Sound = " << sound;
    }
}

// The switch changes on a live player with no scene load between, so a value read once when the
// player was made would fail here.
TEST_F(SoundMTest, SwitchIsReadAtEveryEffect) {
    returningPlayer(1);
    SoundM* player = start();
    Prefs::SetInt(keys::kSound, 0);
    player->onButtonTap();
    EXPECT_FALSE(player->aSource->isPlaying());
    Prefs::SetInt(keys::kSound, 1);
    player->onButtonTap();
    EXPECT_TRUE(player->aSource->isPlaying());
}

// Counted in frames from the tap, the tap plays from 0 to 30 and the other two effects from 10 to
// 40. The 29 frames below lead to 39, with the tap over and both overflow voices still playing;
// one more frees them together.
TEST_F(SoundMTest, BusySourceSendsTheNextEffectToAnOverflowVoiceFreedAfterItsClip) {
    SoundM* player = start();
    const size_t objects = engine_.scene().objects().size();
    player->onButtonTap();
    engine_.runFrames(10);
    player->onBottleCrake();

    ASSERT_EQ(overflowSources(), 1);
    const engine::AudioSource* source = player->overflowVoices()[0];
    EXPECT_EQ(source->clip->name(), "glass_crack");
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop);
    EXPECT_EQ(player->aSource->clip->name(), "tap") << "the first effect goes on";
    EXPECT_TRUE(player->aSource->isPlaying());

    // A third while both play gets a voice of its own.
    player->onRate1();
    EXPECT_EQ(overflowSources(), 2);
    EXPECT_EQ(player->overflowVoices()[1]->clip->name(), "star1");
    EXPECT_EQ(engine_.scene().objects().size(), objects) << "an effect makes no object";

    engine_.runFrames(29);
    EXPECT_EQ(overflowSources(), 2) << "0.5 s clip, 29 frames in";
    engine_.runFrames(1);
    EXPECT_EQ(overflowSources(), 0) << "free with the end of its clip";
}

// No frame is run, so no clip ends and the voices stay full. The two extra effects replace voices
// 0 and 1 and leave voice 2 with star1; these indexes need kOverflowVoices to be at least 3.
TEST_F(SoundMTest, WithEveryVoiceBusyTheNextEffectTakesTheVoicesInTurn) {
    SoundM* player = start();
    player->onButtonTap();  // the effect source
    for (size_t i = 0; i < SoundM::kOverflowVoices; ++i) player->onRate1();
    ASSERT_EQ(overflowSources(), int(SoundM::kOverflowVoices));
    player->onBottleCrake();
    player->onError();
    EXPECT_EQ(player->overflowVoices()[0]->clip->name(), "glass_crack");
    EXPECT_EQ(player->overflowVoices()[1]->clip->name(), "error");
    EXPECT_EQ(player->overflowVoices()[2]->clip->name(), "star1");
    EXPECT_EQ(overflowSources(), int(SoundM::kOverflowVoices)) << "still every voice playing";
}

TEST_F(SoundMTest, FirstPlayerSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    SoundM* first = start();
    first->onButtonTap();
    engine_.loadScene(1);
    engine_.runFrames(1);  // the switch happens at the end of this frame, with the copy made
    EXPECT_EQ(engine_.activeSceneName(), "second");
    auto players = engine_.scene().findObjectsOfType<SoundM>();
    ASSERT_EQ(players.size(), 1u) << "the copy is already on its way out";
    EXPECT_EQ(players[0], first);
    engine_.runFrames(1);
    int objects = 0;
    // Goes over the scene's whole object list one frame after the lookup by type, so an object
    // left behind by the copy would make this 2.
    for (const auto& o : engine_.scene().objects()) objects += o->name() == "SoundM";
    EXPECT_EQ(objects, 1);
    EXPECT_EQ(SoundM::SoundM_.get(), first);
    EXPECT_TRUE(first->aSource->isPlaying()) << "the tap started before the load plays on";
}

TEST_F(SoundMTest, BallLooksFromTheSpriteLibraryIndexedByBallNumber) {
    for (int look = 0; look < 10; ++look) {
        engine::Image px;
        px.w = px.h = 1;
        px.rgba = {255, 255, 255, 255};
        engine::SpriteLibrary::add("ball/" + std::to_string(look), px);
    }
    SoundM* player = start();
    ASSERT_EQ(player->imgball.size(), 10u);
    for (int look = 0; look < 10; ++look)
        EXPECT_EQ(player->imgball[look], engine::SpriteLibrary::get("ball/" + std::to_string(look))) << look;
    // Two null pointers would compare equal in the loop above, so one entry is also checked to be
    // a real sprite.
    EXPECT_NE(player->imgball[0], nullptr) << "a stored Ballno of 0 still shows a ball";
    // The sprite library is reached through static calls, not through engine_, so the test takes
    // its own entries out again.
    for (int look = 0; look < 10; ++look) engine::SpriteLibrary::remove("ball/" + std::to_string(look));
}

}  // namespace
}  // namespace game
