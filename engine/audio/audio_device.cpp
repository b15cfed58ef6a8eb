/*
 * Plays clips through SDL: play hands a clip's samples to the mixer, and SDL's audio thread pulls
 * the mix out through fill. Both threads use the one mixer, so the game's calls hold the device
 * lock around it. Until open succeeds device_ is 0, and those calls return early without touching
 * the mixer.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Holds the device's lock: the callback mixes on SDL's audio thread.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    // A copy would unlock the device a second time.
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

AudioDevice::AudioDevice() {
    // Lets the library stop a clip's voices before it frees the samples they read.
    library_.setReleaser([this](const AudioClip& clip) { stopClip(clip); });
}

AudioDevice::~AudioDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for a callback in progress; none runs after
    device_ = 0;
    // Matches the one SDL_InitSubSystem of a successful open; a failed open has already undone its
    // own.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::open(bool silent) {
    // A second call does not open another device, and a silent one leaves SDL's audio untouched.
    if (device_ || silent) return hasDevice();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("no sound device, playing silent: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSynthRate;
    // Signed 16-bit in the machine's byte order, which is what lets fill treat the stream as
    // int16_t.
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::fill;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always
    // sees the synthesiser's own format.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        Log(std::string("no sound device, playing silent: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = device;
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// SDL counts bytes and the mixer counts single samples: 4096 bytes are 2048 samples, or 1024
// stereo frames.
void AudioDevice::fill(void* self, uint8_t* stream, int bytes) {
    static_cast<AudioDevice*>(self)->mixer_.mix(reinterpret_cast<int16_t*>(stream),
                                                static_cast<size_t>(bytes) / sizeof(int16_t));
}

AudioDevice::VoiceId AudioDevice::play(AudioClip& clip, float volume, bool loop) {
    if (!device_) return kNoVoice;
    // May synthesise the clip on first use, so it is done before the lock is taken; under the lock
    // it would hold up the audio callback.
    const PcmBuffer& pcm = clip.pcm();
    // The mixer is given just a pointer and a count, so a wrong format has to be caught here.
    if (pcm.channels != 2 || pcm.sampleRate != kSynthRate) {
        LogError("audio clip " + clip.name() + ": " + std::to_string(pcm.channels) + " channels at " +
                 std::to_string(pcm.sampleRate) + " Hz; the device plays 2 at " + std::to_string(kSynthRate));
        return kNoVoice;
    }
    DeviceLock lock(device_);
    return mixer_.play(pcm.samples.data(), pcm.samples.size(), volume, loop);
}

void AudioDevice::setVolume(VoiceId voice, float volume) {
    if (!device_ || voice == kNoVoice) return;
    DeviceLock lock(device_);
    mixer_.setVolume(voice, volume);
}

void AudioDevice::stop(VoiceId voice) {
    if (!device_ || voice == kNoVoice) return;
    DeviceLock lock(device_);
    mixer_.stop(voice);
}

bool AudioDevice::isPlaying(VoiceId voice) const {
    if (!device_ || voice == kNoVoice) return false;
    DeviceLock lock(device_);
    return mixer_.isPlaying(voice);
}

int AudioDevice::voicesPlaying() const {
    if (!device_) return 0;
    DeviceLock lock(device_);
    return mixer_.voicesPlaying();
}

uint64_t AudioDevice::framesMixed() const {
    if (!device_) return 0;
    DeviceLock lock(device_);
    return mixer_.framesMixed();
}

void AudioDevice::stopClip(const AudioClip& clip) {
    if (!device_) return;
    DeviceLock lock(device_);
    // Null for a clip whose recipe has not run; no voice can be reading it, because play makes the
    // samples first.
    mixer_.stopSamples(clip.samplesIfMade());
}

AudioDevice* AudioDevice::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<AudioDevice>() : nullptr;
}

}  // namespace engine
