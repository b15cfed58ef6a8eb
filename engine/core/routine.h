#pragma once
// Resumable routines: C++20 coroutines started on an owner component.
//
//   Routine GameManager::isWaitForLevelClear() {
//       co_await WaitForSeconds{0.3f};
//       OnLevelClear();
//   }
//   StartCoroutine(isWaitForLevelClear());
//
// A routine runs at once up to its first wait. Waits resume in the routine phase of a
// later frame (never the frame in which the wait began): WaitForSeconds counts scaled
// game time, so it stands still while the time scale is 0; NextFrame and a wait of zero
// seconds resume on the next frame. A routine ends when it returns, when its owner is
// destroyed (it never resumes once the owner has been asked to go) or on the owner's
// StopAllCoroutines(). Frames are always destroyed by the scheduler, never leaked.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/coroutine.h"

namespace engine {

class Component;

class Routine {
public:
    enum class Wait { None, Frame, Seconds };

    struct promise_type {
        Wait wait = Wait::None;
        double seconds = 0;
        // Frames come from blocks kept for reuse (routines are started every few frames;
        // the same few sizes come back), so starting one allocates nothing once warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_ = nullptr;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::Frame; }
    void await_resume() const noexcept {}
};

struct Time;

// Owned by the scene; components reach it through StartCoroutine.
class RoutineScheduler {
public:
    // Routines a scene may run at once without allocating an entry in play.
    static constexpr size_t kEntriesKept = 64;

    explicit RoutineScheduler(const Time& time);
    ~RoutineScheduler();

    void start(Component& owner, Routine routine);
    void stopAll(const Component& owner);
    // Routine phase of the frame.
    void resumeDue();
    int countFor(const Component& owner) const;
    int size() const;

private:
    struct Entry {
        Component* owner;
        Routine::Handle h;
        uint64_t waitFrame = 0;
        double resumeAt = 0;
        bool running = false;
        bool finished = false;
    };
    void run(Entry& e);
    void compact();

    struct SpareEntries;
    // This thread's finished entries, kept for reuse; null once the thread is ending.
    static std::vector<std::unique_ptr<Entry>>* spareEntries();
    std::unique_ptr<Entry> newEntry(Component& owner, Routine::Handle h);
    static void keepSpare(std::vector<std::unique_ptr<Entry>>* spare, std::unique_ptr<Entry> e);

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    int depth_ = 0;  // > 0 while the phase walks the list
};

}  // namespace engine
