// The sound device end to end: SDL's "disk" audio driver writes what the device is fed
// to a file, so the mixer's output through SDL is read back as samples.
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

struct AudioDeviceTest : ::testing::Test {
    void SetUp() override {
        output = std::filesystem::temp_directory_path() / ("velmora_audio_" + std::to_string(::getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);  // ms a buffer: the test need not wait in real time
    }
    void TearDown() override { std::filesystem::remove(output); }

    // What the device wrote, read once it is closed.
    std::vector<int16_t> written() const {
        std::ifstream in(output, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    // Polls until `done` (10 s at most; the disk driver asks for 1024 frames every 2 ms).
    template <class F>
    static bool waitFor(F done) {
        for (int i = 0; i < 5000 && !done(); ++i) SDL_Delay(2);
        return done();
    }

    std::filesystem::path output;
};

PcmBuffer ramp(size_t frames, int16_t from, int16_t step) {
    PcmBuffer pcm;
    for (size_t i = 0; i < frames; ++i) {
        auto v = static_cast<int16_t>(from + static_cast<int>(i) * step);
        pcm.samples.push_back(v);
        pcm.samples.push_back(static_cast<int16_t>(-v));
    }
    return pcm;
}

TEST_F(AudioDeviceTest, AClipReachesTheDeviceSampleForSampleOnce) {
    PcmBuffer clip = ramp(3000, 1, 3);  // longer than one device buffer
    {
        Engine engine;
        auto& device = engine.addSubsystem(std::make_unique<AudioDevice>());
        ASSERT_TRUE(device.open(/*silent=*/false)) << "the disk driver opens";
        AudioClip* c = device.library().add("ramp", clip);
        AudioDevice::VoiceId voice = device.play(*c, 1, false);
        ASSERT_NE(voice, AudioDevice::kNoVoice);
        EXPECT_TRUE(waitFor([&] { return !device.isPlaying(voice); })) << "a one-shot frees its voice at its end";
    }
    std::vector<int16_t> out = written();
    auto at = std::search(out.begin(), out.end(), clip.samples.begin(), clip.samples.end());
    ASSERT_NE(at, out.end()) << "the clip's samples, unchanged and in order, in " << out.size() << " written";
    EXPECT_EQ(std::search(at + 1, out.end(), clip.samples.begin(), clip.samples.end()), out.end()) << "played once";
    EXPECT_TRUE(std::all_of(out.begin(), at, [](int16_t s) { return s == 0; })) << "silence before it";
    EXPECT_TRUE(std::all_of(at + static_cast<long>(clip.samples.size()), out.end(), [](int16_t s) { return s == 0; }))
        << "silence after it";
}

// A clip of the library replaced by name stops what played it first (its samples are
// freed); a clip that is not the device's format or has no samples is not played.
TEST_F(AudioDeviceTest, ReplacedAndUnplayableClips) {
    AudioDevice device;
    ASSERT_TRUE(device.open(false));
    AudioClip* effect = device.library().add("effect", ramp(10, 7, 0));
    AudioDevice::VoiceId shot = device.play(*effect, 1, true);
    EXPECT_TRUE(device.isPlaying(shot));
    device.library().add("effect", ramp(10, 9, 0));
    EXPECT_FALSE(device.isPlaying(shot)) << "the replaced clip's voice is stopped before its samples go";
    EXPECT_EQ(device.play(*device.library().add("empty", PcmBuffer{}), 1, false), AudioDevice::kNoVoice);

    LogBook::setEcho(false);
    LogBook::clear();
    PcmBuffer mono = ramp(10, 1, 1);
    mono.channels = 1;
    EXPECT_EQ(device.play(*device.library().add("mono", mono), 1, false), AudioDevice::kNoVoice);
    LogBook::setEcho(true);
    bool named = false;
    for (const LogLine& l : LogBook::lines())
        named |= l.level == LogLine::Level::Error &&
                 l.text.find("audio clip mono: 1 channels at 44100 Hz") != std::string::npos;
    EXPECT_TRUE(named);
}

// The music's way: a looping source plays until it is stopped, at the volume it is set to
// while it plays.
TEST_F(AudioDeviceTest, TheLoopIsHeardAtItsVolumeUntilStopped) {
    {
        Engine engine;
        auto& device = engine.addSubsystem(std::make_unique<AudioDevice>());
        ASSERT_TRUE(device.open(false));
        engine.scenes().add("s", [](Scene&) {});
        engine.loadSceneNow(0);
        auto* music = engine.scene().createObject("music")->addComponent<AudioSource>();
        music->clip = device.library().add("loop", ramp(100, 1000, 0));
        music->loop = true;
        music->setVolume(0);
        music->play();
        music->setVolume(0.5f);
        uint64_t from = device.framesMixed();
        ASSERT_TRUE(waitFor([&] { return device.framesMixed() > from + 4 * 1024; }));
        music->stop();
        from = device.framesMixed();
        ASSERT_TRUE(waitFor([&] { return device.framesMixed() > from + 2 * 1024; }));
    }
    std::vector<int16_t> out = written();
    size_t heard = static_cast<size_t>(std::count(out.begin(), out.end(), int16_t{500}));
    EXPECT_GT(heard, 100u * 30) << "three buffers or more of the loop at half volume";
    EXPECT_EQ(heard, static_cast<size_t>(std::count(out.begin(), out.end(), int16_t{-500})));
    auto lastHeard = std::find_if(out.rbegin(), out.rend(), [](int16_t s) { return s != 0; });
    EXPECT_GT(lastHeard - out.rbegin(), 1000) << "silence once stopped";
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0 || s == 500 || s == -500; }));
}

TEST(AudioDeviceNull, SilentAsksNothingOfSdl) {
    AudioDevice device;
    EXPECT_FALSE(device.open(/*silent=*/true));
    EXPECT_FALSE(device.hasDevice());
    AudioClip* c = device.library().add("c", ramp(10, 1, 1));
    EXPECT_EQ(device.play(*c, 1, true), AudioDevice::kNoVoice);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

}  // namespace
