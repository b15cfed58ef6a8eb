/*
 * Checks the synthesiser by measuring the samples it produces: pitch by counting zero crossings,
 * envelopes by shaping a constant signal, filters and effects by peak level and length. Signals
 * are built from tone, noise or plain vectors, changed in place by chained calls, and then mixed
 * or turned into 16-bit stereo. Times in seconds are turned into sample indices by rounding
 * against kSynthRate, so the tests land on the same samples as the lengths they expect.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// Zero counts as positive here, so 1, 0, -1 is one crossing and 1, 0, 1 is none.
int zeroCrossings(const Signal& s) {
    int crossings = 0;
    for (int i = 1; i < s.size(); ++i) {
        if ((s[i - 1] < 0.0f) != (s[i] < 0.0f)) ++crossings;
    }
    return crossings;
}

// With every sample at 1, whatever an envelope or fade leaves behind is its gain, and can be read
// straight from the samples.
Signal ones(double seconds) {
    return Signal(std::vector<float>(static_cast<size_t>(std::lround(seconds * kSynthRate)), 1.0f));
}

// The part of a signal between two times, as a signal of its own.
Signal slice(const Signal& s, double from, double to) {
    // Both times must lie within the signal, since the iterators are not checked. Each end is
    // rounded the same way, so slices that share a time meet without a gap or an overlap.
    return Signal(std::vector<float>(s.samples().begin() + std::lround(from * kSynthRate),
                                     s.samples().begin() + std::lround(to * kSynthRate)));
}

// A little of everything, so a change that breaks repeatability anywhere shows up.
PcmBuffer busyRecipe() {
    Signal s = noise(NoiseColour::Pink, 0.3, 7).lowPass(4000.0f, 300.0f).strike(0.002f, 0.25f);
    s.mix(tone(Wave::Saw, Pitch{.startHz = 220.0f, .endHz = 330.0f, .vibratoHz = 6.0f, .vibratoCents = 30.0f}, 0.3), 0.05, 0.5f);
    s.mix(noise(NoiseColour::White, 0.1, 8).highPass(3000.0f), 0.1, 0.3f);
    s.echo(0.07f, 0.4f, 0.3f).reverb(0.3f, 0.2f).drive(1.5f).fade(0.005f, 0.02f).normalise(0.9f);
    // The saw mixed in at 0.05 s makes s at least 0.35 s long, so placing it at 0.3 s in a 0.5 s
    // loop also sends the recipe through the wrap-around.
    StereoMix mix = StereoMix::loop(0.5);
    mix.add(s, 0.3, 1.0f, -0.5f);
    return mix.toPcm();
}

TEST(Synth, OscillatorsRunAtTheirFrequency) {
    struct Case {
        std::string name;
        Wave wave;
        float hz;
        float duty;
    };
    const Case cases[] = {
        {"sine 441", Wave::Sine, 441.0f, 0.5f},        {"square 441", Wave::Square, 441.0f, 0.5f},
        {"pulse 25% 441", Wave::Square, 441.0f, 0.25f}, {"saw 441", Wave::Saw, 441.0f, 0.5f},
        {"triangle 441", Wave::Triangle, 441.0f, 0.5f}, {"sine 100", Wave::Sine, 100.0f, 0.5f},
        {"saw 3000", Wave::Saw, 3000.0f, 0.5f},        {"square 5000", Wave::Square, 5000.0f, 0.5f},
    };
    for (const Case& c : cases) {
        Signal s = tone(c.wave, Pitch{.startHz = c.hz}, 1.0, c.duty);
        // Two crossings a period; one either way for where the second ends.
        EXPECT_NEAR(zeroCrossings(s), 2.0 * c.hz, 1.0) << c.name;
        EXPECT_EQ(s.size(), kSynthRate) << c.name;
        EXPECT_LE(s.peak(), 1.0f + 1e-5f) << c.name;
    }
}

TEST(Synth, SweepGlidesExponentiallyBetweenItsEnds) {
    // 200 -> 800 Hz over 2 s: f(t) = 200 * 4^(t/2). The mean frequency over a window is
    // the integral of f over it; a linear glide would give 350 Hz in the middle window.
    Signal s = tone(Wave::Sine, Pitch{.startHz = 200.0f, .endHz = 800.0f}, 2.0);
    struct Case {
        double from, to, meanHz;
    };
    const Case cases[] = {{0.0, 0.2, 214.5}, {0.9, 1.1, 400.3}, {1.8, 2.0, 747.0}};
    for (const Case& c : cases) {
        // Crossings per second, halved, give hertz: 160 crossings in 0.2 s is 800 a second, or 400
        // Hz. One crossing more or less moves the result by 2.5 Hz, which is why the tolerance is
        // 3.
        double measured = zeroCrossings(slice(s, c.from, c.to)) / (c.to - c.from) / 2.0;
        EXPECT_NEAR(measured, c.meanHz, 3.0) << c.from << " s to " << c.to << " s";
    }
}

TEST(Synth, OscillatorsStartSilentExceptTheSquare) {
    for (Wave w : {Wave::Sine, Wave::Saw, Wave::Triangle}) {
        EXPECT_NEAR(tone(w, 440.0f, 0.01)[0], 0.0f, 1e-6f) << static_cast<int>(w);
    }
}

TEST(Synth, AdsrShape) {
    // On a one-second note the attack ends at 0.1 s, the decay at 0.3 s, and the release fills the
    // last quarter from 0.75 s. The times sampled below follow from that.
    Signal s = ones(1.0).adsr(Adsr{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.25f});
    auto at = [&](double t) { return s[static_cast<int>(std::lround(t * kSynthRate))]; };
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    EXPECT_NEAR(at(0.05), 0.5f, 1e-3f);   // half-way up the attack
    EXPECT_NEAR(at(0.1), 1.0f, 1e-3f);    // top of the attack
    EXPECT_NEAR(at(0.2), 0.75f, 1e-3f);   // half-way down the decay
    EXPECT_NEAR(at(0.6), 0.5f, 1e-3f);    // sustain
    EXPECT_NEAR(at(0.875), 0.25f, 2e-3f); // half-way through the release
    EXPECT_FLOAT_EQ(s[s.size() - 1], 0.0f);
}

TEST(Synth, AdsrOnANoteShorterThanItsEnvelopeReleasesFromWhereItIs) {
    // Released 0.05 s in, still in the attack at level 0.5: no jump, straight down to 0.
    Signal s = ones(0.1).adsr(Adsr{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.05f});
    float biggestStep = 0.0f;
    // Attack and release both move by about 1/4410 a sample, roughly 0.00023, so a step of 0.001
    // or more would mean a jump in level.
    for (int i = 1; i < s.size(); ++i) biggestStep = std::max(biggestStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LT(s.peak(), 0.51f);
    EXPECT_LT(biggestStep, 1e-3f);
    EXPECT_FLOAT_EQ(s[s.size() - 1], 0.0f);
}

TEST(Synth, StrikeRisesThenFalls60dBInItsDecayTime) {
    Signal s = ones(0.6).strike(0.01f, 0.5f);
    auto at = [&](double t) { return s[static_cast<int>(std::lround(t * kSynthRate))]; };
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    EXPECT_NEAR(at(0.01), 1.0f, 1e-3f);
    // The decay starts after the 0.01 s rise, so 0.26 s is half of its 0.5 s. In amplitude, -30 dB
    // is 10^(-30/20), about 0.032, and the full -60 dB at 0.51 s is 0.001.
    EXPECT_NEAR(at(0.26), std::pow(10.0f, -1.5f), 1e-3f);  // -30 dB half-way
    EXPECT_NEAR(at(0.51), 0.001f, 1e-4f);
}

TEST(Synth, FadesZeroBothEnds) {
    Signal s = ones(0.1).fade(0.01f, 0.02f);
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    EXPECT_FLOAT_EQ(s[s.size() - 1], 0.0f);
    // The middle, at 0.05 s, lies after the fade-in ends at 0.01 s and before the fade-out begins
    // at 0.08 s.
    EXPECT_FLOAT_EQ(s[s.size() / 2], 1.0f);
    Signal tiny = ones(0.1).fade(1e-6f, 1e-6f);  // shorter than a sample still zeroes the edge
    EXPECT_FLOAT_EQ(tiny[0], 0.0f);
    EXPECT_FLOAT_EQ(tiny[tiny.size() - 1], 0.0f);
}

TEST(Synth, FiltersPassTheirBandAndCutTheOther) {
    struct Case {
        std::string name;
        bool highPass;
        float hz;
        float minPeak, maxPeak;
    };
    // A one-pole filter at 1 kHz: 100 Hz passes nearly whole, 10 kHz is down ~20 dB;
    // the other way round for the high-pass.
    const Case cases[] = {
        {"low-pass 100 Hz", false, 100.0f, 0.98f, 1.0f}, {"low-pass 10 kHz", false, 10000.0f, 0.05f, 0.15f},
        {"high-pass 100 Hz", true, 100.0f, 0.05f, 0.15f}, {"high-pass 10 kHz", true, 10000.0f, 0.85f, 1.0f},
    };
    for (const Case& c : cases) {
        Signal s = tone(Wave::Sine, c.hz, 0.5);
        c.highPass ? s.highPass(1000.0f) : s.lowPass(1000.0f);
        // Only the second half is measured, so the filter's response to the tone starting does not
        // count towards the peak.
        Signal settled = slice(s, 0.25, 0.5);
        EXPECT_GE(settled.peak(), c.minPeak) << c.name;
        EXPECT_LE(settled.peak(), c.maxPeak) << c.name;
    }
}

TEST(Synth, EchoAndReverbKeepTheirTails) {
    Signal click(0.1);
    click[0] = 1.0f;
    // Effects change the signal they are called on, so each works on a copy and click stays a
    // single spike for the reverb below. The repeat at 0.1 s is whole and the one at 0.2 s is
    // half, so the tenth, at 1.0 s, is 0.5^9 or about 0.002, the last one above 0.001.
    Signal echoed = Signal(click).echo(0.1f, 0.5f, 1.0f);
    // 0.5^10 is the first repeat below -60 dB.
    EXPECT_EQ(echoed.size(), click.size() + 10 * std::lround(0.1 * kSynthRate));
    EXPECT_FLOAT_EQ(echoed[static_cast<int>(std::lround(0.1 * kSynthRate))], 1.0f);
    EXPECT_FLOAT_EQ(echoed[static_cast<int>(std::lround(0.2 * kSynthRate))], 0.5f);

    Signal room = Signal(click).reverb(0.5f, 0.5f);
    EXPECT_EQ(room.size(), click.size() + std::lround(0.5 * kSynthRate));
    EXPECT_FLOAT_EQ(room[0], 1.0f);
    // The click's own 0.1 s is left out, so any level found here comes from the tail.
    EXPECT_GT(slice(room, 0.1, 0.6).peak(), 1e-3f);
}

TEST(Synth, NoiseIsRepeatableForASeedAndDiffersAcrossSeeds) {
    for (NoiseColour colour : {NoiseColour::White, NoiseColour::Pink}) {
        Signal a = noise(colour, 0.5, 42);
        EXPECT_EQ(a.samples(), noise(colour, 0.5, 42).samples());
        EXPECT_NE(a.samples(), noise(colour, 0.5, 43).samples());
        EXPECT_GT(a.peak(), 0.3f);
    }
    EXPECT_LE(noise(NoiseColour::White, 0.5, 42).peak(), 1.0f);
    // Seed 0 would lock xorshift at zero; it must still make noise.
    EXPECT_GT(noise(NoiseColour::White, 0.1, 0).peak(), 0.5f);
}

TEST(Synth, SameRecipeTwiceGivesIdenticalSamples) {
    PcmBuffer a = busyRecipe();
    PcmBuffer b = busyRecipe();
    ASSERT_FALSE(a.samples.empty());
    EXPECT_EQ(a.samples, b.samples);
}

TEST(Synth, PcmIsStereoClampedAndTimed) {
    Signal loud(std::vector<float>{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 3.0f, -3.0f});
    PcmBuffer pcm = toPcm(loud);
    // Each mono sample appears twice, once per channel. Full scale is 32767 both ways, so -1 gives
    // -32767 and not -32768; 0.5 gives 16383.5, which rounds away from zero to 16384; and 3 is
    // held to full scale instead of wrapping round.
    const std::vector<int16_t> expected = {0, 0, 16384, 16384, -16384, -16384, 32767, 32767,
                                           -32767, -32767, 32767, 32767, -32767, -32767};
    EXPECT_EQ(pcm.samples, expected);
    EXPECT_EQ(pcm.channels, 2);
    EXPECT_EQ(pcm.sampleRate, 44100);
    EXPECT_FLOAT_EQ(toPcm(Signal(0.5)).seconds(), 0.5f);
    PcmBuffer noRate;
    // A rate of zero must give a length of zero, not a division by zero.
    noRate.sampleRate = 0;
    EXPECT_FLOAT_EQ(noRate.seconds(), 0.0f);

    // The shorter left side is padded with silence, and the output alternates left and right: 0.5
    // and 0, then 0 and -0.5.
    PcmBuffer uneven = toPcm(Signal(std::vector<float>{0.5f}), Signal(std::vector<float>{0.0f, -0.5f}));
    EXPECT_EQ(uneven.samples, (std::vector<int16_t>{16384, 0, 0, -16384}));
}

TEST(Synth, NormalisedMixNeverClips) {
    Signal s(0.2);
    for (int i = 0; i < 8; ++i) s.mix(tone(Wave::Square, 100.0f + 37.0f * i, 0.2), 0.0, 1.0f);
    EXPECT_GT(s.peak(), 1.0f);
    s.normalise(0.9f);
    EXPECT_NEAR(s.peak(), 0.9f, 1e-6f);
    PcmBuffer pcm = toPcm(s);
    // 0.9 of 32767 is 29490.3, so 29491 leaves room for rounding up.
    for (int16_t v : pcm.samples) ASSERT_LE(std::abs(static_cast<int>(v)), 29491);

    // Silence has no peak to scale by; it must stay at zero and not turn into NaN.
    Signal silent(0.1);
    EXPECT_FLOAT_EQ(silent.normalise(0.9f).peak(), 0.0f);
}

TEST(Synth, MixGrowsToFitAndDropsWhatLiesBeforeTheStart) {
    Signal s(0.0);
    s.mix(ones(0.1), 0.05, 0.5f);
    EXPECT_EQ(s.size(), std::lround(0.15 * kSynthRate));
    EXPECT_FLOAT_EQ(s[0], 0.0f);
    EXPECT_FLOAT_EQ(s[s.size() - 1], 0.5f);
    Signal early(0.1);
    // Half of the added signal falls before time zero and is dropped. What remains covers the
    // first 0.05 s, so the length does not change and the end stays silent.
    early.mix(ones(0.1), -0.05);
    EXPECT_EQ(early.size(), std::lround(0.1 * kSynthRate));
    EXPECT_FLOAT_EQ(early[0], 1.0f);
    EXPECT_FLOAT_EQ(early[early.size() - 1], 0.0f);
}

TEST(Synth, LoopMixWrapsTheOverhangToTheStartAndPans) {
    StereoMix mix = StereoMix::loop(1.0);
    mix.add(ones(0.5), 0.75, 1.0f, -1.0f);  // hard left, 0.25 s past the end
    EXPECT_EQ(mix.left().size(), kSynthRate);
    EXPECT_NEAR(mix.left()[0], 1.0f, 1e-6f);
    // The overhang fills the first quarter second, up to index 11024. The checks sit on either
    // side of index 11025, leaving that sample free for rounding at the edge.
    EXPECT_NEAR(mix.left()[kSynthRate / 4 - 1], 1.0f, 1e-6f);
    EXPECT_NEAR(mix.left()[kSynthRate / 4 + 1], 0.0f, 1e-6f);
    EXPECT_NEAR(mix.left()[kSynthRate - 1], 1.0f, 1e-6f);
    EXPECT_NEAR(mix.right().peak(), 0.0f, 1e-6f);

    StereoMix centre;
    centre.add(ones(0.1), 0.0);
    // A centred sound has a gain of sqrt(0.5) on each side, so the two squared gains add up to 1
    // and the power matches a hard-panned sound.
    EXPECT_NEAR(centre.left()[10], std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(centre.right()[10], std::sqrt(0.5f), 1e-6f);
}

TEST(Synth, NoteNumbers) {
    EXPECT_FLOAT_EQ(noteHz(69), 440.0f);
    EXPECT_FLOAT_EQ(noteHz(81), 880.0f);
    // Nine semitones below 69: 440 * 2^(-9/12) is about 261.63 Hz.
    EXPECT_NEAR(noteHz(60), 261.6256f, 1e-3f);
}

}  // namespace
}  // namespace engine
