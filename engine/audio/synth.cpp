/*
 * Synthesises sound from arithmetic. tone() and noise() create mono float Signals, whose methods
 * reshape them in place and return the same object so that calls can be chained; StereoMix pans
 * Signals onto two sides, and toPcm() converts the result to interleaved 16-bit samples. Times are
 * given in seconds and become sample counts at kSynthRate. The order of a chain matters: echo()
 * and reverb() lengthen the signal, while adsr() places its release at whatever end the signal has
 * when it is called.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// ln(1000): the exponent that takes a level 60 dB down.
constexpr double kMinus60dB = 6.907755278982137;
// Half the sample rate is the highest frequency samples can carry; pitches and filter cutoffs are
// capped here.
constexpr float kNyquist = kSynthRate * 0.5f;

size_t sampleCount(double seconds) {
    return seconds > 0.0 ? static_cast<size_t>(std::lround(seconds * kSynthRate)) : 0;
}

// Wraps negative values too: -0.25 gives 0.75.
double frac(double x) { return x - std::floor(x); }

// Sine of a phase in [0, 1) turns, from a table with linear interpolation: several times
// cheaper than libm per sample (the music alone takes millions), and its error, under
// 1e-6, is well below one step of 16-bit output.
class SineTable {
public:
    SineTable() {
        // The extra entry at kSize lets at() interpolate the last cell without wrapping its index.
        for (int i = 0; i <= kSize; ++i) table_[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSize);
    }
    double at(double phase) const {
        double x = phase * kSize;
        // The clamp keeps i + 1 inside the table even if the phase reaches 1. A phase of 0.25
        // gives x = 1024 and f = 0, the entry for sine 1.
        int i = std::clamp(static_cast<int>(x), 0, kSize - 1);
        double f = x - i;
        return table_[static_cast<size_t>(i)] + f * (table_[static_cast<size_t>(i) + 1] - table_[static_cast<size_t>(i)]);
    }

private:
    static constexpr int kSize = 4096;
    std::array<double, kSize + 1> table_{};
};

double sine(double phase) {
    static const SineTable table;
    return table.at(phase);
}

// Correction that rounds off a unit step at phase 0 of a wave advancing dt per sample.
double polyBlep(double phase, double dt) {
    // Only samples within dt of the step are changed. With dt = 0.1, phase 0.05 gives -0.25 and
    // phase 0.95 gives +0.25. A dt of 0 enters neither branch, so nothing is divided by it.
    if (phase < dt) {
        double t = phase / dt;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - dt) {
        double t = (phase - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double waveSample(Wave wave, double phase, double dt, double duty) {
    switch (wave) {
    case Wave::Sine:
        return sine(phase);
    case Wave::Triangle:
        // Starts at 0 and rises: phases 0, 0.25, 0.5 and 0.75 give 0, 1, 0 and -1. It has no
        // jumps, so it needs no polyBlep.
        return 1.0 - 4.0 * std::abs(frac(phase + 0.25) - 0.5);
    case Wave::Saw: {
        double p = frac(phase + 0.5);  // starts mid-ramp, at 0
        // The wave jumps down where p wraps, hence the correction is subtracted.
        return 2.0 * p - 1.0 - polyBlep(p, dt);
    }
    case Wave::Square: {
        double v = phase < duty ? 1.0 : -1.0;
        v += polyBlep(phase, dt);
        // The falling edge lies at phase == duty; the shift moves it to 0, where polyBlep expects
        // the step.
        v -= polyBlep(frac(phase + 1.0 - duty), dt);
        // Removes the constant offset of an uneven duty, then scales the larger side back to 1.
        // With duty 0.25, dc is -0.5 and the levels become 1 and -1/3, which average to 0 over a
        // cycle.
        double dc = 2.0 * duty - 1.0;
        return (v - dc) / (1.0 + std::abs(dc));
    }
    }
    return 0.0;
}

// Per-sample cutoff of a sweep that moves by a constant ratio each sample.
class CutoffSweep {
public:
    // The ratio is the (n - 1)th root, so the last sample gets toHz exactly: 100 to 400 Hz over 3
    // samples runs 100, 200, 400. Clamping both ends to at least 1 Hz keeps the division defined.
    // hz_ must stay declared before ratio_, which uses it.
    CutoffSweep(float fromHz, float toHz, int n)
        : hz_(std::clamp(fromHz, 1.0f, kNyquist)),
          ratio_(n > 1 ? std::pow(std::clamp(toHz, 1.0f, kNyquist) / hz_, 1.0 / (n - 1)) : 1.0) {}
    // One-pole smoothing coefficient for the current cutoff, then steps on.
    float next() {
        // A fixed cutoff needs its coefficient only once; the initial -1 marks it as not yet
        // computed.
        if (ratio_ == 1.0 && a_ >= 0.0f) return a_;
        a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz_ / kSynthRate));
        hz_ *= ratio_;
        return a_;
    }

private:
    double hz_;
    double ratio_;
    float a_ = -1.0f;
};

void onePole(std::vector<float>& s, float fromHz, float toHz, bool highPass) {
    CutoffSweep sweep(fromHz, toHz, static_cast<int>(s.size()));
    float low = 0.0f;
    for (float& x : s) {
        low += sweep.next() * (x - low);
        // The high-pass is whatever the low-pass leaves over, so the two outputs add up to the
        // input.
        x = highPass ? x - low : low;
    }
}

// Feedback comb with a low-pass in the loop, as rooms lose highs faster than lows.
class DampedComb {
public:
    // The delay must be at least 1 sample, since the position wraps modulo the buffer size.
    DampedComb(int delay, float feedback) : buffer_(static_cast<size_t>(delay), 0.0f), feedback_(feedback) {}
    float process(float in) {
        // Read before the slot is overwritten, so an input comes back exactly one buffer length
        // later.
        float out = buffer_[pos_];
        store_ = out * (1.0f - kDamp) + store_ * kDamp;
        buffer_[pos_] = in + store_ * feedback_;
        pos_ = (pos_ + 1) % buffer_.size();
        return out;
    }

private:
    static constexpr float kDamp = 0.3f;
    std::vector<float> buffer_;
    float feedback_;
    float store_ = 0.0f;
    size_t pos_ = 0;
};

// Spreads each echo into a series: an input of 1 comes out as -1 at once, then as 1, 0.5, 0.25 and
// so on, one delay apart. The delay must be at least 1 sample.
class AllPass {
public:
    explicit AllPass(int delay) : buffer_(static_cast<size_t>(delay), 0.0f) {}
    float process(float in) {
        float delayed = buffer_[pos_];
        buffer_[pos_] = in + delayed * kFeedback;
        pos_ = (pos_ + 1) % buffer_.size();
        return delayed - in;
    }

private:
    static constexpr float kFeedback = 0.5f;
    std::vector<float> buffer_;
    size_t pos_ = 0;
};

int16_t toInt16(float x) {
    // Louder input is clipped rather than wrapped round. Both signs scale by 32767, so -32768 is
    // never produced.
    float v = std::clamp(x, -1.0f, 1.0f) * 32767.0f;
    return static_cast<int16_t>(v >= 0.0f ? v + 0.5f : v - 0.5f);  // to nearest, halves away from 0
}

}  // namespace

float PcmBuffer::seconds() const { return secondsOf(samples.size(), channels, sampleRate); }

float PcmBuffer::secondsOf(size_t samples, int channels, int sampleRate) {
    if (sampleRate <= 0 || channels <= 0) return 0.0f;
    // The count covers all channels together: 8 samples in 2 channels at a rate of 4 last 1
    // second.
    return static_cast<float>(samples) / static_cast<float>(channels) / static_cast<float>(sampleRate);
}

// Zero would stay zero through every shift and xor, so that seed is replaced. Any given seed
// repeats its sequence.
SynthRandom::SynthRandom(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

uint32_t SynthRandom::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

float SynthRandom::uniform(float lo, float hi) {
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so unit lies in [0,
    // 1).
    float unit = static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
    return lo + (hi - lo) * unit;
}

Signal::Signal(double seconds) : samples_(sampleCount(seconds), 0.0f) {}

Signal::Signal(std::vector<float> samples) : samples_(std::move(samples)) {}

float Signal::peak() const {
    float p = 0.0f;
    for (float x : samples_) p = std::max(p, std::abs(x));
    return p;
}

Signal& Signal::gain(float factor) {
    for (float& x : samples_) x *= factor;
    return *this;
}

Signal& Signal::adsr(const Adsr& env) {
    const int n = size();
    const double attack = std::max(0.0f, env.attack) * kSynthRate;
    const double decay = std::max(0.0f, env.decay) * kSynthRate;
    // The release is counted back from the end; one longer than the signal starts at sample 0.
    const int releaseStart = std::max(0, n - static_cast<int>(sampleCount(env.release)));
    auto heldLevel = [&](int i) {
        // A zero attack or decay fails its comparison, so neither division sees a zero.
        if (i < attack) return i / attack;
        if (i < attack + decay) return 1.0 - (1.0 - env.sustain) * (i - attack) / decay;
        return static_cast<double>(env.sustain);
    };
    // The release falls from the level reached by then, not always from sustain, so a short note
    // does not jump. Halfway through a decay to 0.5 it starts at 0.75.
    const double releaseFrom = heldLevel(releaseStart);
    // One less than the number of release samples, so the last one lands on 0: five samples get 1,
    // 0.75, 0.5, 0.25 and 0 of the starting level.
    const int releaseLength = n - 1 - releaseStart;
    for (int i = 0; i < n; ++i) {
        double level = i < releaseStart ? heldLevel(i)
                       : releaseLength > 0 ? releaseFrom * (1.0 - static_cast<double>(i - releaseStart) / releaseLength)
                                           : 0.0;
        samples_[static_cast<size_t>(i)] *= static_cast<float>(level);
    }
    return *this;
}

Signal& Signal::strike(float attack, float decay) {
    const double rise = std::max(0.0f, attack) * kSynthRate;
    // The fall loses 60 dB over decay seconds; the lower limit keeps the divisor above zero.
    const double fallPerSample = kMinus60dB / (std::max(1e-4f, decay) * kSynthRate);
    const double fallStep = std::exp(-fallPerSample);
    int i = 0;
    for (; i < size() && i < rise; ++i) samples_[static_cast<size_t>(i)] *= static_cast<float>(i / rise);
    // The rise may end between samples. With rise = 2.5 the loop stops at i = 3, which is already
    // half a sample into the fall. After that, multiplying by fallStep saves an exp per sample.
    double level = std::exp(-(i - rise) * fallPerSample);
    for (; i < size(); ++i, level *= fallStep) samples_[static_cast<size_t>(i)] *= static_cast<float>(level);
    return *this;
}

Signal& Signal::lowPass(float cutoffHz) { return lowPass(cutoffHz, cutoffHz); }

Signal& Signal::lowPass(float fromHz, float toHz) {
    onePole(samples_, fromHz, toHz, false);
    return *this;
}

Signal& Signal::highPass(float cutoffHz) { return highPass(cutoffHz, cutoffHz); }

Signal& Signal::highPass(float fromHz, float toHz) {
    onePole(samples_, fromHz, toHz, true);
    return *this;
}

Signal& Signal::drive(float amount) {
    if (amount <= 0.0f) return *this;
    // Dividing by tanh(amount) keeps full scale at 1 while lifting quieter parts: with amount 2,
    // an input of 0.5 becomes about 0.79.
    const float norm = 1.0f / std::tanh(amount);
    for (float& x : samples_) x = std::tanh(x * amount) * norm;
    return *this;
}

Signal& Signal::echo(float delay, float feedback, float wet) {
    // At least one sample, so that line[i - d] below is an entry already finished.
    const size_t d = std::max<size_t>(1, sampleCount(delay));
    // The cap keeps the tail finite: feedback 0.5 gives 10 repeats and 0.95 gives 135.
    const float fb = std::clamp(feedback, 0.0f, 0.95f);
    // Repeats until they are 60 dB down; a feedback of 0 still gives the one repeat.
    const size_t repeats = fb > 0.0f ? static_cast<size_t>(std::ceil(kMinus60dB / -std::log(fb))) : 1;
    const size_t n = samples_.size();
    const size_t total = n + d * repeats;
    std::vector<float> line(total, 0.0f);
    samples_.resize(total, 0.0f);
    for (size_t i = d; i < total; ++i) {
        float in = i - d < n ? samples_[i - d] : 0.0f;
        line[i] = in + fb * line[i - d];
    }
    // Added in a separate pass because the loop above must read the dry samples.
    for (size_t i = 0; i < total; ++i) samples_[i] += wet * line[i];
    return *this;
}

// Four damped combs run side by side on the same input and are averaged, then two all-passes in
// series thicken the result.
Signal& Signal::reverb(float tail, float wet) {
    // Mutually prime delays in the range of a small room keep the echoes from lining up.
    constexpr std::array<float, 4> kCombMs = {29.7f, 37.1f, 41.1f, 43.7f};
    constexpr std::array<float, 2> kAllPassMs = {5.0f, 1.7f};
    const float t60 = std::max(0.05f, tail);
    std::vector<DampedComb> combs;
    for (float ms : kCombMs) {
        int delay = static_cast<int>(sampleCount(ms / 1000.0));
        // Longer combs get less feedback so that they all fade at the same rate. For a tail of 1
        // second, 29.7 ms gets about 0.81 and 43.7 ms about 0.74.
        combs.emplace_back(delay, static_cast<float>(std::exp(-kMinus60dB * ms / 1000.0 / t60)));
    }
    std::vector<AllPass> allPasses;
    for (float ms : kAllPassMs) allPasses.emplace_back(static_cast<int>(sampleCount(ms / 1000.0)));

    const size_t n = samples_.size();
    samples_.resize(n + sampleCount(t60), 0.0f);
    for (size_t i = 0; i < samples_.size(); ++i) {
        // Past the original end the room is fed silence, so the tail can ring out in the added
        // samples.
        float in = i < n ? samples_[i] : 0.0f;
        float room = 0.0f;
        for (DampedComb& c : combs) room += c.process(in);
        room *= 1.0f / combs.size();
        for (AllPass& a : allPasses) room = a.process(room);
        samples_[i] = in + wet * room;
    }
    return *this;
}

Signal& Signal::mix(const Signal& part, double atSeconds, float gain) {
    const long start = std::lround(atSeconds * kSynthRate);
    const long end = start + part.size();
    // The signal grows to hold a part that runs past its end.
    if (end > size()) samples_.resize(static_cast<size_t>(end), 0.0f);
    // A part starting before 0 loses its beginning: with start = -3, its sample 3 lands on sample
    // 0.
    for (long i = std::max(0L, -start); i < part.size(); ++i) {
        samples_[static_cast<size_t>(start + i)] += gain * part.samples_[static_cast<size_t>(i)];
    }
    return *this;
}

Signal& Signal::fade(float inSeconds, float outSeconds) {
    const int n = size();
    auto ramp = [](int fromEdge, int length) {
        // Half a cosine, level at both ends: a length of 4 gives 0, 0.15, 0.5 and 0.85.
        return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * fromEdge / length));
    };
    // Any positive time counts as at least one sample, so the edge sample becomes 0; a time of 0
    // leaves that edge alone.
    const int in = inSeconds > 0.0f ? std::max<int>(1, static_cast<int>(sampleCount(inSeconds))) : 0;
    const int out = outSeconds > 0.0f ? std::max<int>(1, static_cast<int>(sampleCount(outSeconds))) : 0;
    for (int i = 0; i < std::min(in, n); ++i) samples_[static_cast<size_t>(i)] *= ramp(i, in);
    for (int j = 0; j < std::min(out, n); ++j) samples_[static_cast<size_t>(n - 1 - j)] *= ramp(j, out);
    return *this;
}

Signal& Signal::normalise(float peakLevel) {
    const float p = peak();
    // Silence has no peak to scale by and is returned unchanged.
    return p > 0.0f ? gain(peakLevel / p) : *this;
}

Signal& Signal::resize(double seconds) {
    samples_.resize(sampleCount(seconds), 0.0f);
    return *this;
}

Signal tone(Wave wave, const Pitch& pitch, double seconds, float duty) {
    const size_t n = sampleCount(seconds);
    const double startHz = std::clamp(pitch.startHz, 0.0f, kNyquist);
    // An end pitch of 0 or less means the pitch does not glide.
    const double endHz = pitch.endHz > 0.0f ? std::clamp(pitch.endHz, 0.0f, kNyquist) : startHz;
    // The glide is even in musical steps, as the pitch changes by a constant ratio. It is spread
    // over n samples, so endHz is reached just after the last one.
    const double sweepPerSample = startHz > 0.0 && n > 1 ? std::log(endHz / startHz) / static_cast<double>(n) : 0.0;
    // Converts cents to a natural logarithm: 1200 cents give ln 2, which doubles the pitch at the
    // vibrato's peak.
    const double vibratoDepth = pitch.vibratoCents / 1200.0 * std::numbers::ln2;
    const double d = std::clamp(static_cast<double>(duty), 0.01, 0.99);
    const bool vibrato = vibratoDepth != 0.0 && pitch.vibratoHz > 0.0f;
    const double sweepStep = std::exp(sweepPerSample);
    std::vector<float> out(n);
    double phase = 0.0;
    double sweptHz = startHz;
    for (size_t i = 0; i < n; ++i) {
        double hz = sweptHz;
        if (vibrato) hz *= std::exp(vibratoDepth * sine(frac(pitch.vibratoHz * static_cast<double>(i) / kSynthRate)));
        // Vibrato can push the pitch past the limit applied to its start and end, so it is capped
        // again.
        double dt = std::min<double>(hz, kNyquist) / kSynthRate;
        out[i] = static_cast<float>(waveSample(wave, phase, dt, d));
        // The phase is accumulated step by step, so a changing pitch bends the wave without a
        // break.
        phase = frac(phase + dt);
        sweptHz *= sweepStep;
    }
    return Signal(std::move(out));
}

Signal tone(Wave wave, float hz, double seconds, float duty) {
    return tone(wave, Pitch{.startHz = hz}, seconds, duty);
}

Signal noise(NoiseColour colour, double seconds, uint32_t seed) {
    SynthRandom random(seed);
    std::vector<float> out(sampleCount(seconds));
    // Pink by a sum of leaky integrators at spread rates (a well-known close fit to
    // -3 dB per octave across the audible band).
    std::array<float, 7> b{};
    for (float& x : out) {
        float white = random.uniform(-1.0f, 1.0f);
        if (colour == NoiseColour::White) {
            x = white;
            continue;
        }
        b[0] = 0.99886f * b[0] + white * 0.0555179f;
        b[1] = 0.99332f * b[1] + white * 0.0750759f;
        b[2] = 0.96900f * b[2] + white * 0.1538520f;
        b[3] = 0.86650f * b[3] + white * 0.3104856f;
        b[4] = 0.55000f * b[4] + white * 0.5329522f;
        b[5] = -0.7616f * b[5] - white * 0.0168980f;
        x = (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362f) * 0.11f;
        // Set after the sum, so b[6] contributes the white value of the sample before.
        b[6] = white * 0.115926f;
    }
    return Signal(std::move(out));
}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880 Hz. Fractions lie between keys.
float noteHz(float midiNote) { return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f); }

PcmBuffer toPcm(const Signal& mono) { return toPcm(mono, mono); }

PcmBuffer toPcm(const Signal& left, const Signal& right) {
    const int n = std::max(left.size(), right.size());
    PcmBuffer pcm;
    pcm.samples.reserve(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        // Left comes before right in each pair, and the shorter side is padded with silence.
        pcm.samples.push_back(toInt16(i < left.size() ? left[i] : 0.0f));
        pcm.samples.push_back(toInt16(i < right.size() ? right[i] : 0.0f));
    }
    return pcm;
}

StereoMix StereoMix::loop(double seconds) {
    StereoMix mix;
    mix.left_ = Signal(seconds);
    mix.right_ = Signal(seconds);
    mix.wraps_ = true;
    return mix;
}

void StereoMix::add(const Signal& part, double atSeconds, float gain, float pan) {
    // Equal-power panning maps -1..1 to an angle from 0 to a quarter turn. The centre gives each
    // side about 0.707, so the summed power is the same at every position.
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4.0;
    const float toLeft = gain * static_cast<float>(std::cos(angle));
    const float toRight = gain * static_cast<float>(std::sin(angle));
    if (!wraps_) {
        left_.mix(part, atSeconds, toLeft);
        right_.mix(part, atSeconds, toRight);
        return;
    }
    const long n = left_.size();
    // An empty loop has no place to wrap to, and the modulo below would divide by zero.
    if (n == 0) return;
    const long start = std::lround(atSeconds * kSynthRate);
    for (long i = 0; i < part.size(); ++i) {
        // The second modulo handles starts before 0: with n = 100, position -5 becomes 95. A tail
        // past the end is added to the beginning, so the loop repeats without a cut.
        int at = static_cast<int>(((start + i) % n + n) % n);
        left_[at] += toLeft * part[static_cast<int>(i)];
        right_[at] += toRight * part[static_cast<int>(i)];
    }
}

float StereoMix::peak() const { return std::max(left_.peak(), right_.peak()); }

void StereoMix::normalise(float peakLevel) {
    const float p = peak();
    if (p <= 0.0f) return;
    // Both sides get the same factor, taken from the louder one, which preserves the stereo
    // balance.
    left_.gain(peakLevel / p);
    right_.gain(peakLevel / p);
}

// Qualified because the member's own name hides the free function.
PcmBuffer StereoMix::toPcm() const { return engine::toPcm(left_, right_); }

}  // namespace engine
