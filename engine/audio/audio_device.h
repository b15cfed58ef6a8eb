#pragma once
// The sound device. open() opens SDL's audio device at the synthesiser's format and plays
// the clips through the engine's own mixer (mixer.h) from the device's callback; where no
// device opens (headless, CI, a machine without sound) the game runs silent on a null
// device and nothing else changes. Also holds the clip library.
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioDevice : public Subsystem {
public:
    using VoiceId = Mixer::VoiceId;
    static constexpr VoiceId kNoVoice = Mixer::kNoVoice;

    AudioDevice();
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // `silent` asks for the null device straight away.
    bool open(bool silent);
    bool hasDevice() const { return device_ != 0; }
    AudioLibrary& library() { return library_; }

    // Voice control for AudioSource; all no-ops on the null device (play gives kNoVoice).
    // A voice that is not looped frees itself at the clip's end, so a sound nobody wants
    // to stop needs no owner. A clip whose samples are not the device's format (16-bit
    // stereo at kSynthRate) is refused with a log line naming it.
    VoiceId play(AudioClip& clip, float volume, bool loop);
    void setVolume(VoiceId voice, float volume);
    void stop(VoiceId voice);
    bool isPlaying(VoiceId voice) const;
    // Voices playing now (0 on the null device).
    int voicesPlaying() const;
    // Stereo frames handed to the device so far (0 on the null device).
    uint64_t framesMixed() const;

    static AudioDevice* current();

private:
    static void fill(void* self, uint8_t* stream, int bytes);
    void stopClip(const AudioClip& clip);

    uint32_t device_ = 0;  // SDL's device id, 0 for the null device
    Mixer mixer_;
    AudioLibrary library_;
};

}  // namespace engine
