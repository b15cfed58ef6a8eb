#include "game/art/art_cache.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

#include "engine/platform/atomic_file.h"
#include "engine/platform/cache_file.h"
#include "engine/platform/cache_index.h"
#include "engine/platform/cache_folder.h"
#include "engine/platform/heap.h"
#include "game/art/worlds.h"

namespace game {
namespace {

// Looks in the index, one after another, in the catalogue's order:
//   u32 sprite count, then per sprite: u32 name length, name, f32 pivot x y, u8 space,
//   f32 size x y, f32 offset x y, i32 sliceX sliceY, u8 edgeToEdge, i32 width height.
// The pixels are the file's chunks in the same order, width x height x 4 bytes each.
constexpr std::uint32_t kMaxSprites = 100000;
constexpr std::uint32_t kMaxNameBytes = 256;
constexpr std::int32_t kMaxSide = 4096;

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
    if (space > 1 || edge > 1 || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    auto finite = [](engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); };
    if (!finite(a.size) || !finite(a.offset) || !(a.size.x > 0) || !(a.size.y > 0)) return false;
    // The sprite's pixels per unit (its width over its drawn width) must be a number.
    if (!std::isfinite(static_cast<float>(w) / a.size.x)) return false;
    if (!(a.pivot.x >= 0 && a.pivot.x <= 1 && a.pivot.y >= 0 && a.pivot.y <= 1)) return false;
    // A slice leaves a middle on its axis (compared without doubling it: no overflow).
    if (a.sliceX < 0 || a.sliceY < 0 || a.sliceX >= w - a.sliceX || a.sliceY >= h - a.sliceY) return false;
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

std::string artCacheIndex(const std::vector<ArtSprite>& art) {
    CacheIndexWriter index;
    index.put(static_cast<std::uint32_t>(art.size()));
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
    }
    return index.text();
}

std::string writeArtCache(const std::filesystem::path& file, const std::vector<ArtSprite>& art) {
    std::vector<std::span<const std::uint8_t>> pixels;
    pixels.reserve(art.size());
    for (const ArtSprite& a : art) pixels.emplace_back(a.image.rgba);
    return engine::writeCacheFile(file, artCodeKey(), artCacheIndex(art), pixels);
}

std::string artFileDiffers(const engine::CacheFileReader& file) {
    // The looks kept (their pixels' sizes and checksums): a part's pixels at a time.
    std::vector<ArtSprite> looks;
    std::vector<std::uint64_t> sums;
    for (size_t part = 0; part < artPartCount(); ++part) {
        for (ArtSprite& a : paintArtPart(part)) {
            sums.push_back(engine::cacheChecksum(a.image.rgba));
            a.image.rgba = {};
            looks.push_back(std::move(a));
        }
    }
    if (file.chunks() != looks.size() || file.index() != artCacheIndex(looks))
        return file.path().string() + ": its looks are not those this code paints";
    for (size_t i = 0; i < looks.size(); ++i)
        if (file.chunkChecksum(i) != sums[i])
            return file.path().string() + ": the pixels of '" + looks[i].name + "' are not those this code paints";
    return {};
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
    return [file = file, disproved = disproved, chunk = i, name = art.at(i).name](engine::Image& into) {
        into.rgba.resize(static_cast<size_t>(into.w) * static_cast<size_t>(into.h) * 4);
        const bool trusted = file && !(disproved && disproved->load());
        if (trusted && file->readChunk(chunk, into.rgba)) return true;
        if (trusted) file->removeIfStillThere();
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
    stored.disproved = std::make_shared<std::atomic<bool>>(false);
    return stored;
}

// FILE.proof holds the content checksum (CacheFileReader::contentChecksum) of the art
// file this code last painted or proved, so a file is proved once: by the start that
// finds it unproved (one written by another run of this code, or by anyone else).
std::filesystem::path proofNote(const std::filesystem::path& file) { return file.string() + ".proof"; }

std::string noteText(const engine::CacheFileReader& file) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx\n", static_cast<unsigned long long>(file.contentChecksum()));
    return text;
}

bool proved(const engine::CacheFileReader& file) {
    const engine::FileReadResult note = engine::readWholeFile(proofNote(file.path()), 64);
    return note.status == engine::FileReadResult::Status::Ok && note.content == noteText(file);
}

void noteProved(const engine::CacheFileReader& file) {
    engine::replaceFileAtomically(proofNote(file.path()), noteText(file));  // a note lost means one more proof
}

// The proof of art a start read from a file not proved yet, on a thread of its own so the
// start does not wait for it; the run's end waits for it, so a short run proves too.
class ArtProof {
public:
    static ArtProof& instance() {
        // What the painting reads of the game's tables is made first, so it outlives the
        // proof at exit (statics end in the reverse order of their making).
        (void)bottleNames();
        (void)balloonColours();
        (void)worldScenery(1);
        static ArtProof proof;
        return proof;
    }
    ~ArtProof() { finish(); }
    void start(std::shared_ptr<const engine::CacheFileReader> file, std::shared_ptr<std::atomic<bool>> disproved) {
        finish();  // the proof of an earlier read (tests read several times a run)
        std::lock_guard<std::mutex> lock(mutex_);
        result_.clear();
        thread_ = std::thread([this, file = std::move(file), disproved = std::move(disproved)] {
            const std::string wrong = artFileDiffers(*file);
            if (wrong.empty()) noteProved(*file);
            else {
                // Sprites not read yet take painted pixels; the next start paints the art
                // and writes it anew.
                disproved->store(true);
                file->removeIfStillThere();
            }
            // The part painted last is let go: its pages go back to the system.
            engine::releaseFreeHeap();
            std::lock_guard<std::mutex> lock(mutex_);
            result_ = wrong;
        });
    }
    std::string finish() {
        std::unique_lock<std::mutex> lock(mutex_);
        if (thread_.joinable()) {
            std::thread t = std::move(thread_);
            lock.unlock();
            t.join();
            lock.lock();
        }
        return std::exchange(result_, {});
    }

private:
    std::mutex mutex_;
    std::thread thread_;
    std::string result_;
};

}  // namespace

std::string finishArtProof() { return ArtProof::instance().finish(); }

StoredArt cachedOrPaintedArt() {
    StoredArt painted;
    const std::filesystem::path& folder = engine::cacheFolder();
    if (folder.empty()) {
        painted.art = paintAllArt();
        return painted;
    }
    const std::filesystem::path file = artCacheFile(folder);
    if (std::optional<StoredArt> stored = storedInFile(file)) {
        if (!proved(*stored->file)) ArtProof::instance().start(stored->file, stored->disproved);
        return std::move(*stored);
    }
    painted.art = paintAllArt();
    // A folder that cannot be written (read-only, full) only means painting next time too.
    if (!writeArtCache(file, painted.art).empty()) return painted;
    engine::removeOldCacheFiles(folder, "art", 3);
    // Read back as the next start reads it: the painted pixels go and each sprite's are read
    // when first needed, so a first start holds no more than a later one (a process forked
    // from it copies only that). The file just written is the painted art exactly.
    if (std::optional<StoredArt> stored = storedInFile(file)) {
        noteProved(*stored->file);
        painted = {};
        engine::releaseFreeHeap();
        return std::move(*stored);
    }
    return painted;
}

}  // namespace game
