/*
 * Measures the synthesised clips as numbers, since a test cannot listen: length, peak, loudness,
 * silence at the ends, the join of the music loop and the rise of the star sounds. The clips are
 * made once for the suite and shared, and the helpers at the top turn a buffer into the figures
 * that are compared. The table kClips gives the expected names, their order and the allowed
 * lengths, and most tests walk through it.
 */
#include "game/audio/clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

// The largest positive 16-bit sample; the level limits below are fractions of it.
constexpr int kFullScale = 32767;

struct Expected {
    std::string name;
    float minSeconds, maxSeconds;
};

// What each clip is for decides how long it may run: UI ticks and impacts stay short
// so they never smear, jingles are phrases, the music is a loop of a few bars.
const std::vector<Expected> kClips = {
    {"tap", 0.05f, 0.1f},          {"buy", 0.5f, 0.9f},           {"error", 0.25f, 0.45f},
    {"coin", 0.3f, 0.6f},          {"glass_crack", 0.6f, 1.0f},   {"bottle_clink", 0.1f, 0.3f},
    {"balloon_pop", 0.15f, 0.4f},  {"rubber_stretch", 0.3f, 0.6f}, {"whoosh", 0.25f, 0.5f},
    {"thud", 0.1f, 0.3f},          {"star1", 0.5f, 1.0f},         {"star2", 0.5f, 1.0f},
    {"star3", 0.5f, 1.2f},         {"level_clear", 1.3f, 1.5f},   {"level_fail", 1.0f, 1.4f},
    {"out_of_balls", 0.25f, 0.5f}, {"lock", 0.1f, 0.25f},         {"explosion", 1.0f, 1.5f},
    {"music", 8.0f, 16.0f},
};

// The peak is taken over both channels together. Samples are widened to int because -32768 has no
// positive counterpart in 16 bits.
int peakOf(const PcmBuffer& pcm) {
    int peak = 0;
    for (int16_t v : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

// Root mean square, a measure of loudness over the whole clip where the peak sees only one sample.
// The divisor is at least 1, so an empty buffer gives 0 and not a division by zero.
double rmsOf(const PcmBuffer& pcm) {
    double sum = 0.0;
    for (int16_t v : pcm.samples) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, pcm.samples.size())));
}

// One channel of an interleaved buffer.
std::vector<int> channel(const PcmBuffer& pcm, int c) {
    std::vector<int> out;
    // Channels alternate in the buffer, so for stereo channel 1 is found at indices 1, 3, 5 and so
    // on.
    for (size_t i = static_cast<size_t>(c); i < pcm.samples.size(); i += static_cast<size_t>(pcm.channels)) {
        out.push_back(pcm.samples[i]);
    }
    return out;
}

// Counts sign changes between two times in seconds, a rough measure of pitch: a 440 Hz sine
// crosses zero 880 times a second, so about 264 times in 0.3 s. Zero counts as positive. It needs
// a single channel, as neighbours in an interleaved buffer belong to different ones.
int zeroCrossings(const std::vector<int>& s, double from, double to) {
    int crossings = 0;
    const auto first = static_cast<size_t>(from * engine::kSynthRate);
    const auto last = std::min(s.size(), static_cast<size_t>(to * engine::kSynthRate));
    for (size_t i = first + 1; i < last; ++i) {
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    }
    return crossings;
}

class Clips : public ::testing::Test {
protected:
    // Synthesis runs once for the suite, so the tests must treat the clips as read-only; clip()
    // hands them out as const.
    static void SetUpTestSuite() { clips_ = new std::map<std::string, PcmBuffer, std::less<>>(makeAllClips()); }
    static void TearDownTestSuite() {
        delete clips_;
        clips_ = nullptr;
    }
    static const PcmBuffer& clip(const std::string& name) { return clips_->at(name); }

    static std::map<std::string, PcmBuffer, std::less<>>* clips_;
};

std::map<std::string, PcmBuffer, std::less<>>* Clips::clips_ = nullptr;

