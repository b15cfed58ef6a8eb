/*
 * Works out the per-user cache folder from the environment, and separately holds the folder chosen
 * for this run in one static path. The two are not linked: userCacheFolder() only returns its
 * answer, and cacheFolder() stays empty until setCacheFolder() is called.
 */
#include "engine/platform/cache_folder.h"

#include <cstdlib>

namespace engine {
namespace {

std::filesystem::path& folder() {
    static std::filesystem::path f;
    return f;
}

std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path p = value;
    // A relative value counts as unset: XDG_CACHE_HOME=cache falls through to HOME.
    return p.is_absolute() ? p : std::filesystem::path{};
}

}  // namespace

std::filesystem::path userCacheFolder() {
#if defined(__EMSCRIPTEN__)
    return {};  // the page's file system lives in memory: a cache there would only cost
#else
    if (std::filesystem::path xdg = absoluteFromEnvironment("XDG_CACHE_HOME"); !xdg.empty()) return xdg / "velmora";
    if (std::filesystem::path home = absoluteFromEnvironment("HOME"); !home.empty())
        return home / ".cache" / "velmora";
    return {};
#endif
}

const std::filesystem::path& cacheFolder() { return folder(); }

void setCacheFolder(std::filesystem::path f) { folder() = std::move(f); }

}  // namespace engine
