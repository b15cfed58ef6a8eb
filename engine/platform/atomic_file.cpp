#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

namespace engine {
namespace {

// Reads errno first thing: no argument needs building, so nothing can clobber it.
std::string failure(const char* step, const std::filesystem::path& path) {
    int err = errno;
    return std::string(step) + " " + path.string() + ": " + std::strerror(err);
}

// Closes on every path out, so an early return cannot leak the descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // close() can report a failed delayed write (NFS and friends), so writers check it.
    int release() {
        // The number is forgotten even when close() fails, so the destructor cannot close it a
        // second time, when another thread may already have been given the same number.
        int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// write() may take only part of the data, so the view is cut by what was taken and the rest is
// offered again: of 100 bytes with 60 taken, the next call gets the last 40. False leaves errno as
// write() set it, for the caller's failure().
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot fsync a folder and say so
// with EINVAL; there is nothing more to be done on those, so it is not a failure.
std::string syncFolder(const std::filesystem::path& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return failure("opening folder", dir);
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return failure("syncing folder", dir);
    return {};
}

// Leftovers of writers killed mid-write: PATH.tmp-<fresh part>.
bool isTempOf(const std::filesystem::path& candidate, const std::filesystem::path& path) {
    const std::string prefix = path.filename().string() + ".tmp-";
    const std::string name = candidate.filename().string();
    // The strict size test wants at least one character after the prefix: for save.json,
    // save.json.tmp-7 matches and a bare save.json.tmp- does not.
    return name.size() > prefix.size() && name.starts_with(prefix);
}

// A name no file has yet, made by the exclusive create itself: O_EXCL refuses any
// existing entry, a symlink included (so nothing planted is followed or truncated), and
// O_NOFOLLOW says so again for systems where O_EXCL alone would not.
std::string createTemp(const std::filesystem::path& path, std::filesystem::path& tmp, int& fd) {
    static std::atomic<std::uint64_t> serial{0};
    // Random bits fill the low half and the process id the high half. The multiplier below is odd,
    // so different serials give different names within one process.
    static const std::uint64_t seed = std::random_device{}() ^ (std::uint64_t(::getpid()) << 32);
    for (int attempt = 0;; ++attempt) {
        char part[40];
        std::snprintf(part, sizeof part, ".tmp-%d-%016llx", ::getpid(),
                      static_cast<unsigned long long>(seed + 0x9E3779B97F4A7C15ull * ++serial));
        tmp = path;
        tmp += part;
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return {};
        // Only a taken name is worth another try with the next serial, and attempts 0 to 100 bound
        // that to 101 tries. Any other error would just come back.
        if (errno != EEXIST || attempt == 100) return failure("creating", tmp);
    }
}

// Takes over rawFd and closes it on every way out, so the caller only has the file name left to
// clean up.
std::string writeTemp(int rawFd, const std::filesystem::path& tmp, std::span<const std::string_view> pieces) {
    Fd fd(rawFd);
    for (std::string_view piece : pieces)
        if (!writeAll(fd.get(), piece)) return failure("writing", tmp);
    // The bytes must be on disk before the caller renames; otherwise a power cut could leave the
    // final name on a file whose content never arrived.
    if (::fsync(fd.get()) != 0) return failure("syncing", tmp);
    if (fd.release() != 0) return failure("closing", tmp);
    return {};
}

std::function<void(const std::filesystem::path&)>& stateFileListener() {
    static std::function<void(const std::filesystem::path&)> listener;
    return listener;
}

void changed(const std::filesystem::path& path) {
    if (stateFileListener()) stateFileListener()(path);
}

}  // namespace

FileReadResult readWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    FileReadResult result;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            result.status = FileReadResult::Status::Missing;
        } else {
            result.error = failure("opening", path);
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.error = failure("inspecting", path);
        return result;
    }
    // Checked on the open descriptor, not on the path, so the file inspected is the very one read
    // below.
    if (!S_ISREG(st.st_mode)) {
        result.error = path.string() + ": not a regular file";
        return result;
    }
    auto tooLarge = [&] {
        result.status = FileReadResult::Status::TooLarge;
        result.error = path.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
        result.content.clear();
        return result;
    };
    // Refuses by the stated size before reserving memory for it; the check in the loop covers a
    // file that grows afterwards.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
    result.content.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = failure("reading", path);
            result.content.clear();
            return result;
        }
        // Tested before appending, so content never exceeds the cap: with a cap of 100 and 90
        // bytes held, 10 more are taken and 11 give TooLarge.
        if (result.content.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        result.content.append(buf, static_cast<size_t>(n));
    }
    result.status = FileReadResult::Status::Ok;
    return result;
}

