#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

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
        int r = ::close(fd_);
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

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

std::string writeTemp(const std::filesystem::path& tmp, std::string_view content) {
    Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return failure("creating", tmp);
    if (!writeAll(fd.get(), content)) return failure("writing", tmp);
    if (::fsync(fd.get()) != 0) return failure("syncing", tmp);
    if (fd.release() != 0) return failure("closing", tmp);
    return {};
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
        if (result.content.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        result.content.append(buf, static_cast<size_t>(n));
    }
    result.status = FileReadResult::Status::Ok;
    return result;
}

std::string replaceFileAtomically(const std::filesystem::path& path, std::string_view content) {
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    if (std::string err = writeTemp(tmp, content); !err.empty()) {
        ::unlink(tmp.c_str());
        return err;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string err = failure("renaming temp file over", path);
        ::unlink(tmp.c_str());
        return err;
    }
    return syncFolder(path.parent_path().empty() ? "." : path.parent_path());
}

std::string keepBrokenFileAside(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    const std::string base = path.string() + ".broken-" + std::to_string(std::time(nullptr));
    fs::path target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) return "could not keep it aside (" + ec.message() + ")";
    return "kept it as " + target.filename().string();
}

}  // namespace engine
