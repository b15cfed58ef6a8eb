/*
 * Picks the per-user cache folder from the environment, checks that a folder is fit for use, and
 * keeps the run's choice in one static path. cacheFolder hands out a reference to that path and
 * setCacheFolder overwrites it without a lock, so it should be set before other threads read it.
 */
#include "engine/platform/cache_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

std::filesystem::path& folder() {
    static std::filesystem::path f;
    return f;
}

std::filesystem::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // An unset, empty or relative value gives an empty path, and userCacheFolder then tries the
    // next choice.
    if (!value || !*value) return {};
    std::filesystem::path p = value;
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

std::string cacheFolderProblem(const std::filesystem::path& given) {
    namespace fs = std::filesystem;
    // "cache/" names the same folder as "cache", but lstat would follow a link there.
    fs::path f = given.lexically_normal();
    // "a/cache/" has no file name, and its parent is "a/cache"; for "/" the parent is "/" again,
    // so the root stays as it is.
    if (!f.has_filename() && f.has_parent_path()) f = f.parent_path();
    const std::string name = "cache folder " + f.string();
    std::error_code ec;
    if (f.has_parent_path()) fs::create_directories(f.parent_path(), ec);
    // Something already there is no error yet; the checks below judge it. A parent that could not
    // be made shows up here, as mkdir then fails too.
    if (::mkdir(f.c_str(), 0700) != 0 && errno != EEXIST)
        return name + ": cannot be made (" + std::strerror(errno) + ")";
    struct stat st {};
    if (::lstat(f.c_str(), &st) != 0) return name + ": cannot be read (" + std::strerror(errno) + ")";
    if (S_ISLNK(st.st_mode)) return name + ": is a link";
    if (!S_ISDIR(st.st_mode)) return name + ": is not a folder";
    if (st.st_uid != ::geteuid()) return name + ": belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return name + ": other users may write in it";
    return {};
}

const std::filesystem::path& cacheFolder() { return folder(); }

void setCacheFolder(std::filesystem::path f) { folder() = std::move(f); }

}  // namespace engine
