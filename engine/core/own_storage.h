#pragma once
// Marks the heap allocations that are a newly made object's own storage: the object
// itself, its name, each component with what its constructor makes, and the lists an
// object or a component keeps of its own when they are first made. Nothing in the game
// reads it; tools that count allocations (tools/bench_levels) ask `active()` to tell a
// break's new objects apart from everything else it allocates (lists of the scene or
// of older objects growing, temporaries), which should be nothing.
//
// A scope is opened only around code that allocates for the new object alone, never
// around a hook or a call that may touch anything else.
namespace engine {

class OwnStorage {
public:
    OwnStorage() { ++depth_; }
    ~OwnStorage() { --depth_; }
    OwnStorage(const OwnStorage&) = delete;
    OwnStorage& operator=(const OwnStorage&) = delete;

    // True while a scope is open on this thread.
    static bool active() { return depth_ > 0; }

private:
    static inline thread_local int depth_ = 0;
};

}  // namespace engine
