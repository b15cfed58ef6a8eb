/*
 * Holds sounds by name and turns them into mixer chunks on demand. A clip starts with samples or
 * with a recipe; pcm() runs the recipe, and chunk() goes through pcm() before copying the samples
 * into a buffer for SDL_mixer. The library owns the clips and hands out plain pointers.
 */
#include "engine/audio/audio_clip.h"

#include <SDL_mixer.h>

#include <cstring>

#include "engine/audio/audio_device.h"

namespace engine {

// length_ reads the pcm_ member, not the moved-from parameter, so pcm_ must stay declared before
// length_.
AudioClip::AudioClip(std::string name, PcmBuffer pcm)
    : name_(std::move(name)), pcm_(std::move(pcm)), length_(pcm_.seconds()) {}

AudioClip::AudioClip(std::string name, float length, std::function<PcmBuffer()> make)
    : name_(std::move(name)), make_(std::move(make)), length_(length) {}

const PcmBuffer& AudioClip::pcm() {
    // A non-empty make_ marks samples still to be made; clearing it makes the recipe run once.
    if (make_) {
        pcm_ = make_();
        make_ = nullptr;
    }
    return pcm_;
}

AudioClip::~AudioClip() {
    if (chunk_) {
        // A quick-loaded chunk does not own its samples, so Mix_FreeChunk leaves the buffer to
        // this class.
        SDL_free(chunk_->abuf);
        chunk_->abuf = nullptr;
        Mix_FreeChunk(chunk_);
    }
}

Mix_Chunk* AudioClip::chunk() {
    if (chunk_ || pcm().samples.empty()) return chunk_;
    // The device is opened at the synthesiser's own format, so the samples go in as they are.
    Uint32 bytes = static_cast<Uint32>(pcm_.samples.size() * sizeof(int16_t));
    auto* buffer = static_cast<Uint8*>(SDL_malloc(bytes));
    if (!buffer) return nullptr;
    std::memcpy(buffer, pcm_.samples.data(), bytes);
    chunk_ = Mix_QuickLoad_RAW(buffer, bytes);
    if (!chunk_) SDL_free(buffer);
    return chunk_;
}

AudioClip* AudioLibrary::add(const std::string& name, PcmBuffer pcm) {
    // Reusing a name destroys the earlier clip, and pointers to it with it.
    auto& slot = clips_[name];
    slot = std::make_unique<AudioClip>(name, std::move(pcm));
    return slot.get();
}

AudioClip* AudioLibrary::add(const std::string& name, float length, std::function<PcmBuffer()> make) {
    auto& slot = clips_[name];
    slot = std::make_unique<AudioClip>(name, length, std::move(make));
    return slot.get();
}

AudioClip* AudioLibrary::get(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

AudioLibrary* AudioLibrary::current() {
    AudioDevice* d = AudioDevice::current();
    return d ? &d->library() : nullptr;
}

}  // namespace engine
