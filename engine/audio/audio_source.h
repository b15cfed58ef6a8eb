#pragma once
// A component that plays a clip. Whether it is playing is judged by game time against
// the clip's length, with or without a sound device, so a run with a null device
// (headless, CI, a phone with no audio) behaves exactly like one with sound.
#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float v);

    void play();
    void stop();
    bool isPlaying() const;

    void awake() override;
    void onDestroy() override;

private:
    float volume_ = 1;
    double startedAt_ = -1;  // game time of the last play, -1 when stopped
    float playingLength_ = 0;
    Mixer::VoiceId voice_ = Mixer::kNoVoice;  // the device's voice, none on the null device
};

}  // namespace engine
