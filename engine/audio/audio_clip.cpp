/*
 * Keeps clips by name and makes a recipe clip's samples when they are first asked for. Both forms
 * of add go through put, the one place where a clip is replaced. The library owns its clips, so a
 * pointer from add or get ends when its name is added again.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio_device.h"

namespace engine {

// length_ is declared after pcm_, so pcm_ is already filled when its seconds are taken.
AudioClip::AudioClip(std::string name, PcmBuffer pcm)
    : name_(std::move(name)), pcm_(std::move(pcm)), length_(pcm_.seconds()) {}

AudioClip::AudioClip(std::string name, float length, std::function<PcmBuffer()> make)
    : name_(std::move(name)), make_(std::move(make)), length_(length) {}

const PcmBuffer& AudioClip::pcm() {
    if (make_) {
        pcm_ = make_();
        // An empty recipe is what tells samplesIfMade that the samples exist.
        make_ = nullptr;
    }
    return pcm_;
}

AudioClip* AudioLibrary::put(const std::string& name, std::unique_ptr<AudioClip> clip) {
    auto& slot = clips_[name];
    // Must come before the assignment, which destroys the old clip and the samples its voices
    // read.
    if (slot && releaser_) releaser_(*slot);
    slot = std::move(clip);
    return slot.get();
}

AudioClip* AudioLibrary::add(const std::string& name, PcmBuffer pcm) {
    return put(name, std::make_unique<AudioClip>(name, std::move(pcm)));
}

AudioClip* AudioLibrary::add(const std::string& name, float length, std::function<PcmBuffer()> make) {
    return put(name, std::make_unique<AudioClip>(name, length, std::move(make)));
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
