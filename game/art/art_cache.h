#pragma once
// The painted art kept in the run's cache folder (engine/platform/cache_folder.h), so a
// later start reads the looks instead of painting them, and each sprite's pixels only when
// they are first needed (most never are headless): "art-<key>.cache", keyed by a
// hash of the code that paints (made at build time, cmake/code_key.cmake). A file that
// is missing, of other code, or broken in any way (engine/platform/cache_file.h) is
// painted over, never trusted. Silent either way: the pixels are the same, so nothing a
// run shows or logs depends on the cache.
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/cache_file.h"
#include "game/art/game_art.h"

namespace game {

// The hash of every source that decides the art's pixels (generated at build time).
const char* artCodeKey();

// The file of this code's art in FOLDER.
std::filesystem::path artCacheFile(const std::filesystem::path& folder);

// The art in FILE: every look and its pixels, read straight into the images, or nothing
// (with what was wrong in `problem`) when the file is missing, stale or broken.
std::optional<std::vector<ArtSprite>> readArtCache(const std::filesystem::path& file, std::string& problem);
// Writes the art to FILE atomically, one chunk a sprite; empty on success, else what failed.
std::string writeArtCache(const std::filesystem::path& file, const std::vector<ArtSprite>& art);

// The index writeArtCache writes for ART (its looks and the sizes of its pixels).
std::string artCacheIndex(const std::vector<ArtSprite>& art);

// What a checksum and a key cannot show: that FILE holds the art this code paints. Paints
// the art again, a part at a time, and compares every look and every sprite's pixel
// checksum with the file's index and table; empty when all match, else the first that
// does not, by name.
std::string artFileDiffers(const engine::CacheFileReader& file);

// The catalogue's looks and where their pixels are.
struct StoredArt {
    // Painted: every image with its pixels. Read from the cache: every image with its size
    // only; its pixels stay in the file until a sprite's source reads them.
    std::vector<ArtSprite> art;
    std::shared_ptr<const engine::CacheFileReader> file;  // null when painted
    // Set when the file was shown not to hold this code's art (artFileDiffers): the
    // sprites not read yet then take painted pixels.
    std::shared_ptr<std::atomic<bool>> disproved;

    // art[i]'s pixels read from the file, checked against their checksum; pixels found
    // damaged (the file changed under the game) are painted again instead, with the whole
    // catalogue, once a run, and the file is removed so the next start writes a good one.
    engine::PixelSource source(size_t i) const;
};

// The whole catalogue, as paintAllArt() paints it: its looks read from the run's cache
// folder when it holds this code's art (the pixels then read when first needed), else
// painted and written there for the next run. With no cache folder (tests, tools, the
// browser) simply painted.
StoredArt cachedOrPaintedArt();
// A start that read the art from a file not proved yet then proves it (artFileDiffers) on
// a thread of its own, which the run's end waits for. A file shown right is noted as
// proved beside it (FILE.proof: its content checksum; the start that paints and writes a
// file notes it at once), so later starts skip the proof; a file shown wrong is removed,
// so the next start paints over it. The note, like the file, could be forged by this user
// alone (the folder and the file are refused when anyone else could write them): it stops
// a file of other contents from being trusted forever, not this user's own tampering.
// finishArtProof waits for the proof and returns what it found (empty: none was made since
// the last call, or the file is this code's).
std::string finishArtProof();

}  // namespace game
