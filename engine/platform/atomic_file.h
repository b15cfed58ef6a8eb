#pragma once
// Whole-file reads and crash-safe whole-file replacement (POSIX). Small state files
// (preferences, the simulated game-services data) use these so that a kill or power cut
// at any moment leaves either the old or the new file, never a mix.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct FileReadResult {
    enum class Status { Ok, Missing, Failed } status = Status::Failed;
    std::string content;  // Ok
    std::string error;    // Failed: what went wrong, with the path
};

FileReadResult readWholeFile(const std::filesystem::path& path);

// Writes PATH.tmp, fsyncs it, renames it over PATH and fsyncs the folder. On failure PATH
// is untouched, the temp file is removed where possible, and the returned text says which
// step failed on which path. Empty on success. One writer per path at a time.
std::string replaceFileAtomically(const std::filesystem::path& path, std::string_view content);

// Renames a state file that cannot be read back to PATH.broken-<unix time> (with -2,
// -3... so no earlier broken file is replaced), for a later look. Returns what was done,
// for the log line: "kept it as <new name>" or "could not keep it aside (<why>)".
std::string keepBrokenFileAside(const std::filesystem::path& path);

}  // namespace engine
