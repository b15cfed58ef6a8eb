#pragma once
// An exclusive lock shared by every process that writes one data folder: an flock on a
// lock file in it, held for one read-merge-write of a state file and let go when the
// object goes (or the process dies: the kernel drops an flock with its last descriptor,
// so a killed game never leaves the folder locked).
//
// The lock file is made if missing (mode 0644, never through a link) and never removed:
// removing it would let two processes lock two different files of the same name. On a
// file system that has no flock (ENOLCK, EOPNOTSUPP: some network mounts) the lock is
// taken as held: the write goes on as it did before there was a lock, rather than every
// save failing there.
#include <chrono>
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    // Waits at most `wait` for another holder to let go. ok() says whether it is held;
    // error() says why not, naming the lock file.
    FolderLock(const std::filesystem::path& lockFile, std::chrono::milliseconds wait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

}  // namespace engine