TEST_F(Clips, EveryNameIsThereInOrderAndNothingElse) {
    std::vector<std::string> expected;
    for (const Expected& e : kClips) expected.push_back(e.name);
    // Copied into vectors so that the order is compared too, not only the set of names.
    std::vector<std::string> names(clipNames().begin(), clipNames().end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(clipNames().back(), kMusicClip);
    for (const Expected& e : kClips) {
        EXPECT_TRUE(isClipName(e.name)) << e.name;
        EXPECT_EQ(clips_->count(e.name), 1u) << e.name;
    }
    EXPECT_EQ(clips_->size(), kClips.size());
}

TEST_F(Clips, LengthFormatAndLevel) {
    for (const Expected& e : kClips) {
        const PcmBuffer& pcm = clip(e.name);
        EXPECT_EQ(pcm.sampleRate, 44100) << e.name;
        EXPECT_EQ(pcm.channels, 2) << e.name;
        EXPECT_EQ(pcm.samples.size() % 2, 0u) << e.name;
        EXPECT_GE(pcm.seconds(), e.minSeconds) << e.name;
        EXPECT_LE(pcm.seconds(), e.maxSeconds) << e.name;
        // Audible, yet with headroom: nothing reaches 95% of full scale.
        EXPECT_GT(peakOf(pcm), kFullScale / 3) << e.name;
        // In whole numbers the peak must lie above 10922 and below 31128, while the loudness only
        // has to exceed about 328.
        EXPECT_LT(peakOf(pcm), kFullScale * 95 / 100) << e.name;
        EXPECT_GT(rmsOf(pcm), kFullScale / 100.0) << e.name;
    }
}

TEST_F(Clips, EffectsStartAndEndAtSilence) {
    // A clip that starts or stops away from zero clicks in the speaker.
    constexpr int kNearZero = kFullScale / 300;
    for (const Expected& e : kClips) {
        // The music is left out because it is played as a loop; its join has a test of its own.
        if (e.name == kMusicClip) continue;
        const std::vector<int16_t>& s = clip(e.name).samples;
        ASSERT_GE(s.size(), 4u) << e.name;
        // In stereo these four indices are the first and the last frame, left and right. The
        // assertion above keeps the two subtractions from wrapping round on a short clip.
        for (size_t i : {size_t{0}, size_t{1}, s.size() - 2, s.size() - 1}) {
            EXPECT_LE(std::abs(static_cast<int>(s[i])), kNearZero) << e.name << " sample " << i;
        }
    }
}

TEST_F(Clips, MusicLoopJoinsWithoutAJump) {
    const PcmBuffer& music = clip(std::string(kMusicClip));
    for (int c = 0; c < music.channels; ++c) {
        std::vector<int> s = channel(music, c);
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // After sorting, this is the step that about 99 of 100 steps do not exceed: with 1000
        // steps, the one at index 990. A few sharp attacks in the tune therefore do not loosen the
        // limit.
        const int typicalStep = steps[steps.size() * 99 / 100];
        const int seamStep = std::abs(s.front() - s.back());
        // Played looping, the last sample is followed by the first: that step must look
        // like any other step of the tune, not like a cut.
        EXPECT_LE(seamStep, typicalStep) << "channel " << c;
        // A fixed ceiling of 655 as well, because the limit above grows with the tune's own steps.
        EXPECT_LT(seamStep, kFullScale / 50) << "channel " << c;
    }
}

TEST_F(Clips, StarsClimb) {
    std::vector<int> crossings;
    for (const char* name : {"star1", "star2", "star3"}) {
        // The window from 0.15 to 0.45 s lies inside each star clip, as the shortest allowed is
        // 0.5 s, so the three counts cover equal times.
        crossings.push_back(zeroCrossings(channel(clip(name), 0), 0.15, 0.45));
    }
    EXPECT_LT(crossings[0], crossings[1]);
    EXPECT_LT(crossings[1], crossings[2]);
}

TEST_F(Clips, SameBuildMakesTheSameSamples) {
    for (const Expected& e : kClips) {
        // Here a clip is made alone, while the shared set was made in one go, so the result must
        // not depend on what was synthesised before it.
        EXPECT_TRUE(makeClip(e.name).samples == clip(e.name).samples) << e.name;
    }
}

// A silent run knows each clip only by the length its recipe states.
TEST_F(Clips, StatedLengthsAreWhatTheRecipesMake) {
    for (std::string_view name : clipNames()) {
        const PcmBuffer& pcm = clip(std::string(name));
        EXPECT_EQ(pcm.channels, 2) << name;
        EXPECT_EQ(pcm.sampleRate, engine::kSynthRate) << name;
        // Compared exactly, with no tolerance: a recipe that runs one frame longer than stated
        // fails.
        EXPECT_EQ(clipSeconds(name), pcm.seconds())
            << name << ": the recipe makes " << pcm.samples.size() / 2 << " frames";
    }
    EXPECT_THROW(clipSeconds("no_such_clip"), std::invalid_argument);
}

TEST(ClipNames, UnknownNameIsRejectedByName) {
    // Names are matched with their case: tap is a clip, Tap is not.
    EXPECT_FALSE(isClipName("Tap"));
    EXPECT_FALSE(isClipName(""));
    try {
        makeClip("bottle_clank");
        FAIL() << "expected an error for an unknown clip";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        // The message has to quote the name that was asked for and also mention the real
        // bottle_clink, so that a typing slip can be seen from the error alone.
        EXPECT_NE(what.find("\"bottle_clank\""), std::string::npos) << what;
        EXPECT_NE(what.find("bottle_clink"), std::string::npos) << what;
    }
}

}  // namespace
}  // namespace game
