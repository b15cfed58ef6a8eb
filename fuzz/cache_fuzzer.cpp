// Cache files: the painted art's, the synthesised sounds' and the file format itself. A
// checksum guards every part of a cache file, so random bytes would stop at the first
// check; this harness writes files whose checksums and key are right around what the
// input says, so the checks behind them are reached: the index's sizes and counts against
// their limits and against the chunks, the chunks' table against the file's size, the
// looks against what the sprite library takes. Whatever the input, a reader refuses the
// file or gives what it holds; a crash, a sanitizer report, an allocation beyond the
// limits or an accepted look the sprite library refuses is a fault.
//
// Input: one byte for the reader, then
//   0 art, 1 sounds: u16 index length, the index; the chunks, one a sprite or clip, of
//     the sizes the index states (where it can be read that far; else none), filled with
//     the bytes that follow;
//   2 the format: u8 flags, u16 index length, the index, u8 chunk count, 16 bytes a
//     chunk (its length and checksum), the data; the header is made for them, with the
//     format, the data's length or the chunks' checksums taken from the input where the
//     flags say so.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/cache_file.h"
#include "engine/render/sprite.h"
#include "fuzz/fuzz_folder.h"
#include "game/art/art_cache.h"
#include "game/audio/clip_cache.h"

namespace {

constexpr std::uint64_t kMaxMadeChunkBytes = 8u << 20;  // what the harness writes at most (the game's clips: 4.4 MB)

class Input {
public:
    Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}
    template <class T>
    T get() {
        T v{};
        const size_t take = std::min(sizeof v, n_);
        std::memcpy(&v, p_, take);
        p_ += take;
        n_ -= take;
        return v;
    }
    std::string_view bytes(size_t count) {
        count = std::min(count, n_);
        std::string_view s(reinterpret_cast<const char*>(p_), count);
        p_ += count;
        n_ -= count;
        return s;
    }
    std::string_view rest() { return bytes(n_); }

private:
    const uint8_t* p_;
    size_t n_;
};

// The chunk sizes an index states, read as the readers read it (cache_index.h layout);
// stops where the index cannot be read further.
class IndexWalk {
public:
    explicit IndexWalk(std::string_view in) : in_(in) {}
    template <class T>
    bool get(T& v) {
        if (in_.size() < sizeof v) return false;
        std::memcpy(&v, in_.data(), sizeof v);
        in_.remove_prefix(sizeof v);
        return true;
    }
    bool skip(size_t n) {
        if (in_.size() < n) return false;
        in_.remove_prefix(n);
        return true;
    }
    bool skipText() {
        std::uint32_t n = 0;
        return get(n) && skip(n);
    }

private:
    std::string_view in_;
};

std::vector<std::uint64_t> artChunkSizes(std::string_view index) {
    IndexWalk in(index);
    std::vector<std::uint64_t> sizes;
    std::uint32_t count = 0;
    if (!in.get(count)) return sizes;
    for (std::uint32_t i = 0; i < count && i < 64; ++i) {
        std::int32_t w = 0, h = 0;
        // name, pivot, space, size, offset, slices, edge, then the pixel size
        if (!in.skipText() || !in.skip(8 + 1 + 8 + 8 + 8 + 1) || !in.get(w) || !in.get(h)) break;
        sizes.push_back(static_cast<std::uint64_t>(static_cast<std::uint32_t>(w)) *
                        static_cast<std::uint32_t>(h) * 4);
    }
    return sizes;
}

std::vector<std::uint64_t> soundChunkSizes(std::string_view index) {
    IndexWalk in(index);
    std::vector<std::uint64_t> sizes;
    std::uint32_t count = 0;
    if (!in.get(count)) return sizes;
    for (std::uint32_t i = 0; i < count && i < 64; ++i) {
        std::uint64_t samples = 0;
        if (!in.skipText() || !in.skip(8) || !in.get(samples)) break;
        sizes.push_back(samples * 2);
    }
    return sizes;
}

// Chunks of these sizes filled with FILL over and over; none at all when they would be
// too large to write.
std::vector<std::vector<std::uint8_t>> chunksOf(const std::vector<std::uint64_t>& sizes, std::string_view fill) {
    std::uint64_t total = 0;
    for (std::uint64_t s : sizes) {
        if (s > kMaxMadeChunkBytes - total) return {};
        total += s;
    }
    std::vector<std::vector<std::uint8_t>> chunks;
    size_t at = 0;
    for (std::uint64_t s : sizes) {
        std::vector<std::uint8_t>& c = chunks.emplace_back(static_cast<size_t>(s), std::uint8_t{0x5a});
        if (!fill.empty())
            for (std::uint8_t& b : c) b = static_cast<std::uint8_t>(fill[at++ % fill.size()]);
    }
    return chunks;
}

std::string write(const std::filesystem::path& file, std::string_view key, std::string_view index,
                  const std::vector<std::vector<std::uint8_t>>& chunks) {
    std::vector<std::span<const std::uint8_t>> spans(chunks.begin(), chunks.end());
    return engine::writeCacheFile(file, key, index, spans);
}

