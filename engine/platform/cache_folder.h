#pragma once
// Where the game keeps what it can make again (the painted art, the synthesised sound):
// the per-user cache folder. Losing it costs only the time to make it again, so the
// system may clear it at any time.
//
// The folder of a run is set once by the app's entry (its --cache-dir, else
// userCacheFolder()); empty, the default, means no cache: everything is made in memory
// as if none had ever been written (tests, tools, the browser).
#include <filesystem>

namespace engine {

// The platform's per-user cache folder for the game: $XDG_CACHE_HOME/velmora when that is
// an absolute path, else $HOME/.cache/velmora. Empty where the platform has no such
// folder (the browser, no home).
std::filesystem::path userCacheFolder();

// The folder of this run; empty for none.
const std::filesystem::path& cacheFolder();
void setCacheFolder(std::filesystem::path folder);

}  // namespace engine
