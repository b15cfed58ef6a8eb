#pragma once
// A sound ready to play: synthesised PCM, which the mixer reads as it is (no copy).
// A clip may be registered with its length and a recipe instead of its samples: a silent
// run (the null device plays a clip for its length) then never synthesises it, and
// anything that asks for the samples gets them made on that first use.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/synth.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, PcmBuffer pcm);
    // Made by `make` on first use of pcm(); `length` must be what it makes.
    AudioClip(std::string name, float length, std::function<PcmBuffer()> make);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds
    const PcmBuffer& pcm();
    // The samples a voice may be playing: null while they are not made yet.
    const int16_t* samplesIfMade() const { return make_ ? nullptr : pcm_.samples.data(); }

private:
    std::string name_;
    PcmBuffer pcm_;
    std::function<PcmBuffer()> make_;  // empty once the samples are made
    float length_;
};

// Clips by name, made once at start-up.
class AudioLibrary {
public:
    AudioClip* add(const std::string& name, PcmBuffer pcm);
    AudioClip* add(const std::string& name, float length, std::function<PcmBuffer()> make);
    AudioClip* get(const std::string& name) const;
    // The running engine's library, if any.
    static AudioLibrary* current();
    // Called with a clip just before a clip of the same name replaces it (the device stops
    // its voices, which read its samples).
    void setReleaser(std::function<void(const AudioClip&)> releaser) { releaser_ = std::move(releaser); }

private:
    AudioClip* put(const std::string& name, std::unique_ptr<AudioClip> clip);

    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::function<void(const AudioClip&)> releaser_;
};

}  // namespace engine
