/*
 * Runs save tasks one at a time, inside submit() or on a thread that the first background submit()
 * starts. One mutex guards the single waiting slot, the flags and the result queue, and is
 * released while a task runs. The thread takes a job from the slot and queues its result; wake_
 * tells it of work or stopping, done_ tells wait() and the destructor that a job has finished.
 */
#include "engine/platform/save_writer.h"

#include <system_error>

#include "engine/platform/atomic_file.h"

namespace engine {

SaveWriter::SaveWriter(Mode mode) : mode_(mode) {}

SaveWriter::~SaveWriter() {
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !waiting_ && !writing_; });
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

uint64_t SaveWriter::submit(std::filesystem::path file, std::string content) {
    return submit([file = std::move(file), content = std::move(content)] { return replaceFileAtomically(file, content); });
}

uint64_t SaveWriter::submit(Task task) {
    std::unique_lock lock(mutex_);
    const uint64_t number = ++submitted_;
    if (mode_ == Mode::Synchronous) {
        lock.unlock();
        std::string error = task();
        lock.lock();
        finished_.push_back({number, std::move(error)});
        return number;
    }
    // Overwrites a job not yet started, whose number then never comes back: with 1 running and 2
    // waiting, submitting 3 makes take() yield 1, then 3.
    waiting_ = Job{number, std::move(task)};
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            // No thread to be had: this save is written here and now.
            Job job = std::move(*waiting_);
            // A moved-from optional still holds a value, so without the reset wait() would block
            // forever.
            waiting_.reset();
            lock.unlock();
            std::string error = job.task();
            lock.lock();
            finished_.push_back({job.number, std::move(error)});
            return number;
        }
    }
    lock.unlock();
    wake_.notify_one();
    return number;
}

void SaveWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || waiting_; });
        if (!waiting_) return;  // stopping, nothing left
        Job job = std::move(*waiting_);
        waiting_.reset();
        // Set under the same lock that emptied the slot, so wait() cannot see the job as neither
        // waiting nor running.
        writing_ = true;
        lock.unlock();
        std::string error = job.task();
        lock.lock();
        writing_ = false;
        finished_.push_back({job.number, std::move(error)});
        done_.notify_all();
    }
}

void SaveWriter::wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !waiting_ && !writing_; });
}

bool SaveWriter::idle() {
    std::lock_guard lock(mutex_);
    return !waiting_ && !writing_;
}

std::optional<SaveWriter::Result> SaveWriter::take() {
    std::lock_guard lock(mutex_);
    if (finished_.empty()) return std::nullopt;
    Result r = std::move(finished_.front());
    finished_.pop_front();
    return r;
}

}  // namespace engine
