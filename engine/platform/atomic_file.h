#pragma once
// Whole-file reads and crash-safe whole-file replacement (POSIX). Small state files
// (preferences, the simulated game-services data) use these so that a kill or power cut
// at any moment leaves either the old or the new file, never a mix.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct FileReadResult {
    // TooLarge: a regular file over the cap, left unread (a save that size is broken).
    enum class Status { Ok, Missing, TooLarge, Failed } status = Status::Failed;
    std::string content;  // Ok
    std::string error;    // TooLarge, Failed: what went wrong, with the path
};

// Reads a regular file of at most maxBytes, following links. Anything else at the path (a
// folder, a FIFO, a device, a socket) is refused at once: the open never waits for a
// writer and nothing is read before fstat says what it is. A file over the cap, or
// growing past it while being read, is TooLarge, so a hostile file costs at most
// maxBytes of memory. Each reader passes the cap of its kind of file.
FileReadResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// The cap of a state file. A real one holds a few kilobytes (a hundred keys, a few
// scores); one this big is not the game's, and reading or rewriting it on every change
// would make each frame that saves slow.
inline constexpr std::size_t kMaxStateFileBytes = 256 * 1024;

// Writes a temp file PATH.tmp-<fresh name> beside PATH, fsyncs it, renames it over PATH
// and fsyncs the folder. The temp file is created exclusively under a name no file has:
// whatever already stands in the folder (a planted symlink, a file of any name) is never
// followed, truncated or written. On failure PATH is untouched, the temp file is removed
// where possible, and the returned text says which step failed on which path. Empty on
// success. One writer per path at a time. A folder that has gone (removed under a running
// game) is made again first, so the save keeps everything instead of failing until a
// restart.
std::string replaceFileAtomically(const std::filesystem::path& path, std::string_view content);
// The same with the content given in pieces, written one after another (no joined copy).
std::string replaceFileAtomically(const std::filesystem::path& path, std::span<const std::string_view> pieces);

// What stands on disk after a failed replaceFileAtomically, for its log line: "the last
// saved NAME is kept" or, with the file gone (its folder removed), "nothing is saved at
// PATH".
std::string whatIsOnDisk(const std::filesystem::path& path);

// Removes the temp files of writers of PATH killed mid-write (never a folder): only those
// whose writer is gone (the pid in the name, PATH.tmp-<pid>-..., runs no process) or that
// are older than an hour, so a second game starting on the folder never removes the
// temp file the first one is writing. For the owner of PATH when it opens it.
void removeLeftoverTempFiles(const std::filesystem::path& path);

// Renames a state file that cannot be read back to PATH.broken-<unix time> (with -2,
// -3... so no earlier broken file is replaced), for a later look. Returns what was done,
// for the log line: "kept it as <new name>" or "could not keep it aside (<why>)".
std::string keepBrokenFileAside(const std::filesystem::path& path);

// Called with the path after every file that replaceFileAtomically or keepBrokenFileAside
// changed (for a file kept aside: its old path, now gone, then its new one). The browser build copies its file system to the browser's own storage then,
// because nothing written there outlives the page until it does. One listener for the
// process; none by default.
void setStateFileListener(std::function<void(const std::filesystem::path&)> listener);

}  // namespace engine
