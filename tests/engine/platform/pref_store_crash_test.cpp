// A writer killed at any moment must leave a file that loads and holds at least what it
// last reported as flushed. SIGKILL tests the temp-file-and-rename step, not fsync: the
// page cache survives a killed process, only a power cut would show a missing fsync.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>

#include "engine/platform/pref_store.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

// Counts up from what the file holds, flushing every value and reporting each one that
// reached disk. Runs until killed; _exit keeps gtest's and the sanitizers' exit work out
// of the child.
[[noreturn]] void countAndFlush(const std::filesystem::path& dir, int report) {
    PrefStore store;
    if (!store.open(dir)) ::_exit(3);
    for (std::int32_t i = store.getInt("counter", 0) + 1;; ++i) {
        store.setInt("counter", i);
        if (!store.flush()) ::_exit(4);
        if (::write(report, &i, sizeof i) != sizeof i) ::_exit(5);
    }
}

// Reads until the writer end closes; returns the last complete value, or `last` if none.
std::int32_t lastReported(int fd, std::int32_t last, bool waitForOne) {
    std::int32_t value;
    for (;;) {
        ssize_t n = ::read(fd, &value, sizeof value);
        if (n < 0 && errno == EINTR) continue;
        if (n != sizeof value) return last;  // pipe writes of 4 bytes are never split
        last = value;
        if (waitForOne) return last;
    }
}

TEST(PrefStoreCrash, KilledWriterAlwaysLeavesALoadableFileWithTheFlushedValue) {
    constexpr int kKills = 250;
    LogBook::setEcho(false);
    test::TempFolder folder;
    std::mt19937 rng(1234567);
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    std::int32_t flushed = 0;

    for (int round = 0; round < kKills; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0) << std::strerror(errno);
        pid_t child = ::fork();
        ASSERT_GE(child, 0) << std::strerror(errno);
        if (child == 0) {
            ::close(pipeFds[0]);
            countAndFlush(folder.path(), pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Kill only after one flush, so every round moves the counter on and the kill
        // lands among later writes.
        std::int32_t first = lastReported(pipeFds[0], -1, true);
        if (first >= 0) std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        std::int32_t last = lastReported(pipeFds[0], first, false);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": writer stopped by itself, status " << status;
        ASSERT_GT(last, flushed) << "round " << round;
        flushed = last;

        LogBook::clear();
        PrefStore check;
        ASSERT_TRUE(check.open(folder.path())) << "round " << round;
        ASSERT_TRUE(check.dump().size() == 1 && LogBook::lines().empty())
            << "round " << round << ": file did not load cleanly: "
            << (LogBook::lines().empty() ? "" : LogBook::lines()[0].text);
        ASSERT_GE(check.getInt("counter", -1), flushed) << "round " << round;
        // Each kill may leave a temp file under a fresh name; opening the store clears them
        // (their writer is gone). The folder's lock file stays, as it always does.
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            ASSERT_TRUE(e.path().filename() == "prefs.json" || e.path().filename() == "prefs.lock")
                << "round " << round << ": " << e.path().filename();
    }
}

}  // namespace
}  // namespace engine
