#pragma once
// A sound ready to play: synthesised PCM plus, when a device is open, the mixer's copy.
#include <map>
#include <memory>
#include <string>

#include "engine/audio/synth.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, PcmBuffer pcm);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds
    const PcmBuffer& pcm() const { return pcm_; }
    // The mixer's chunk, made on first use while a device is open.
    Mix_Chunk* chunk();

private:
    std::string name_;
    PcmBuffer pcm_;
    float length_;
    Mix_Chunk* chunk_ = nullptr;
};

// Clips by name, made once at start-up.
class AudioLibrary {
public:
    AudioClip* add(const std::string& name, PcmBuffer pcm);
    AudioClip* get(const std::string& name) const;
    // The running engine's library, if any.
    static AudioLibrary* current();

private:
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
};

}  // namespace engine