void fuzzArt(const std::filesystem::path& file, Input& in) {
    const std::string_view index = in.bytes(in.get<std::uint16_t>());
    if (!write(file, game::artCodeKey(), index, chunksOf(artChunkSizes(index), in.rest())).empty()) return;
    std::string problem;
    std::optional<std::vector<game::ArtSprite>> art = game::readArtCache(file, problem);
    if (!art) return;
    // What the reader accepts, the sprite library takes, as the catalogue registers it.
    for (game::ArtSprite& a : *art) {
        const std::string name = a.name;
        if (!game::addArtSprite(a))
            fuzz::fault("an accepted look was refused: " +
                        (engine::LogBook::lines().empty() ? name : engine::LogBook::lines().back().text));
    }
    engine::SpriteLibrary::clear();
}

void fuzzSounds(const std::filesystem::path& file, Input& in) {
    const std::string_view index = in.bytes(in.get<std::uint16_t>());
    if (!write(file, game::soundCodeKey(), index, chunksOf(soundChunkSizes(index), in.rest())).empty()) return;
    std::string problem;
    if (std::optional<game::ClipSet> clips = game::readSoundCache(file, problem))
        for (const auto& [name, pcm] : *clips)
            if (pcm.sampleRate <= 0 || pcm.channels < 1 || pcm.channels > 2)
                fuzz::fault("an accepted clip that cannot be played: " + name);
}

void putWord(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint64_t wordAt(std::string_view s, size_t at) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}

// The key as a file of this machine stores it ("fuzz" and the C library), read from a file
// written the ordinary way.
const std::string& storedKey() {
    static const std::string key = [] {
        const std::filesystem::path file = fuzz::freshFolder("cache-key") / "key.cache";
        if (!engine::writeCacheFile(file, "fuzz", "", {}).empty()) fuzz::fault("cannot write a cache file");
        std::string all;
        std::FILE* f = std::fopen(file.c_str(), "rb");
        char buf[8192];
        for (size_t got; f && (got = std::fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, got);
        if (f) std::fclose(f);
        if (all.size() < 56) fuzz::fault("a cache file shorter than its header");
        return all.substr(56, static_cast<size_t>(wordAt(all, 16)));
    }();
    return key;
}

void fuzzFormat(const std::filesystem::path& file, Input& in) {
    const auto flags = in.get<std::uint8_t>();
    const std::string_view index = in.bytes(in.get<std::uint16_t>());
    const auto count = in.get<std::uint8_t>();
    std::string table(in.bytes(size_t{count} * 16));
    table.resize(size_t{count} * 16, '\0');
    const std::uint64_t format = (flags & 1) ? in.get<std::uint64_t>() : 2;
    const std::uint64_t statedData = (flags & 2) ? in.get<std::uint64_t>() : 0;
    const std::string_view data = in.rest();
    // The checksums of the chunks the table describes, where they lie inside the data.
    if (flags & 4) {
        std::uint64_t at = 0;
        for (size_t i = 0; i < count; ++i) {
            const std::uint64_t bytes = wordAt(table, 16 * i);
            if (bytes > data.size() - at) break;
            const std::uint64_t sum = engine::cacheChecksum(
                {reinterpret_cast<const std::uint8_t*>(data.data()) + at, static_cast<size_t>(bytes)});
            for (int b = 0; b < 8; ++b) table[16 * i + 8 + static_cast<size_t>(b)] = static_cast<char>((sum >> (8 * b)) & 0xff);
            at += bytes;
        }
    }
    const std::string& key = storedKey();
    std::string head = "VLMCACHE";
    putWord(head, format);
    putWord(head, key.size());
    putWord(head, index.size());
    putWord(head, count);
    putWord(head, (flags & 2) ? statedData : data.size());
    std::string all = head;
    all += key;
    all += index;
    all += table;
    putWord(head, engine::cacheChecksum({reinterpret_cast<const std::uint8_t*>(all.data()), all.size()}));
    fuzz::writeInput(file, reinterpret_cast<const uint8_t*>(head.data()), head.size());
    {
        std::FILE* f = std::fopen(file.c_str(), "ab");
        if (!f) fuzz::fault("cannot write the input");
        std::fwrite(key.data(), 1, key.size(), f);
        std::fwrite(index.data(), 1, index.size(), f);
        std::fwrite(table.data(), 1, table.size(), f);
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
    }
    engine::CacheFileReader reader;
    if (!reader.open(file, "fuzz")) return;
    if (reader.index() != index) fuzz::fault("the index read back differs");
    std::vector<std::vector<std::uint8_t>> into;
    for (size_t i = 0; i < reader.chunks(); ++i) {
        into.emplace_back(static_cast<size_t>(reader.chunkBytes(i)));
        reader.readChunk(i, into.back());
    }
    std::vector<std::span<std::uint8_t>> spans(into.begin(), into.end());
    reader.readAll(spans);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::LogBook::setEcho(false), true);
    (void)quiet;
    if (size == 0) return 0;
    const std::filesystem::path file = fuzz::freshFolder("cache") / "fuzz.cache";
    Input in(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: fuzzArt(file, in); break;
        case 1: fuzzSounds(file, in); break;
        default: fuzzFormat(file, in); break;
    }
    engine::LogBook::clear();
    return 0;
}
