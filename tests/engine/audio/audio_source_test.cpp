/*
 * Drives an AudioSource through a real Engine whose AudioDevice is opened silent, so playback is
 * checked by counting frames. The fixture adds the device, registers a half-second clip of zeros,
 * then loads an empty scene and makes a source holding that clip. The tests step the engine and
 * ask isPlaying().
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

using namespace engine;

namespace {

PcmBuffer silence(float seconds) {
    PcmBuffer pcm;
    // Seconds become whole frames before the channel count multiplies them, so the buffer never
    // ends partway through a frame.
    pcm.samples.assign(static_cast<size_t>(seconds * pcm.sampleRate) * pcm.channels, 0);
    return pcm;
}

struct AudioSourceTest : ::testing::Test {
    void SetUp() override {
        device = &engine.addSubsystem(std::make_unique<AudioDevice>());
        device->open(/*silent=*/true);
        clip = device->library().add("half", silence(0.5f));
        engine.scenes().add("s", [](Scene&) {});
        engine.loadSceneNow(0);
        source = engine.scene().createObject("src")->addComponent<AudioSource>();
        source->clip = clip;
    }
    Engine engine;
    AudioDevice* device = nullptr;
    AudioClip* clip = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, NullDevicePlaysForTheClipsLengthInGameTime) {
    EXPECT_FALSE(device->hasDevice());
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    engine.runFrames(29);
    EXPECT_TRUE(source->isPlaying());
    engine.runFrames(1);
    EXPECT_FALSE(source->isPlaying()) << "30 frames = 0.5 s";

    source->play();
    engine.time().timeScale = 0;
    engine.runFrames(100);
    EXPECT_TRUE(source->isPlaying()) << "paused game time";
    engine.time().timeScale = 1;
    source->stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, LoopingAndPlayOnAwake) {
    source->loop = true;
    source->play();
    engine.runFrames(300);
    EXPECT_TRUE(source->isPlaying());

    GameObject* o = engine.scene().createObject("auto");
    // Inactive while it is set up, so the clip and playOnAwake are both in place when activation
    // starts the source.
    o->setActive(false);
    auto* a = o->addComponent<AudioSource>();
    a->clip = clip;
    a->playOnAwake = true;
    o->setActive(true);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(device->library().get("missing"), nullptr);
}

}  // namespace
