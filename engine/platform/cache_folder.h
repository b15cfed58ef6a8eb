#pragma once
// Where the game keeps what it can make again (the painted art, the synthesised sound):
// the per-user cache folder. Losing it costs only the time to make it again, so the
// system may clear it at any time.
//
// The folder of a run is set once by the app's entry (its --cache-dir, else
// userCacheFolder()); empty, the default, means no cache: everything is made in memory
// as if none had ever been written (tests, tools, the browser).
#include <filesystem>
#include <string>

namespace engine {

// The platform's per-user cache folder for the game: $XDG_CACHE_HOME/velmora when that is
// an absolute path, else $HOME/.cache/velmora. Empty where the platform has no such
// folder (the browser, no home).
std::filesystem::path userCacheFolder();

// Makes FOLDER when it is missing (mode 0700; its parents as the system makes them) and
// says whether the game may keep its cache there: empty when FOLDER is a folder that is
// not a link, is this user's own and is writable by no one else; else what is wrong, by
// name (a run then keeps no cache: the art is painted in memory, as for a folder that
// cannot be written). What another user can write there could be any art at all.
std::string cacheFolderProblem(const std::filesystem::path& folder);

// The folder of this run; empty for none.
const std::filesystem::path& cacheFolder();
void setCacheFolder(std::filesystem::path folder);

}  // namespace engine
