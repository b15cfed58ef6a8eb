/*
 * Drives a Mixer with small sample arrays and checks the exact 16-bit values it produces. Voices
 * are started with play(), output is pulled through mixed(), and the ids play() returned are then
 * used to query, fade or stop single voices. Samples are interleaved stereo, so lengths count
 * values and two values make a frame. Each pull moves the voices on, so the order of calls within
 * a test decides what is expected next.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace engine;

namespace {

std::vector<int16_t> mixed(Mixer& m, size_t values) {
    std::vector<int16_t> out(values, 12345);  // not silence: mix() must write every sample
    m.mix(out.data(), out.size());
    return out;
}

TEST(Mixer, SumsVoicesAtTheirVolumesAndClipsToSixteenBits) {
    // The last two values overflow 16 bits when added: in the second row 0.5 x 30000 + 30000 =
    // 45000, which clips to 32767. In the fourth row the volumes 2 and -1 become 1 and 0, so only
    // this array is heard.
    const std::vector<int16_t> a = {1000, -1000, 2000, -2000, 30000, -30000};
    const std::vector<int16_t> b = {100, 200, 300, 400, 30000, -30000};
    struct Case {
        float volumeA, volumeB;
        std::vector<int16_t> out;
    } cases[] = {
        {1, 1, {1100, -800, 2300, -1600, 32767, -32768}},  // full volume adds sample for sample
        {0.5f, 1, {600, -300, 1300, -600, 32767, -32768}},
        {0, 0.25f, {25, 50, 75, 100, 7500, -7500}},
        {2, -1, {1000, -1000, 2000, -2000, 30000, -30000}},  // volumes are clamped to 0..1
    };
    for (const Case& c : cases) {
        Mixer m;
        m.play(a.data(), a.size(), c.volumeA, false);
        m.play(b.data(), b.size(), c.volumeB, false);
        EXPECT_EQ(mixed(m, 6), c.out) << c.volumeA << " " << c.volumeB;
        EXPECT_EQ(mixed(m, 4), (std::vector<int16_t>{0, 0, 0, 0})) << "both ended: silence";
        EXPECT_EQ(m.voicesPlaying(), 0);
    }
}

TEST(Mixer, ALoopWrapsWithoutASeamAndAOneShotEndsInTheBuffer) {
    const std::vector<int16_t> loop = {1, 2, 3, 4, 5, 6};  // three stereo frames
    const std::vector<int16_t> shot = {100, 100};
    Mixer m;
    Mixer::VoiceId music = m.play(loop.data(), loop.size(), 1, true);
    Mixer::VoiceId effect = m.play(shot.data(), shot.size(), 1, false);
    // The loop restarts in mid-buffer after its sixth value, while the one-shot adds 100 to the
    // first frame only.
    EXPECT_EQ(mixed(m, 10), (std::vector<int16_t>{101, 102, 3, 4, 5, 6, 1, 2, 3, 4}));
    EXPECT_TRUE(m.isPlaying(music));
    EXPECT_FALSE(m.isPlaying(effect));
    EXPECT_EQ(mixed(m, 4), (std::vector<int16_t>{5, 6, 1, 2})) << "the loop goes on where it was";
    m.setVolume(music, 0.5f);
    // The previous call ended after 2, so this one reads 3, 4, 5, 6 at half volume.
    EXPECT_EQ(mixed(m, 4), (std::vector<int16_t>{1, 2, 2, 3})) << "(3 * 32768) >> 16 = 1: rounds down";
    m.stop(music);
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{0, 0}));
}

// A device buffer bigger than the mixer's own sum buffer is mixed in pieces, the voices
// carrying on from piece to piece.
TEST(Mixer, LongBuffersMixInPieces) {
    std::vector<int16_t> ramp(10000);
    // Neighbouring values differ, so a value lost or repeated where two pieces meet would shift
    // the rest and fail the comparison.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i);
    Mixer m;
    m.play(ramp.data(), ramp.size(), 1, false);
    std::vector<int16_t> out = mixed(m, 12000);
    EXPECT_TRUE(std::equal(ramp.begin(), ramp.end(), out.begin()));
    EXPECT_EQ(std::count(out.begin() + 10000, out.end(), 0), 2000);
    // Silent frames count too: 12000 values are 6000 frames, though the sound fills only 5000.
    EXPECT_EQ(m.framesMixed(), 6000u);
}

TEST(Mixer, VoiceIdsOfFinishedVoicesNeverReachTheNextSound) {
    const std::vector<int16_t> s = {7, 7};
    Mixer m;
    std::vector<Mixer::VoiceId> ids;
    // Looping voices do not end by themselves, so every slot stays taken.
    for (int i = 0; i < Mixer::kVoices; ++i) ids.push_back(m.play(s.data(), s.size(), 1, true));
    EXPECT_EQ(m.voicesPlaying(), Mixer::kVoices);
    EXPECT_EQ(m.play(s.data(), s.size(), 1, false), Mixer::kNoVoice) << "every voice busy: not played";
    EXPECT_EQ(std::set<Mixer::VoiceId>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Mixer::kNoVoice), 0);

    m.stop(ids[3]);
    Mixer::VoiceId newcomer = m.play(s.data(), s.size(), 1, true);  // takes the freed slot
    ASSERT_NE(newcomer, Mixer::kNoVoice);
    EXPECT_NE(newcomer, ids[3]);
    m.stop(ids[3]);
    m.setVolume(ids[3], 0);
    EXPECT_TRUE(m.isPlaying(newcomer)) << "the stale id neither stops nor mutes it";
    EXPECT_FALSE(m.isPlaying(ids[3]));
    EXPECT_FALSE(m.isPlaying(Mixer::kNoVoice));
    m.stop(0xffffffffu);  // no such slot: ignored

    const std::vector<int16_t> other = {1, 1};
    Mixer::VoiceId kept = Mixer::kNoVoice;
    // All slots are taken again here, so the plays below would be refused without this.
    m.stopAll();
    m.play(s.data(), s.size(), 1, true);
    kept = m.play(other.data(), other.size(), 1, true);
    m.play(s.data(), s.size(), 1, false);
    // Voices are matched by their sample pointer: the loop and the one-shot on `s` both end, the
    // voice on `other` goes on.
    m.stopSamples(s.data());
    EXPECT_EQ(m.voicesPlaying(), 1);
    EXPECT_TRUE(m.isPlaying(kept));
    EXPECT_EQ(mixed(m, 2), (std::vector<int16_t>{1, 1}));
}

TEST(Mixer, NothingToPlayIsRefused) {
    const std::vector<int16_t> odd = {5, 6, 7};  // half a frame at the end is dropped
    Mixer m;
    EXPECT_EQ(m.play(nullptr, 4, 1, false), Mixer::kNoVoice);
    EXPECT_EQ(m.play(odd.data(), 1, 1, false), Mixer::kNoVoice);
    m.play(odd.data(), odd.size(), 1, false);
    EXPECT_EQ(mixed(m, 4), (std::vector<int16_t>{5, 6, 0, 0}));
}

}  // namespace
