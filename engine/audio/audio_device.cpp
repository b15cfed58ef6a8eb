/*
 * Opens SDL's audio output and plays clips on mixer channels. Everything hangs on open_: while it
 * is false, playing returns -1 and the other channel calls do nothing. The device owns the clip
 * library, whose chunks depend on the mixer.
 */
#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

AudioDevice::~AudioDevice() {
    if (!open_) return;
    // Silences all channels before the chunks they read from are freed.
    Mix_HaltChannel(-1);
    library_ = AudioLibrary();  // chunks go before the mixer closes
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::open(bool silent) {
    if (open_ || silent) return open_;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("no sound device, playing silent: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kSynthRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Log(std::string("no sound device, playing silent: ") + Mix_GetError());
        // Undone here because the destructor only cleans up after a successful open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Effects overlap freely; the game never runs short of channels in practice.
    Mix_AllocateChannels(32);
    open_ = true;
    return true;
}

int AudioDevice::playChunk(AudioClip& clip, float volume, bool loop) {
    if (!open_) return -1;
    Mix_Chunk* chunk = clip.chunk();
    if (!chunk) return -1;
    // The first -1 takes any free channel; as the loop count, -1 repeats forever and 0 plays once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // A channel keeps the volume of its previous sound, so it is set for each new one.
    if (channel >= 0) setChannelVolume(channel, volume);
    return channel;
}

void AudioDevice::setChannelVolume(int channel, float volume) {
    if (!open_ || channel < 0) return;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f));
}

void AudioDevice::stopChannel(int channel, AudioClip* clip) {
    if (!open_ || channel < 0 || !clip) return;
    if (Mix_Playing(channel) && Mix_GetChunk(channel) == clip->chunk()) Mix_HaltChannel(channel);
}

AudioDevice* AudioDevice::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<AudioDevice>() : nullptr;
}

}  // namespace engine
