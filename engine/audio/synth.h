#pragma once
// A small offline synthesiser. The game's effects and music are built from these parts
// at start-up instead of being shipped as recordings, so there is no binary audio to
// keep in sync with the code.
//
// Everything works on mono float signals at 44100 Hz, nominally in [-1, 1], and ends as
// 16-bit stereo PCM ready for the mixer. Nothing depends on run-time randomness or on the
// standard library's distributions: noise comes from our own seeded generator, so a build
// makes the same samples on every run. Nothing here talks to SDL.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

inline constexpr int kSynthRate = 44100;

// Interleaved PCM, left then right for stereo.
struct PcmBuffer {
    int sampleRate = kSynthRate;
    int channels = 2;
    std::vector<int16_t> samples;

    float seconds() const;
    // The same figure for a buffer of `samples` values, without the buffer.
    static float secondsOf(size_t samples, int channels, int sampleRate);
};

// Small, fast, fully specified pseudo-random source (xorshift32). A seed of 0 is
// replaced by a fixed non-zero seed, since xorshift would stay at 0 for ever.
class SynthRandom {
public:
    explicit SynthRandom(uint32_t seed);
    uint32_t next();
    // Uniform between lo and hi.
    float uniform(float lo, float hi);

private:
    uint32_t state_;
};

enum class Wave { Sine, Square, Saw, Triangle };
enum class NoiseColour { White, Pink };

// Pitch of a tone. A sweep glides exponentially (equal musical steps per second) from
// startHz to endHz over the tone's length; endHz <= 0 holds startHz. Vibrato wobbles
// the pitch by up to vibratoCents either side.
struct Pitch {
    float startHz = 440.0f;
    float endHz = 0.0f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
};

// Classic envelope over a note's whole length: the note is held until `release`
// seconds before its end, and the release starts from wherever the level is then, so
// a short note never jumps. Levels run 0 -> 1 (attack) -> sustain (decay).
struct Adsr {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

// A mono signal. The shaping operations work in place and return *this so a sound
// reads as one chain: tone(...).strike(...).lowPass(...).
class Signal {
public:
    Signal() = default;
    // Silence of the given length.
    explicit Signal(double seconds);
    explicit Signal(std::vector<float> samples);

    int size() const { return static_cast<int>(samples_.size()); }
    double seconds() const { return static_cast<double>(samples_.size()) / kSynthRate; }
    float peak() const;
    float& operator[](int i) { return samples_[static_cast<std::size_t>(i)]; }
    float operator[](int i) const { return samples_[static_cast<std::size_t>(i)]; }
    const std::vector<float>& samples() const { return samples_; }

    Signal& gain(float factor);
    Signal& adsr(const Adsr& env);
    // Percussive envelope: linear rise over `attack`, then an exponential fall that is
    // 60 dB down `decay` seconds after the peak.
    Signal& strike(float attack, float decay);
    // One-pole filters (6 dB per octave). The two-argument forms sweep the cutoff
    // exponentially from the first value to the second over the signal's length.
    Signal& lowPass(float cutoffHz);
    Signal& lowPass(float fromHz, float toHz);
    Signal& highPass(float cutoffHz);
    Signal& highPass(float fromHz, float toHz);
    // Soft saturation; `amount` > 1 adds grit, peaks stay within the input's range.
    Signal& drive(float amount);
    // Repeats every `delay` seconds, each `feedback` times the last, mixed in at `wet`.
    // The signal grows to hold the repeats until they are 60 dB down.
    Signal& echo(float delay, float feedback, float wet);
    // A tiny room (four damped combs, two all-passes). `tail` is the time the room takes
    // to fall 60 dB; the signal grows by that much.
    Signal& reverb(float tail, float wet);
    // Adds `part` scaled by `gain` starting at `atSeconds`, growing this signal to fit.
    Signal& mix(const Signal& part, double atSeconds = 0.0, float gain = 1.0f);
    // Raised-cosine fades at both ends. A fade of any positive length makes its end
    // sample exactly 0, however short the fade.
    Signal& fade(float inSeconds, float outSeconds);
    // Scales so the largest magnitude is `peakLevel`; a silent signal stays silent.
    Signal& normalise(float peakLevel);
    // Cuts or pads with silence to the given length.
    Signal& resize(double seconds);

private:
    std::vector<float> samples_;
};

// Oscillators start at phase 0 on a rising zero crossing (sine, triangle, saw) or on the
// high half (square). Square and saw are band-limited at their edges so high notes do
// not alias into a hiss. `duty` is the high fraction of a square's period; pulses other
// than 0.5 are shifted to have no DC and scaled to stay within [-1, 1].
Signal tone(Wave wave, const Pitch& pitch, double seconds, float duty = 0.5f);
Signal tone(Wave wave, float hz, double seconds, float duty = 0.5f);

// White noise is uniform in [-1, 1); pink falls 3 dB per octave and stays roughly
// within the same range. The same seed always gives the same samples.
Signal noise(NoiseColour colour, double seconds, uint32_t seed = 1);

// Hz of a MIDI note number (69 = A4 = 440 Hz).
float noteHz(float midiNote);

// Mono becomes the same samples on both channels. Samples are clamped to [-1, 1].
PcmBuffer toPcm(const Signal& mono);
// The shorter side is padded with silence.
PcmBuffer toPcm(const Signal& left, const Signal& right);

// Places mono parts in a stereo field with equal-power panning (-1 left, +1 right).
// A loop mix has a fixed length and wraps whatever runs past its end back round to its
// start, so notes ringing over the loop point carry on at the top of the next pass and
// the loop repeats without a seam.
class StereoMix {
public:
    StereoMix() = default;
    static StereoMix loop(double seconds);

    void add(const Signal& part, double atSeconds, float gain = 1.0f, float pan = 0.0f);
    const Signal& left() const { return left_; }
    const Signal& right() const { return right_; }
    float peak() const;
    void normalise(float peakLevel);
    PcmBuffer toPcm() const;

private:
    Signal left_;
    Signal right_;
    bool wraps_ = false;
};

}  // namespace engine
