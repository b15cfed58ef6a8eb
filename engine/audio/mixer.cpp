/*
 * Sums up to 32 voices into a 16-bit stereo buffer. play() claims the first free slot and returns
 * an id, which find() must match before a stop or volume change reaches a voice. A null samples
 * pointer is the only mark of a free slot, so stopping is one write and mix() passes the voice
 * over.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Volume 0.5 gives 32768 and 1 gives 65536; the shift by 16 in mix() undoes this scale.
int32_t gainOf(float volume) {
    return static_cast<int32_t>(std::lround(std::clamp(volume, 0.f, 1.f) * 65536.f));
}

// Slot in the low byte (1-based, so no id is 0), starts of that slot above it.
Mixer::VoiceId idOf(int slot, uint32_t starts) { return (starts << 8) | static_cast<uint32_t>(slot + 1); }

}  // namespace

Mixer::VoiceId Mixer::play(const int16_t* samples, size_t values, float volume, bool loop) {
    values -= values % 2;  // whole stereo frames only
    if (!samples || values == 0) return kNoVoice;
    for (int slot = 0; slot < kVoices; ++slot) {
        Voice& v = voices_[static_cast<size_t>(slot)];
        if (v.samples) continue;
        uint32_t starts = v.starts + 1;
        if (starts >= (1u << 24)) starts = 1;  // the id's upper 24 bits wrap, never to 0
        // Carries the start count over while resetting the rest, so ids from the slot's earlier
        // sounds stop matching. Slot 0 on its first start gives id 257.
        v = Voice{samples, values, 0, gainOf(volume), loop, starts};
        return idOf(slot, starts);
    }
    return kNoVoice;
}

Mixer::Voice* Mixer::find(VoiceId voice) {
    return const_cast<Voice*>(static_cast<const Mixer*>(this)->find(voice));
}

const Mixer::Voice* Mixer::find(VoiceId voice) const {
    // A low byte of 0 wraps to a huge unsigned slot, which the range check below rejects.
    uint32_t slot = (voice & 0xff) - 1;
    if (voice == kNoVoice || slot >= static_cast<uint32_t>(kVoices)) return nullptr;
    const Voice& v = voices_[slot];
    return v.samples && v.starts == (voice >> 8) ? &v : nullptr;
}

void Mixer::setVolume(VoiceId voice, float volume) {
    if (Voice* v = find(voice)) v->gain = gainOf(volume);
}

void Mixer::stop(VoiceId voice) {
    if (Voice* v = find(voice)) v->samples = nullptr;
}

void Mixer::stopSamples(const int16_t* samples) {
    if (!samples) return;
    for (Voice& v : voices_)
        if (v.samples == samples) v.samples = nullptr;
}

void Mixer::stopAll() {
    for (Voice& v : voices_) v.samples = nullptr;
}

bool Mixer::isPlaying(VoiceId voice) const { return find(voice) != nullptr; }

int Mixer::voicesPlaying() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples; }));
}

void Mixer::mix(int16_t* out, size_t values) {
    values -= values % 2;
    for (size_t done = 0; done < values;) {
        size_t chunk = std::min(values - done, sum_.size());
        std::fill_n(sum_.begin(), chunk, 0);
        for (Voice& v : voices_) {
            // A looped clip shorter than the chunk goes round repeatedly: 6 values in a chunk of
            // 16 run as 6, 6 and 4. play() refuses empty clips, so a run is never 0 and this loop
            // ends.
            for (size_t i = 0; i < chunk && v.samples;) {
                size_t run = std::min(chunk - i, v.values - v.position);
                const int16_t* from = v.samples + v.position;
                // The extreme product, -32768 times 65536, is exactly the lowest 32-bit value, so
                // a gain above 65536 could overflow.
                for (size_t k = 0; k < run; ++k) sum_[i + k] += (from[k] * v.gain) >> 16;
                i += run;
                v.position += run;
                if (v.position == v.values) {
                    v.position = 0;
                    if (!v.loop) v.samples = nullptr;
                }
            }
        }
        for (size_t i = 0; i < chunk; ++i)
            out[done + i] = static_cast<int16_t>(std::clamp<int32_t>(sum_[i], INT16_MIN, INT16_MAX));
        done += chunk;
    }
    framesMixed_ += values / 2;
}

}  // namespace engine
