#include "game/audio/clips.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <tuple>

#include "engine/core/jobs.h"

namespace game {
namespace {

using engine::Adsr;
using engine::NoiseColour;
using engine::Pitch;
using engine::Signal;
using engine::Wave;
using engine::noise;
using engine::noteHz;
using engine::tone;

// Every effect ends here: fades against clicks at both edges, then its level. Peaks
// stay below full scale so effects that overlap in the mixer have some headroom, and
// are chosen per clip for loudness rather than alike: a sustained buzz or brass note
// sounds far louder than a click or a crack of the same peak, so those peak lower.
PcmBuffer finish(Signal s, float peak, float fadeIn = 0.001f, float fadeOut = 0.01f) {
    s.fade(fadeIn, fadeOut).normalise(peak);
    return engine::toPcm(s);
}

// Layers are levelled before mixing so the mix gains below mean what they say.
Signal unit(Signal s) {
    s.normalise(1.0f);
    return s;
}

// A struck metal bar: a few partials, the higher ones dying sooner.
Signal chime(float hz, double seconds, float decay) {
    struct Partial {
        float ratio, level, decayScale;
    };
    constexpr std::array<Partial, 4> kPartials = {{{1.0f, 1.0f, 1.0f}, {2.0f, 0.35f, 0.6f},
                                                   {3.01f, 0.15f, 0.4f}, {5.4f, 0.08f, 0.2f}}};
    Signal s(seconds);
    for (const Partial& p : kPartials) {
        s.mix(tone(Wave::Sine, hz * p.ratio, seconds).strike(0.001f, decay * p.decayScale), 0.0, p.level);
    }
    return s;
}

// A marimba bar: the fundamental, the bar's fourth-harmonic overtone that gives the
// wooden "tock", and a soft mallet tick. Higher bars ring shorter, as real ones do.
Signal marimba(float hz, uint32_t seed) {
    const float ring = std::clamp(260.0f / hz, 0.25f, 0.7f);
    Signal s = tone(Wave::Sine, hz, ring).strike(0.002f, ring);
    s.mix(tone(Wave::Sine, hz * 4.0f, ring).strike(0.001f, ring * 0.25f), 0.0, 0.3f);
    s.mix(unit(noise(NoiseColour::White, 0.01, seed).lowPass(3000.0f)).strike(0.0005f, 0.006f), 0.0, 0.06f);
    return s;
}

// A short chiptune pulse note.
Signal chipNote(float midi, double seconds, float duty) {
    return tone(Wave::Square, noteHz(midi), seconds, duty)
        .adsr(Adsr{.attack = 0.004f, .decay = 0.06f, .sustain = 0.6f, .release = 0.04f})
        .lowPass(5000.0f);
}

PcmBuffer tap() {
    Signal s = tone(Wave::Sine, Pitch{.startHz = 1900.0f, .endHz = 1100.0f}, 0.07).strike(0.001f, 0.05f);
    s.mix(unit(noise(NoiseColour::White, 0.02, 11).highPass(2500.0f)).strike(0.0005f, 0.012f), 0.0, 0.3f);
    return finish(s.lowPass(7000.0f), 0.45f);
}

PcmBuffer buy() {
    Signal s(0.75);
    // The drawer's mechanical clack, then a bright rising arpeggio and the bell.
    s.mix(unit(noise(NoiseColour::White, 0.04, 12).highPass(800.0f).lowPass(4000.0f)).strike(0.0005f, 0.03f),
          0.0, 0.5f);
    s.mix(tone(Wave::Square, 330.0f, 0.04).strike(0.001f, 0.03f).lowPass(2000.0f), 0.0, 0.25f);
    constexpr std::array<float, 4> kArpeggio = {83, 88, 92, 95};
    for (size_t i = 0; i < kArpeggio.size(); ++i) {
        double at = 0.05 + 0.05 * static_cast<double>(i);
        s.mix(tone(Wave::Square, noteHz(kArpeggio[i]), 0.12, 0.25f).strike(0.002f, 0.12f).lowPass(6000.0f), at, 0.3f);
        s.mix(chime(noteHz(kArpeggio[i]), 0.2, 0.15f), at, 0.3f);
    }
    s.mix(chime(noteHz(100), 0.5, 0.45f), 0.25, 0.6f);
    s.reverb(0.4f, 0.15f).resize(0.75);
    return finish(s, 0.85f, 0.001f, 0.05f);
}

PcmBuffer error() {
    auto buzz = [] {
        Signal b = tone(Wave::Square, Pitch{.startHz = 116.0f, .endHz = 106.0f}, 0.13);
        b.mix(tone(Wave::Saw, Pitch{.startHz = 117.5f, .endHz = 107.5f}, 0.13), 0.0, 0.6f);
        return b.lowPass(1800.0f).drive(1.5f).adsr(Adsr{.attack = 0.005f, .decay = 0.02f, .sustain = 0.85f, .release = 0.03f});
    };
    Signal s(0.33);
    s.mix(buzz(), 0.0).mix(buzz(), 0.18);
    return finish(s, 0.4f);
}

PcmBuffer coin() {
    Signal s(0.5);
    s.mix(tone(Wave::Square, noteHz(83), 0.07).adsr(Adsr{.attack = 0.002f, .decay = 0.02f, .sustain = 0.8f, .release = 0.01f}),
          0.0, 0.4f);
    s.mix(tone(Wave::Square, noteHz(88), 0.43).strike(0.002f, 0.38f), 0.07, 0.4f);
    s.mix(chime(noteHz(88), 0.43, 0.38f), 0.07, 0.4f);
    s.lowPass(7000.0f);
    engine::SynthRandom random(21);
    for (int i = 0; i < 5; ++i) {
        double at = random.uniform(0.08f, 0.35f);
        s.mix(tone(Wave::Sine, random.uniform(3500.0f, 6000.0f), 0.08).strike(0.001f, 0.06f), at, 0.12f);
    }
    return finish(s, 0.8f, 0.001f, 0.03f);
}

PcmBuffer glassCrack() {
    Signal s(0.9);
    // The break itself: a sharp crack over a bright crash and a duller body.
    s.mix(unit(noise(NoiseColour::White, 0.02, 31)).strike(0.0003f, 0.015f), 0.0, 1.0f);
    s.mix(unit(noise(NoiseColour::White, 0.5, 32).highPass(1800.0f)).strike(0.002f, 0.35f), 0.0, 0.6f);
    s.mix(unit(noise(NoiseColour::Pink, 0.2, 33).highPass(600.0f).lowPass(5000.0f)).strike(0.001f, 0.12f), 0.0, 0.5f);
    // Shards landing: mostly early, thinning out, each a tiny ringing piece of glass.
    engine::SynthRandom random(34);
    for (int i = 0; i < 14; ++i) {
        float u = random.uniform(0.0f, 1.0f);
        double at = 0.02 + 0.68 * u * u;
        float hz = random.uniform(2800.0f, 7500.0f);
        Signal shard = tone(Wave::Sine, hz, 0.15);
        shard.mix(tone(Wave::Sine, hz * 2.7f, 0.15), 0.0, 0.3f).strike(0.0005f, random.uniform(0.04f, 0.12f));
        s.mix(shard, at, 0.45f * (1.0f - static_cast<float>(at) / 0.8f));
    }
    s.reverb(0.35f, 0.12f).resize(0.9);
    return finish(s, 0.85f, 0.001f, 0.05f);
}

PcmBuffer bottleClink() {
    Signal s(0.2);
    // Wood under the knock, then the bottle's own ring.
    s.mix(tone(Wave::Sine, Pitch{.startHz = 190.0f, .endHz = 150.0f}, 0.1).strike(0.001f, 0.06f), 0.0, 0.8f);
    s.mix(unit(noise(NoiseColour::White, 0.03, 41).lowPass(2500.0f).highPass(300.0f)).strike(0.0005f, 0.015f), 0.0,
          0.4f);
    struct Mode {
        float hz, level, decay;
    };
    constexpr std::array<Mode, 3> kModes = {{{1750.0f, 0.35f, 0.12f}, {4100.0f, 0.18f, 0.08f}, {6900.0f, 0.09f, 0.05f}}};
    for (const Mode& m : kModes) s.mix(tone(Wave::Sine, m.hz, 0.2).strike(0.0008f, m.decay), 0.0, m.level);
    return finish(s, 0.8f, 0.001f, 0.02f);
}

PcmBuffer balloonPop() {
    Signal s(0.3);
    s.mix(unit(noise(NoiseColour::White, 0.25, 51).lowPass(9000.0f, 900.0f).highPass(250.0f)).strike(0.0003f, 0.08f),
          0.0, 1.0f);
    s.mix(tone(Wave::Sine, Pitch{.startHz = 110.0f, .endHz = 45.0f}, 0.12).strike(0.001f, 0.09f), 0.0, 0.5f);
    s.reverb(0.2f, 0.15f).resize(0.3);
    return finish(s, 0.9f, 0.0005f, 0.03f);
}

PcmBuffer rubberStretch() {
    // Creak: a sparse pulse train whose rate climbs with the pull; under it the rubber's
    // own wobbly rising tone.
    Signal s = tone(Wave::Square, Pitch{.startHz = 35.0f, .endHz = 95.0f}, 0.5, 0.06f).highPass(500.0f).lowPass(3500.0f);
    s.normalise(0.6f);
    Signal rubber = tone(Wave::Saw, Pitch{.startHz = 150.0f, .endHz = 380.0f, .vibratoHz = 11.0f, .vibratoCents = 40.0f}, 0.5)
                        .lowPass(900.0f, 2200.0f);
    s.mix(unit(rubber), 0.0, 0.5f).adsr(Adsr{.attack = 0.06f, .decay = 0.1f, .sustain = 0.8f, .release = 0.1f});
    return finish(s, 0.7f);
}

PcmBuffer whoosh() {
    // A band of air rising as the ball leaves; two poles a side so the band is narrow
    // enough to hear move.
    Signal s = noise(NoiseColour::Pink, 0.4, 61).highPass(300.0f, 1500.0f).highPass(300.0f, 1500.0f);
    s.lowPass(1200.0f, 6000.0f).lowPass(1200.0f, 6000.0f).normalise(1.0f).strike(0.12f, 0.28f);
    return finish(s, 0.75f);
}

PcmBuffer thud() {
    Signal s = tone(Wave::Sine, Pitch{.startHz = 130.0f, .endHz = 45.0f}, 0.22).strike(0.0015f, 0.16f);
    s.mix(unit(noise(NoiseColour::White, 0.04, 71).lowPass(500.0f)).strike(0.0005f, 0.03f), 0.0, 0.5f);
    s.drive(1.8f);
    return finish(s, 0.9f);
}

// The three stars climb a major triad, so lit one after another they sound as a phrase.
PcmBuffer star(int index) {
    constexpr std::array<float, 3> kMainNotes = {84, 88, 91};
    const float main = kMainNotes[static_cast<size_t>(index)];
    const bool last = index == 2;
    const double length = last ? 0.95 : 0.75;
    Signal s(length);
    s.mix(chime(noteHz(main - 5), 0.3, 0.2f), 0.0, 0.5f);
    s.mix(chime(noteHz(main), 0.65, 0.55f), 0.07, 1.0f);
    if (last) s.mix(chime(noteHz(main + 12), 0.7, 0.6f), 0.14, 0.5f);
    s.echo(0.12f, 0.3f, 0.2f).resize(length);
    return finish(s, 0.8f, 0.001f, 0.1f);
}

PcmBuffer levelClear() {
    constexpr double kStep = 0.11;
    Signal s(1.5);
    struct Note {
        float midi;
        int step;
        int steps;
    };
    constexpr std::array<Note, 6> kTune = {{{72, 0, 1}, {76, 1, 1}, {79, 2, 1}, {84, 3, 2}, {79, 5, 1}, {84, 6, 7}}};
    for (const Note& n : kTune) {
        s.mix(chipNote(n.midi, n.steps * kStep, 0.25f), n.step * kStep, 0.35f);
        s.mix(marimba(noteHz(n.midi), 80 + n.step), n.step * kStep, 0.4f);
    }
    // Final chord under the held top note.
    for (float m : {72.0f, 76.0f, 79.0f}) s.mix(chipNote(m, 0.75, 0.5f), 6 * kStep, 0.12f);
    for (auto [midi, step, seconds] : {std::tuple{48.0f, 0, 0.3}, {43.0f, 3, 0.3}, {48.0f, 6, 0.8}}) {
        s.mix(tone(Wave::Triangle, noteHz(midi), seconds)
                  .adsr(Adsr{.attack = 0.005f, .decay = 0.1f, .sustain = 0.6f, .release = 0.08f}),
              step * kStep, 0.4f);
    }
    s.mix(chime(noteHz(96), 0.6, 0.5f), 6 * kStep, 0.2f);
    s.reverb(0.5f, 0.15f).resize(1.5);
    return finish(s, 0.85f, 0.001f, 0.15f);
}

// A muted trombone sliding down in semitones; each note opens like a wah, the last one
// wobbles and closes.
Signal tromboneNote(float midi, double seconds, bool last) {
    const float hz = noteHz(midi);
    Pitch pitch{.startHz = hz, .endHz = hz * 0.985f};
    if (last) pitch = Pitch{.startHz = hz, .endHz = hz * 0.97f, .vibratoHz = 5.5f, .vibratoCents = 35.0f};
    Signal s = tone(Wave::Saw, pitch, seconds);
    s.mix(tone(Wave::Sine, pitch, seconds), 0.0, 0.3f);
    const float openHz = last ? 1400.0f : 300.0f;
    const float closeHz = last ? 350.0f : 1500.0f;
    s.lowPass(openHz, closeHz).lowPass(openHz, closeHz).drive(1.3f);
    return s.adsr(Adsr{.attack = 0.02f, .decay = 0.05f, .sustain = 0.85f, .release = 0.08f});
}

PcmBuffer levelFail() {
    constexpr std::array<float, 4> kNotes = {58, 57, 56, 55};
    Signal s(1.2);
    for (size_t i = 0; i < kNotes.size(); ++i) {
        const bool last = i + 1 == kNotes.size();
        s.mix(unit(tromboneNote(kNotes[i], last ? 0.48 : 0.22, last)), 0.24 * static_cast<double>(i), 1.0f);
    }
    return finish(s, 0.45f, 0.001f, 0.03f);
}

PcmBuffer outOfBalls() {
    Signal s(0.4);
    auto note = [](float midi, double seconds) {
        Signal n = tone(Wave::Square, noteHz(midi), seconds);
        n.mix(tone(Wave::Triangle, noteHz(midi - 12), seconds), 0.0, 0.6f);
        return n.lowPass(2500.0f).adsr(Adsr{.attack = 0.004f, .decay = 0.05f, .sustain = 0.7f, .release = 0.05f});
    };
    s.mix(note(67, 0.14), 0.0).mix(note(60, 0.22), 0.16);
    return finish(s, 0.5f);
}

PcmBuffer lock() {
    auto clack = [](float hz, uint32_t seed) {
        Signal c = unit(noise(NoiseColour::White, 0.05, seed).lowPass(1800.0f).highPass(200.0f)).strike(0.0005f, 0.04f);
        c.mix(tone(Wave::Square, hz, 0.05).strike(0.001f, 0.035f).lowPass(1200.0f), 0.0, 0.5f);
        return c;
    };
    // The bolt hits, then rattles back once against its stop.
    Signal s(0.18);
    s.mix(clack(180.0f, 81), 0.0).mix(clack(160.0f, 82), 0.07, 0.6f);
    return finish(s, 0.8f, 0.0005f, 0.02f);
}

PcmBuffer explosion() {
    Signal s(1.4);
    s.mix(unit(noise(NoiseColour::White, 0.05, 91)).strike(0.0005f, 0.04f), 0.0, 0.6f);
    // The blast's body closes from a roar to a low rumble as it dies.
    s.mix(unit(noise(NoiseColour::Pink, 1.4, 92).lowPass(4000.0f, 120.0f).lowPass(4000.0f, 120.0f)).strike(0.004f, 1.1f),
          0.0, 1.0f);
    s.mix(tone(Wave::Sine, Pitch{.startHz = 75.0f, .endHz = 28.0f}, 0.9).strike(0.003f, 0.8f), 0.0, 0.9f);
    s.mix(unit(noise(NoiseColour::White, 1.4, 93).lowPass(150.0f).lowPass(150.0f)).strike(0.08f, 1.3f), 0.0, 0.7f);
    s.normalise(1.0f).drive(2.0f).resize(1.4);
    return finish(s, 0.9f, 0.001f, 0.15f);
}

// ---- Music: eight bars at 140 beats a minute in C major, on an eighth-note grid.
// An eighth is exactly 9450 samples, so the loop (and every note in it) lands on whole
// samples and the loop length is exact.
constexpr int kStepSamples = 9450;
constexpr int kStepsPerBar = 8;
constexpr int kBars = 8;
constexpr int kSteps = kStepsPerBar * kBars;

double stepTime(int step) { return static_cast<double>(step) * kStepSamples / engine::kSynthRate; }

struct Bar {
    float root;                                 // bass root
    bool minor;
    std::array<float, kStepsPerBar> melody;     // 0 = rest
};

// C  G  Am  F  C  G  F  G: ends on the dominant so the last bar leads back to the first.
constexpr std::array<Bar, kBars> kSong = {{
    {48, false, {76, 0, 79, 0, 84, 83, 84, 0}},
    {43, false, {83, 0, 79, 0, 74, 0, 79, 0}},
    {45, true, {81, 0, 84, 0, 88, 86, 84, 0}},
    {41, false, {81, 0, 77, 0, 72, 74, 77, 0}},
    {48, false, {76, 0, 79, 0, 84, 83, 84, 86}},
    {43, false, {88, 0, 86, 0, 83, 0, 79, 0}},
    {41, false, {81, 79, 77, 0, 81, 0, 84, 0}},
    {43, false, {83, 0, 86, 84, 83, 0, 79, 0}},
}};

struct Kit {
    Signal kick, snare, hat;
};

Kit drumKit() {
    Kit kit;
    kit.kick = tone(Wave::Sine, Pitch{.startHz = 150.0f, .endHz = 50.0f}, 0.15).strike(0.001f, 0.12f);
    kit.snare = unit(noise(NoiseColour::White, 0.12, 101).highPass(1200.0f).lowPass(6000.0f)).strike(0.001f, 0.1f);
    kit.snare.mix(tone(Wave::Sine, 200.0f, 0.06).strike(0.001f, 0.05f), 0.0, 0.4f);
    kit.hat = unit(noise(NoiseColour::White, 0.04, 102).highPass(7000.0f)).strike(0.0005f, 0.03f);
    return kit;
}

void addBar(engine::StereoMix& mix, const Kit& kit, int bar) {
    const Bar& b = kSong[static_cast<size_t>(bar)];
    const std::array<float, 3> triad = {0.0f, b.minor ? 3.0f : 4.0f, 7.0f};
    constexpr std::array<float, 4> kBassPattern = {0, 7, 12, 7};
    for (int i = 0; i < kStepsPerBar; ++i) {
        const int step = bar * kStepsPerBar + i;
        const double at = stepTime(step);
        if (b.melody[static_cast<size_t>(i)] > 0) {
            mix.add(marimba(noteHz(b.melody[static_cast<size_t>(i)]), 200 + step), at, 0.55f, 0.15f);
        }
        if (i % 2 == 0) {
            float bass = b.root + kBassPattern[static_cast<size_t>(i / 2)];
            Signal note = tone(Wave::Triangle, noteHz(bass), 0.2);
            note.mix(tone(Wave::Sine, noteHz(bass - 12), 0.2), 0.0, 0.5f)
                .adsr(Adsr{.attack = 0.004f, .decay = 0.08f, .sustain = 0.5f, .release = 0.06f});
            mix.add(note, at, 0.5f, 0.0f);
        } else {
            float arp = b.root + 24 + triad[static_cast<size_t>((i / 2) % 3)];
            mix.add(chipNote(arp, 0.1, 0.125f), at, 0.1f, -0.35f);
        }
        if (i == 0 || i == 4) mix.add(kit.kick, at, 0.6f);
        if (i == 2 || i == 6) mix.add(kit.snare, at, 0.22f);
        mix.add(kit.hat, at, i % 2 ? 0.12f : 0.05f, 0.3f);
    }
    // A short fill into the top of the loop.
    if (bar == kBars - 1) {
        mix.add(kit.snare, stepTime(kSteps - 1), 0.16f, 0.0f);
        mix.add(kit.snare, stepTime(kSteps - 1) + stepTime(1) / 2, 0.2f, 0.0f);
    }
}

PcmBuffer music() {
    auto mix = engine::StereoMix::loop(stepTime(kSteps));
    const Kit kit = drumKit();
    for (int bar = 0; bar < kBars; ++bar) addBar(mix, kit, bar);
    mix.normalise(0.7f);
    return mix.toPcm();
}

// `frames`: the length of what `make` makes, in sample frames, so a silent run knows how
// long each sound lasts without making it (clips_test checks every one).
struct Recipe {
    std::string_view name;
    PcmBuffer (*make)();
    size_t frames;
};

constexpr std::array kRecipes = {
    Recipe{"tap", tap, 3087},
    Recipe{"buy", buy, 33075},
    Recipe{"error", error, 14553},
    Recipe{"coin", coin, 22050},
    Recipe{"glass_crack", glassCrack, 39690},
    Recipe{"bottle_clink", bottleClink, 8820},
    Recipe{"balloon_pop", balloonPop, 13230},
    Recipe{"rubber_stretch", rubberStretch, 22050},
    Recipe{"whoosh", whoosh, 17640},
    Recipe{"thud", thud, 9702},
    Recipe{"star1", [] { return star(0); }, 33075},
    Recipe{"star2", [] { return star(1); }, 33075},
    Recipe{"star3", [] { return star(2); }, 41895},
    Recipe{"level_clear", levelClear, 66150},
    Recipe{"level_fail", levelFail, 52920},
    Recipe{"out_of_balls", outOfBalls, 17640},
    Recipe{"lock", lock, 7938},
    Recipe{"explosion", explosion, 61740},
    Recipe{kMusicClip, music, 604800},
};

constexpr auto kNames = [] {
    std::array<std::string_view, kRecipes.size()> names{};
    for (size_t i = 0; i < kRecipes.size(); ++i) names[i] = kRecipes[i].name;
    return names;
}();

const Recipe* findRecipe(std::string_view name) {
    for (const Recipe& r : kRecipes) {
        if (r.name == name) return &r;
    }
    return nullptr;
}

}  // namespace

std::span<const std::string_view> clipNames() { return kNames; }

bool isClipName(std::string_view name) { return findRecipe(name) != nullptr; }

PcmBuffer makeClip(std::string_view name) {
    if (const Recipe* r = findRecipe(name)) return r->make();
    std::string known;
    for (std::string_view n : kNames) known += (known.empty() ? "" : ", ") + std::string(n);
    throw std::invalid_argument("unknown sound clip \"" + std::string(name) + "\" (clips are: " + known + ")");
}

std::map<std::string, PcmBuffer, std::less<>> makeAllClips() {
    std::array<PcmBuffer, kRecipes.size()> made;
    std::array<std::function<void()>, kRecipes.size()> jobs;
    for (size_t i = 0; i < kRecipes.size(); ++i) jobs[i] = [&made, i] { made[i] = kRecipes[i].make(); };
    engine::runJobs(jobs);
    std::map<std::string, PcmBuffer, std::less<>> clips;
    for (size_t i = 0; i < kRecipes.size(); ++i) clips.emplace(kRecipes[i].name, std::move(made[i]));
    return clips;
}

size_t clipFrames(std::string_view name) {
    const Recipe* r = findRecipe(name);
    if (!r) makeClip(name);  // throws, naming the clips there are
    return r->frames;
}

float clipSeconds(std::string_view name) {
    const Recipe* r = findRecipe(name);
    if (!r) makeClip(name);  // throws, naming the clips there are
    return PcmBuffer::secondsOf(r->frames * 2, 2, engine::kSynthRate);
}

}  // namespace game
