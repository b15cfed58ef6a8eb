#include "game/art/art_cache.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "engine/platform/cache_file.h"
#include "engine/platform/cache_index.h"
#include "engine/platform/cache_folder.h"
#include "engine/platform/heap.h"

namespace game {
namespace {

// Looks in the index, one after another, in the catalogue's order:
//   u32 sprite count, then per sprite: u32 name length, name, f32 pivot x y, u8 space,
//   f32 size x y, f32 offset x y, i32 sliceX sliceY, u8 edgeToEdge, i32 width height.
// The pixels are the file's chunks in the same order, width x height x 4 bytes each.
constexpr std::uint32_t kMaxSprites = 100000;
constexpr std::uint32_t kMaxNameBytes = 256;
constexpr std::int32_t kMaxSide = 16384;

using engine::CacheIndexReader;
using engine::CacheIndexWriter;

void put(CacheIndexWriter& out, engine::Vec2 v) {
    out.put(v.x);
    out.put(v.y);
}

bool get(CacheIndexReader& in, engine::Vec2& v) { return in.get(v.x) && in.get(v.y); }

bool readLook(CacheIndexReader& in, ArtSprite& a) {
    std::uint8_t space = 0, edge = 0;
    std::int32_t w = 0, h = 0;
    if (!in.getText(a.name, kMaxNameBytes) || !get(in, a.pivot) || !in.get(space) || !get(in, a.size) ||
        !get(in, a.offset) || !in.get(a.sliceX) || !in.get(a.sliceY) || !in.get(edge) || !in.get(w) || !in.get(h))
        return false;
    if (space > 1 || edge > 1 || w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) return false;
    a.space = space == 0 ? ArtSpace::World : ArtSpace::Ui;
    a.edgeToEdge = edge == 1;
    a.image.w = w;
    a.image.h = h;
    return true;
}

// The looks of an open file whose chunks are exactly the pixels they describe, or nothing.
std::optional<std::vector<ArtSprite>> looksOf(const engine::CacheFileReader& reader, std::string& problem) {
    CacheIndexReader in(reader.index());
    std::uint32_t count = 0;
    if (!in.get(count) || count > kMaxSprites || count != reader.chunks()) {
        problem = "bad index";
        return std::nullopt;
    }
    std::vector<ArtSprite> art(count);
    for (size_t i = 0; i < art.size(); ++i) {
        ArtSprite& a = art[i];
        if (!readLook(in, a)) {
            problem = "bad index";
            return std::nullopt;
        }
        if (reader.chunkBytes(i) != std::uint64_t(a.image.w) * std::uint64_t(a.image.h) * 4) {
            problem = "the index does not describe the data";
            return std::nullopt;
        }
    }
    if (!in.atEnd()) {
        problem = "bad index";
        return std::nullopt;
    }
    return art;
}

// Pixels painted again for a file found damaged after it was opened: the whole catalogue,
// once a run, kept for whatever else is read from that file later.
const std::vector<ArtSprite>& repaintedArt() {
    static const std::vector<ArtSprite> art = paintAllArt();
    return art;
}

}  // namespace

std::filesystem::path artCacheFile(const std::filesystem::path& folder) {
    return engine::cacheFilePath(folder, "art", artCodeKey());
}

std::string writeArtCache(const std::filesystem::path& file, const std::vector<ArtSprite>& art) {
    CacheIndexWriter index;
    index.put(static_cast<std::uint32_t>(art.size()));
    std::vector<std::span<const std::uint8_t>> pixels;
    pixels.reserve(art.size());
    for (const ArtSprite& a : art) {
        index.putText(a.name);
        put(index, a.pivot);
        index.put(static_cast<std::uint8_t>(a.space == ArtSpace::World ? 0 : 1));
        put(index, a.size);
        put(index, a.offset);
        index.put(static_cast<std::int32_t>(a.sliceX));
        index.put(static_cast<std::int32_t>(a.sliceY));
        index.put(static_cast<std::uint8_t>(a.edgeToEdge ? 1 : 0));
        index.put(static_cast<std::int32_t>(a.image.w));
        index.put(static_cast<std::int32_t>(a.image.h));
        pixels.emplace_back(a.image.rgba);
    }
    return engine::writeCacheFile(file, artCodeKey(), index.text(), pixels);
}


std::optional<std::vector<ArtSprite>> readArtCache(const std::filesystem::path& file, std::string& problem) {
    engine::CacheFileReader reader;
    if (!reader.open(file, artCodeKey())) {
        problem = reader.problem();
        return std::nullopt;
    }
    std::optional<std::vector<ArtSprite>> art = looksOf(reader, problem);
    if (!art) {
        problem = file.string() + ": " + problem;
        return std::nullopt;
    }
    // The pixels' sizes are known and checked before a byte of them is allocated.
    std::vector<std::span<std::uint8_t>> into;
    into.reserve(art->size());
    for (ArtSprite& a : *art) {
        a.image.rgba.resize(static_cast<size_t>(a.image.w) * static_cast<size_t>(a.image.h) * 4);
        into.emplace_back(a.image.rgba);
    }
    if (!reader.readAll(into)) {
        problem = reader.problem();
        return std::nullopt;
    }
    return art;
}

engine::PixelSource StoredArt::source(size_t i) const {
    return [file = file, chunk = i, name = art.at(i).name](engine::Image& into) {
        into.rgba.resize(static_cast<size_t>(into.w) * static_cast<size_t>(into.h) * 4);
        if (file && file->readChunk(chunk, into.rgba)) return true;
        if (file) {
            std::error_code ec;
            std::filesystem::remove(file->path(), ec);
        }
        for (const ArtSprite& a : repaintedArt())
            if (a.name == name && a.image.w == into.w && a.image.h == into.h) {
                into.rgba = a.image.rgba;
                return true;
            }
        return false;
    };
}

namespace {

// The looks of this code's art in FILE with their pixels left in it, or nothing when the
// file is missing, stale or broken.
std::optional<StoredArt> storedInFile(const std::filesystem::path& file) {
    auto reader = std::make_shared<engine::CacheFileReader>();
    std::string problem;
    if (!reader->open(file, artCodeKey())) return std::nullopt;
    std::optional<std::vector<ArtSprite>> looks = looksOf(*reader, problem);
    if (!looks) return std::nullopt;
    reader->markUsed();
    StoredArt stored;
    stored.art = std::move(*looks);
    stored.file = std::move(reader);
    return stored;
}

}  // namespace

StoredArt cachedOrPaintedArt() {
    StoredArt painted;
    const std::filesystem::path& folder = engine::cacheFolder();
    if (folder.empty()) {
        painted.art = paintAllArt();
        return painted;
    }
    const std::filesystem::path file = artCacheFile(folder);
    if (std::optional<StoredArt> stored = storedInFile(file)) return std::move(*stored);
    painted.art = paintAllArt();
    // A folder that cannot be written (read-only, full) only means painting next time too.
    if (!writeArtCache(file, painted.art).empty()) return painted;
    engine::removeOldCacheFiles(folder, "art", 3);
    // Read back as the next start reads it: the painted pixels go and each sprite's are read
    // when first needed, so a first start holds no more than a later one (a process forked
    // from it copies only that). The file just written is the painted art exactly.
    if (std::optional<StoredArt> stored = storedInFile(file)) {
        painted = {};
        engine::releaseFreeHeap();
        return std::move(*stored);
    }
    return painted;
}

}  // namespace game
