/*
 * Runs a batch of jobs in turn on the calling thread or spread over threads, as a process-wide
 * atomic mode decides. Both paths use runOne, which stores exceptions so that they can be rethrown
 * after the joins.
 */
#include "engine/core/jobs.h"

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {
namespace {

std::atomic<JobMode>& mode() {
    // A count of 0, meaning unknown, also selects Serial.
    static std::atomic<JobMode> m{std::thread::hardware_concurrency() > 1 ? JobMode::Parallel : JobMode::Serial};
    return m;
}

}  // namespace

JobMode jobMode() { return mode().load(); }

void setJobMode(JobMode m) { mode().store(m); }

void runJobs(std::span<const std::function<void()>> jobs) {
    // Each job writes only its own slot, so no lock is needed.
    std::vector<std::exception_ptr> failures(jobs.size());
    auto runOne = [&](size_t i) {
        try {
            jobs[i]();
        } catch (...) {
            // An exception leaving a thread's function would terminate the program.
            failures[i] = std::current_exception();
        }
    };
    if (jobMode() == JobMode::Serial || jobs.size() < 2) {
        for (size_t i = 0; i < jobs.size(); ++i) runOne(i);
    } else {
        // The first job runs here, the others on threads of their own.
        std::vector<std::thread> threads;
        // Room made first means emplace_back never reallocates while earlier threads are running.
        threads.reserve(jobs.size() - 1);
        for (size_t i = 1; i < jobs.size(); ++i) {
            try {
                threads.emplace_back(runOne, i);
            } catch (const std::system_error&) {
                runOne(i);  // no thread to be had: this one runs here
            }
        }
        runOne(0);
        for (std::thread& t : threads) t.join();
    }
    for (const std::exception_ptr& f : failures)
        if (f) std::rethrow_exception(f);
}

}  // namespace engine
