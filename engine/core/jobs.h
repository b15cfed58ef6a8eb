#pragma once
// Independent pieces of start-up work (painting the art, synthesising the sounds) run
// side by side on threads where the platform has them, or one after another on the
// calling thread where it has none (a browser build without threads). The platform
// layer picks the mode once, before the work starts. Either way every job runs exactly
// once and runJobs returns when all are done, so work whose result depends only on its
// own job gives the same result in both modes.
//
// Jobs must not touch the engine's objects or scenes; they may call runJobs themselves
// (a nested call runs in the same mode).
#include <functional>
#include <span>

namespace engine {

enum class JobMode { Parallel, Serial };

// Parallel unless set otherwise, or when the machine reports a single hardware thread.
JobMode jobMode();
void setJobMode(JobMode mode);

// Runs every job and waits for all of them. An exception thrown by a job is rethrown
// here (the first in job order) after every job has finished.
void runJobs(std::span<const std::function<void()>> jobs);

}  // namespace engine
