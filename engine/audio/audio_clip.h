#pragma once
// A sound ready to play: synthesised PCM plus, when a device is open, the mixer's copy.
// A clip may be registered with its length and a recipe instead of its samples: a silent
// run (the null device plays a clip for its length) then never synthesises it, and
// anything that asks for the samples gets them made on that first use.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/synth.h"

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, PcmBuffer pcm);
    // Made by `make` on first use of pcm() or chunk(); `length` must be what it makes.
    AudioClip(std::string name, float length, std::function<PcmBuffer()> make);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds
    const PcmBuffer& pcm();
    // The mixer's chunk, made on first use while a device is open.
    Mix_Chunk* chunk();

private:
    std::string name_;
    PcmBuffer pcm_;
    std::function<PcmBuffer()> make_;  // empty once the samples are made
    float length_;
    Mix_Chunk* chunk_ = nullptr;
};

// Clips by name, made once at start-up.
class AudioLibrary {
public:
    AudioClip* add(const std::string& name, PcmBuffer pcm);
    AudioClip* add(const std::string& name, float length, std::function<PcmBuffer()> make);
    AudioClip* get(const std::string& name) const;
    // The running engine's library, if any.
    static AudioLibrary* current();

private:
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
};

}  // namespace engine
