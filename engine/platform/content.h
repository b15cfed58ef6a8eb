#pragma once
// The game's read-only data (levels, settings, the font) and the one way it is read.
//
// The content root is found at run time, the first time it is asked for:
// $VELMORA_CONTENT when set (tools and tests point a run at other content), else the
// first of these folders that holds a "levels" folder:
//   1. "content" beside the binary (a folder unpacked anywhere)
//   2. "../share/velmora/content" from the binary (an installed tree, a package)
//   3. the source tree's content folder, for a run from the build tree (when the build
//      was configured with it; a package build is not)
// A host with a file system of its own (the browser) sets the root instead.
//
// The font is the content root's fonts/ copy when it has one (an install brings it
// along), else the system's font folders are searched.
//
// Every content read goes through readContentFile, so a limit or a check on what may be
// read is made in one place.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/atomic_file.h"

namespace engine {

// The folders of the search above, in order, for a binary in `binaryFolder` and the
// source tree's content folder `sourceContent`; either may be empty (not known).
std::vector<std::filesystem::path> contentRootCandidates(const std::filesystem::path& binaryFolder,
                                                         const std::filesystem::path& sourceContent);
// The first candidate holding a "levels" folder.
std::optional<std::filesystem::path> findContentRoot(const std::vector<std::filesystem::path>& candidates);

// The folder of the running binary, empty when the system cannot tell.
std::filesystem::path binaryFolder();

// The content root of this run: the one set, else the one found (searched once). When
// no candidate has levels, "content" relative to the working folder, so the first read
// names a path the player can look for.
const std::filesystem::path& contentRoot();
// Points every later read at another folder (a --content option, tools, tests, the
// browser's file system).
void setContentRoot(std::filesystem::path root);
// contentRoot() / relative.
std::filesystem::path contentPath(std::string_view relative);

// Far beyond any real content file (a level is about 1 KB): a folder, a FIFO, a device
// or a file this big is refused before it is read.
inline constexpr std::size_t kMaxContentFileBytes = 1024 * 1024;
// The font files allowed, larger than any other content.
inline constexpr std::size_t kMaxFontFileBytes = 16 * 1024 * 1024;

// A content file's bytes (readWholeFile: a regular file of at most maxBytes).
FileReadResult readContentFile(const std::filesystem::path& file, std::size_t maxBytes = kMaxContentFileBytes);

// The UI font `name` (e.g. "DejaVuSans-Bold.ttf"): the content root's fonts/ copy, else
// the first in the system's font folders; empty when there is none.
std::filesystem::path findFont(std::string_view name);
// The font the game's text is drawn with (searched once).
const std::filesystem::path& uiFont();

}  // namespace engine
