/*
 * Takes an exclusive flock on a file in the constructor and drops it in the destructor. The
 * constructor tries without blocking, every 2 ms, until the wait is over; after a failure fd_ is
 * -1 and error_ holds the reason.
 */
#include "engine/platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // An flock needs no write access: a lock file we may only read still serves.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = "opening lock file " + lockFile.string() + ": " + std::strerror(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        const int err = errno;
        if (err == EINTR) continue;
        // fd_ stays open and error_ empty, so the result looks the same as a lock obtained.
        if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS) return;  // no locks here: see the header
        if (err != EWOULDBLOCK) {
            error_ = "locking " + lockFile.string() + ": " + std::strerror(err);
            break;
        }
        // Checked only after a try, so a wait of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            error_ = "locking " + lockFile.string() + ": another game has held it for more than " +
                     std::to_string(wait.count()) + " ms";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(fd_);
    // Keeps the destructor from closing the descriptor a second time.
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // drops the flock
}

}  // namespace engine
