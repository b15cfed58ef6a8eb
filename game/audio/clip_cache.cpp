/*
 * Turns the game's clips into a cache file and back, falling back to synthesis whenever the file
 * can't be used. Writer and reader share one layout, so a change to the fields or their order in
 * one must be made in the other. The reader goes through the index first, checking and sizing each
 * clip, and only then loads all samples in one call.
 */
#include "game/audio/clip_cache.h"

#include <cstdint>
#include <span>
#include <vector>

#include "engine/platform/cache_file.h"
#include "engine/platform/cache_folder.h"
#include "engine/platform/cache_index.h"

namespace game {
namespace {

// The index: u32 clip count, then per clip: u32 name length, name, i32 sample rate,
// i32 channels, u64 samples. The samples are the file's chunks in the same order; each
// clip holds exactly what its recipe makes (clipFrames, two channels at kSynthRate).
constexpr std::uint32_t kMaxNameBytes = 64;

}  // namespace

std::filesystem::path soundCacheFile(const std::filesystem::path& folder) {
    return engine::cacheFilePath(folder, "sound", soundCodeKey());
}

std::string writeSoundCache(const std::filesystem::path& file, const ClipSet& clips) {
    engine::CacheIndexWriter index;
    index.put(static_cast<std::uint32_t>(clips.size()));
    // These spans view the samples inside `clips` without copying, so `clips` must stay unchanged
    // until the file is written.
    std::vector<std::span<const std::uint8_t>> samples;
    samples.reserve(clips.size());
    for (const auto& [name, pcm] : clips) {
        index.putText(name);
        index.put(static_cast<std::int32_t>(pcm.sampleRate));
        index.put(static_cast<std::int32_t>(pcm.channels));
        index.put(static_cast<std::uint64_t>(pcm.samples.size()));
        const std::span<const std::int16_t> s(pcm.samples);
        samples.emplace_back(reinterpret_cast<const std::uint8_t*>(s.data()), s.size_bytes());
    }
    return engine::writeCacheFile(file, soundCodeKey(), index.text(), samples);
}

std::optional<ClipSet> readSoundCache(const std::filesystem::path& file, std::string& problem) {
    engine::CacheFileReader reader;
    if (!reader.open(file, soundCodeKey())) {
        problem = reader.problem();
        return std::nullopt;
    }
    auto bad = [&](const char* why) {
        problem = file.string() + ": " + why;
        return std::nullopt;
    };
    engine::CacheIndexReader in(reader.index());
    std::uint32_t count = 0;
    // Checked before the reserve below, so a damaged count never decides how much is allocated.
    if (!in.get(count) || count != clipNames().size() || count != reader.chunks()) return bad("bad index");
    ClipSet clips;
    std::vector<std::span<std::uint8_t>> into;
    into.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        std::int32_t rate = 0, channels = 0;
        std::uint64_t samples = 0;
        if (!in.getText(name, kMaxNameBytes) || !in.get(rate) || !in.get(channels) || !in.get(samples))
            return bad("bad index");
        // Runs before the resize, so the length comes from the recipe: 1000 frames need 2000
        // samples and a 4000-byte chunk. Refusing repeated names stops one clip from standing in
        // for another while the count still matches.
        if (!isClipName(name) || clips.count(name) || rate != engine::kSynthRate || channels != 2 ||
            samples != clipFrames(name) * 2 || reader.chunkBytes(i) != samples * sizeof(std::int16_t))
            return bad("the index does not describe the game's clips");
        PcmBuffer& pcm = clips[name];
        pcm.sampleRate = rate;
        pcm.channels = channels;
        pcm.samples.resize(samples);
        // The pointer stays good while later clips are added, because std::map does not move its
        // elements and this vector is not resized again.
        into.emplace_back(reinterpret_cast<std::uint8_t*>(pcm.samples.data()), pcm.samples.size() * sizeof(std::int16_t));
    }
    if (!in.atEnd()) return bad("bad index");
    if (!reader.readAll(into)) {
        problem = reader.problem();
        return std::nullopt;
    }
    return clips;
}

ClipSet cachedOrMadeClips() {
    const std::filesystem::path& folder = engine::cacheFolder();
    if (folder.empty()) return makeAllClips();
    const std::filesystem::path file = soundCacheFile(folder);
    std::string problem;
    // `*clips` is an lvalue, so without the move the whole set would be copied.
    if (std::optional<ClipSet> clips = readSoundCache(file, problem)) return std::move(*clips);
    ClipSet clips = makeAllClips();
    // Older files go only after a successful write; a failed one still returns the clips.
    if (writeSoundCache(file, clips).empty()) engine::removeOldCacheFiles(folder, "sound", 3);
    return clips;
}

}  // namespace game
