/*
 * Finds the folder of the game's read-only data and builds content and font paths from it. The
 * root is settled on first use and then kept in one static optional, which setContentRoot() can
 * fill beforehand to skip the search or replace later. Fonts are looked up under that root first
 * and in the system's folders after it.
 */
#include "engine/platform/content.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

// Set by the build for a run from the build tree; a package build leaves it out.
#ifdef VELMORA_SOURCE_CONTENT
constexpr const char* kSourceContent = VELMORA_SOURCE_CONTENT;
#else
constexpr const char* kSourceContent = "";
#endif

constexpr const char* kUiFont = "DejaVuSans-Bold.ttf";

// Where Debian and other systems keep the font, in the order they are searched.
const char* const kSystemFontFolders[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts",
};

bool isFolder(const std::filesystem::path& p) {
    // With an error_code the query does not throw; a path that cannot be examined counts as no
    // folder.
    std::error_code ec;
    return std::filesystem::is_directory(p, ec);
}

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// Empty means not settled yet, which differs from a root set to an empty path.
std::optional<std::filesystem::path>& chosenRoot() {
    static std::optional<std::filesystem::path> root;
    return root;
}

std::filesystem::path searchedRoot() {
    // Taken as it stands, without looking for "levels" in it.
    if (const char* env = std::getenv("VELMORA_CONTENT"); env && *env) return env;
    return findContentRoot(contentRootCandidates(binaryFolder(), kSourceContent)).value_or("content");
}

}  // namespace

std::vector<std::filesystem::path> contentRootCandidates(const std::filesystem::path& binaryFolder,
                                                         const std::filesystem::path& sourceContent) {
    std::vector<std::filesystem::path> out;
    if (!binaryFolder.empty()) {
        out.push_back(binaryFolder / "content");
        // For a binary in /usr/bin this gives /usr/share/velmora/content; the ".." is resolved in
        // the text alone, without following links.
        out.push_back((binaryFolder / ".." / "share" / "velmora" / "content").lexically_normal());
    }
    if (!sourceContent.empty()) out.push_back(sourceContent);
    return out;
}

std::optional<std::filesystem::path> findContentRoot(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& c : candidates)
        if (isFolder(c / "levels")) return c;
    return std::nullopt;
}

std::filesystem::path binaryFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder = std::filesystem::path(base).lexically_normal();
    // SDL allocated the string and leaves freeing it to the caller, so it is copied into the path
    // first.
    SDL_free(base);
    return folder;
}

const std::filesystem::path& contentRoot() {
    std::optional<std::filesystem::path>& root = chosenRoot();
    if (!root) root = searchedRoot();
    return *root;
}

void setContentRoot(std::filesystem::path root) { chosenRoot() = std::move(root); }

std::filesystem::path contentPath(std::string_view relative) { return contentRoot() / relative; }

FileReadResult readContentFile(const std::filesystem::path& file, std::size_t maxBytes) {
    return readWholeFile(file, maxBytes);
}

std::filesystem::path findFont(std::string_view name) {
    if (const auto bundled = contentRoot() / "fonts" / name; isFile(bundled)) return bundled;
    for (const char* folder : kSystemFontFolders)
        if (const auto p = std::filesystem::path(folder) / name; isFile(p)) return p;
    return {};
}

const std::filesystem::path& uiFont() {
    // Settled at the first call: a later setContentRoot() does not change the font, so the root
    // has to be set before.
    static const std::filesystem::path font = findFont(kUiFont);
    return font;
}

}  // namespace engine
