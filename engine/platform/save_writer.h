#pragma once
// Writes whole state files off the frame. A save hands the writer the file's new text
// and goes on; a thread of the writer's own replaces the file atomically (temp file,
// fsync, rename, fsync the folder: atomic_file.h) while the game plays. Only the latest
// text matters: a save handed over while an earlier one still waits replaces it, so a
// slow disk costs one write at a time, never a queue.
//
// Synchronous, the write happens in submit() itself: for platforms without threads (the
// browser build) and for callers that must not leave a thread behind (a forked process).
//
// Results come back in order through take(), on the caller's thread, so the owner logs
// and keeps its state there. Not for several callers at once: one owner per file.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class SaveWriter {
public:
    enum class Mode { Background, Synchronous };

    explicit SaveWriter(Mode mode);
    // Waits for the write in progress and any waiting one, then stops the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    Mode mode() const { return mode_; }

    // Hands over the file's next content; returns its number (1, 2, ...).
    uint64_t submit(std::filesystem::path file, std::string content);
    // Hands over a whole save to run on the writer: it returns the error text, empty when
    // it saved (a read-merge-write under a lock, for one). Numbered and replaced as above.
    using Task = std::function<std::string()>;
    uint64_t submit(Task task);
    // Until every write handed over is done (at once when none is).
    void wait();
    // Nothing handed over is still waiting or being written.
    bool idle();

    struct Result {
        uint64_t number = 0;
        std::string error;  // empty: written
    };
    // The next finished write's result, oldest first; nothing when none has finished
    // since the last call. A save replaced before it started has no result.
    std::optional<Result> take();

private:
    void run();

    const Mode mode_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::thread thread_;
    bool stopping_ = false;
    bool writing_ = false;
    uint64_t submitted_ = 0;
    struct Job {
        uint64_t number = 0;
        Task task;
    };
    std::optional<Job> waiting_;
    std::deque<Result> finished_;
};

}  // namespace engine