std::string replaceFileAtomically(const std::filesystem::path& path, std::string_view content) {
    return replaceFileAtomically(path, std::span<const std::string_view>(&content, 1));
}

std::string replaceFileAtomically(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
    // A bare file name has an empty parent, which open() and exists() would not take as the
    // current folder.
    const std::filesystem::path dir = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code ec;
    // create_directories also returns false without an error when the folder has appeared in the
    // meantime, so only a set error code counts as failure.
    if (!std::filesystem::exists(dir, ec) && !std::filesystem::create_directories(dir, ec) && ec)
        return "making folder " + dir.string() + ": " + ec.message();
    std::filesystem::path tmp;
    int fd = -1;
    if (std::string err = createTemp(path, tmp, fd); !err.empty()) return err;
    if (std::string err = writeTemp(fd, tmp, pieces); !err.empty()) {
        ::unlink(tmp.c_str());
        return err;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string err = failure("renaming temp file over", path);
        ::unlink(tmp.c_str());
        return err;
    }
    std::string err = syncFolder(dir);
    // The rename has already happened, so the listener is told even when syncing the folder
    // reported an error.
    changed(path);
    return err;
}

std::string whatIsOnDisk(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return "the last saved " + path.filename().string() + " is kept";
    return "nothing is saved at " + path.string();
}

namespace {

// The pid a writer puts in its temp file's name (PATH.tmp-<pid>-<fresh part>), or 0 when
// the name holds none.
pid_t writerOf(const std::string& name, std::size_t prefixSize) {
    pid_t pid = 0;
    std::size_t i = prefixSize;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && i - prefixSize < 9; ++i) pid = pid * 10 + (name[i] - '0');
    if (i == prefixSize || i >= name.size() || name[i] != '-') return 0;
    return pid;
}

// Gone for sure: no process of that pid exists. A live pid (or one we may not signal) may
// be the writer still at work, or a stranger that reuses a dead writer's pid; either way
// its file waits for the hour.
bool writerIsGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

void removeLeftoverTempFiles(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    constexpr std::time_t kStaleSeconds = 60 * 60;
    std::error_code ec;
    const fs::path dir = path.parent_path().empty() ? "." : path.parent_path();
    const std::size_t prefixSize = path.filename().string().size() + 5;  // NAME.tmp-
    const std::time_t now = std::time(nullptr);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isTempOf(it->path(), path)) continue;
        struct stat st {};
        // A folder of that name is nothing a writer made; it is left alone.
        if (::lstat(it->path().c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
        const bool stale = now - st.st_mtime > kStaleSeconds;
        if (stale || writerIsGone(writerOf(it->path().filename().string(), prefixSize))) ::unlink(it->path().c_str());
    }
}

std::string keepBrokenFileAside(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const std::string base = path.string() + ".broken-" + std::to_string(std::time(nullptr));
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return "could not keep it aside (" + ec.message() + ")";
    changed(path);
    changed(target);
    return "kept it as " + target.filename().string();
}

void setStateFileListener(std::function<void(const std::filesystem::path&)> listener) {
    stateFileListener() = std::move(listener);
}

}  // namespace engine
