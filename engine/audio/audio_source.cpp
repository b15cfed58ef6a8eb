/*
 * Starts and stops a clip on the current device but keeps its own clock: play() records the game
 * time and clip length, and isPlaying() answers from those, not from the device's voice.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"

namespace engine {

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::onDestroy() { stop(); }

void AudioSource::setVolume(float v) {
    volume_ = v;
    if (AudioDevice* d = AudioDevice::current(); d && isPlaying()) d->setVolume(voice_, v);
}

void AudioSource::play() {
    // Runs before the clip check, so playing with no clip still ends the previous sound.
    stop();
    if (!clip) return;
    startedAt_ = GameTime().time;
    playingLength_ = clip->length();
    if (AudioDevice* d = AudioDevice::current()) voice_ = d->play(*clip, volume_, loop);
}

void AudioSource::stop() {
    if (AudioDevice* d = AudioDevice::current(); d && isPlaying()) d->stop(voice_);
    voice_ = Mixer::kNoVoice;
    startedAt_ = -1;
}

bool AudioSource::isPlaying() const {
    if (startedAt_ < 0) return false;
    if (loop) return true;
    Engine* e = Engine::currentOrNull();
    // A 2 second clip started at 10 is playing at 11.9 and over at 12.
    return e && e->time().time < startedAt_ + playingLength_;
}

}  // namespace engine
