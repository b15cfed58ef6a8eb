#pragma once
// The sound device. open() tries SDL_mixer; where no device opens (headless, CI, a
// machine without sound) the game runs silent on a null device and nothing else
// changes. Also holds the clip library.
#include "engine/audio/audio_clip.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioDevice : public Subsystem {
public:
    ~AudioDevice() override;
    // `silent` asks for the null device straight away.
    bool open(bool silent);
    bool hasDevice() const { return open_; }
    AudioLibrary& library() { return library_; }

    // Mixer channel control for AudioSource; all no-ops on the null device.
    int playChunk(AudioClip& clip, float volume, bool loop);
    void setChannelVolume(int channel, float volume);
    // Stops the channel only while it still plays this clip (a finished channel is reused).
    void stopChannel(int channel, AudioClip* clip);

    static AudioDevice* current();

private:
    bool open_ = false;
    AudioLibrary library_;
};

}  // namespace engine
