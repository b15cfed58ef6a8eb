#pragma once
// The game's mixer: a fixed set of voices, each playing one clip's 16-bit interleaved
// stereo samples at a volume, once or in a loop, summed into the sound device's buffer.
// It takes no lock and knows nothing of SDL: the sound device calls mix() from its audio
// callback and holds its device lock around every other call (AudioDevice), and the
// tests drive it directly. Nothing here allocates after construction.
//
// A voice is named by a VoiceId that carries the voice's slot and how often that slot has
// been started, so the id of a finished voice whose slot now plays something else never
// stops or changes the newcomer. The samples are the caller's: they must stay put while a
// voice plays them (stopSamples() lets them go).
#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class Mixer {
public:
    static constexpr int kVoices = 32;
    using VoiceId = uint32_t;
    static constexpr VoiceId kNoVoice = 0;

    // Starts `values` interleaved stereo samples (left, right, ...) on a free voice at
    // `volume` (clamped to 0..1). A loop starts again at its first sample at its end, for
    // ever; anything else frees its voice at its end. kNoVoice when every voice is busy or
    // there is nothing to play.
    VoiceId play(const int16_t* samples, size_t values, float volume, bool loop);
    void setVolume(VoiceId voice, float volume);
    void stop(VoiceId voice);
    // Stops every voice playing these samples (their owner is about to free them).
    void stopSamples(const int16_t* samples);
    void stopAll();
    bool isPlaying(VoiceId voice) const;
    int voicesPlaying() const;

    // Adds every playing voice into `out` (interleaved stereo, `values` samples), which
    // it first silences: each sample is the sum of the voices' samples times their volume,
    // clipped to the 16-bit range. Moves every voice on by what it played.
    void mix(int16_t* out, size_t values);
    // Stereo frames mix() has written since the mixer was made.
    uint64_t framesMixed() const { return framesMixed_; }

private:
    struct Voice {
        const int16_t* samples = nullptr;  // null: free
        size_t values = 0;
        size_t position = 0;
        int32_t gain = 0;  // volume in 1/65536
        bool loop = false;
        uint32_t starts = 0;
    };
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;

    std::array<Voice, kVoices> voices_{};
    std::array<int32_t, 4096> sum_{};  // one device buffer's worth at a time
    uint64_t framesMixed_ = 0;
};

}  // namespace engine
