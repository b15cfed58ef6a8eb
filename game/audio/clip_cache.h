#pragma once
// The synthesised sounds kept in the run's cache folder (engine/platform/cache_folder.h),
// so a start with a sound device reads them instead of synthesising them:
// "sound-<key>.cache", keyed by a hash of the code that synthesises (made at build time,
// cmake/code_key.cmake). A file that is missing, of other code or broken in any way
// (engine/platform/cache_file.h) is synthesised over, never trusted; silent either way.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "game/audio/clips.h"

namespace game {

using ClipSet = std::map<std::string, PcmBuffer, std::less<>>;

// The hash of every source that decides the samples (generated at build time).
const char* soundCodeKey();

std::filesystem::path soundCacheFile(const std::filesystem::path& folder);

// Every clip in FILE, samples and all, or nothing (with the reason in `problem`) when the
// file is missing, stale, broken, or does not hold exactly the game's clips.
std::optional<ClipSet> readSoundCache(const std::filesystem::path& file, std::string& problem);
// Writes the clips to FILE atomically, one chunk a clip; empty on success, else what failed.
std::string writeSoundCache(const std::filesystem::path& file, const ClipSet& clips);

// makeAllClips(), read from the run's cache folder when it holds this code's sounds, else
// synthesised and written there for the next run; simply synthesised with no folder.
ClipSet cachedOrMadeClips();

}  // namespace game
