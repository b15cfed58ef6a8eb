#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Set as this thread's pools go away at its exit: a routine freed after that (one kept
// by an object with static storage) goes straight back to the heap.
thread_local bool t_poolsGone = false;

// Routine frames by size class (64-byte steps up to 4 KiB); larger ones go straight to
// the heap. Per thread, so no lock; a frame freed on another thread joins that thread's.
class FramePool {
public:
    static constexpr std::size_t kStep = 64, kClasses = 64;
    // Made with the pool, so the first routines of a run allocate nothing either: room in
    // every free list, and frames of the sizes routines have (up to 1 KiB), most of the
    // smallest: short waits, of which a busy level has a few dozen at once.
    static constexpr std::size_t kListRoom = 64, kMadeClasses = 16, kMadeSmallest = 32, kMadeOthers = 2;
    FramePool() {
        for (std::size_t c = 0; c < kClasses; ++c) {
            free_[c].reserve(kListRoom);
            const std::size_t made = c == 0 ? kMadeSmallest : c < kMadeClasses ? kMadeOthers : 0;
            for (std::size_t i = 0; i < made; ++i) free_[c].push_back(::operator new((c + 1) * kStep));
        }
    }
    ~FramePool() {
        t_poolsGone = true;
        for (auto& list : free_)
            for (void* block : list) ::operator delete(block);
    }
    void* take(std::size_t size) {
        const std::size_t c = classOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (free_[c].empty()) return ::operator new((c + 1) * kStep);
        void* block = free_[c].back();
        free_[c].pop_back();
        return block;
    }
    void give(void* block, std::size_t size) noexcept {
        const std::size_t c = classOf(size);
        if (c >= kClasses) {
            ::operator delete(block);
            return;
        }
        try {
            free_[c].push_back(block);
        } catch (...) {
            ::operator delete(block);
        }
    }

private:
    static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    std::vector<void*> free_[kClasses];
};

FramePool* framePool() {
    if (t_poolsGone) return nullptr;
    thread_local FramePool pool;
    return &pool;
}

}  // namespace

// Finished entries of every scheduler on this thread, for the next routine started.
struct RoutineScheduler::SpareEntries {
    ~SpareEntries() { t_poolsGone = true; }
    std::vector<std::unique_ptr<Entry>> list;
};

std::vector<std::unique_ptr<RoutineScheduler::Entry>>* RoutineScheduler::spareEntries() {
    if (t_poolsGone) return nullptr;
    thread_local SpareEntries spare;
    return &spare.list;
}

// Kept while the spare list has room (it never grows in play); otherwise freed.
void RoutineScheduler::keepSpare(std::vector<std::unique_ptr<Entry>>* spare, std::unique_ptr<Entry> e) {
    if (spare && spare->size() < spare->capacity()) spare->push_back(std::move(e));
}

void* Routine::promise_type::operator new(std::size_t size) {
    FramePool* pool = framePool();
    return pool ? pool->take(size) : ::operator new(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (FramePool* pool = framePool()) pool->give(frame, size);
    else ::operator delete(frame);
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        LogError("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {
    entries_.reserve(kEntriesKept);
    // Entries for the routines a scene runs at once, made with it rather than in play.
    if (auto* spare = spareEntries()) {
        spare->reserve(2 * kEntriesKept);
        while (spare->size() < kEntriesKept) spare->push_back(std::make_unique<Entry>());
    }
}

RoutineScheduler::~RoutineScheduler() {
    auto* spare = spareEntries();
    for (auto& e : entries_) {
        if (e->h) e->h.destroy();
        // The routines still waiting when a scene goes leave their entries to the next scene.
        keepSpare(spare, std::move(e));
    }
}

void RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    entries_.push_back(newEntry(owner, h));
    // Index, not reference: run() may start further routines and grow the list.
    size_t index = entries_.size() - 1;
    run(*entries_[index]);
    if (depth_ == 0) compact();
}

std::unique_ptr<RoutineScheduler::Entry> RoutineScheduler::newEntry(Component& owner, Routine::Handle h) {
    auto* spare = spareEntries();
    if (!spare || spare->empty()) return std::make_unique<Entry>(Entry{&owner, h});
    std::unique_ptr<Entry> e = std::move(spare->back());
    spare->pop_back();
    *e = Entry{&owner, h};
    return e;
}

void RoutineScheduler::run(Entry& e) {
    e.running = true;
    ++depth_;
    e.h.promise().wait = Routine::Wait::None;
    e.h.resume();
    --depth_;
    e.running = false;
    if (e.finished || e.h.done()) {
        e.finished = true;
        return;
    }
    e.waitFrame = time_.frameCount;
    auto& p = e.h.promise();
    e.resumeAt = p.wait == Routine::Wait::Seconds ? time_.time + p.seconds : time_.time;
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (auto& e : entries_) {
        if (e->owner != &owner || e->finished) continue;
        // A routine that stops its own owner's routines finishes when it next suspends.
        e->finished = true;
        if (!e->running && e->h) {
            e->h.destroy();
            e->h = nullptr;
        }
    }
    if (depth_ == 0) compact();
}

void RoutineScheduler::resumeDue() {
    ++depth_;
    // Routines started during this walk wait at least until the next frame.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.finished || e.waitFrame >= time_.frameCount) continue;
        if (e.owner->isBeingDestroyed() || e.owner->gameObject().isBeingDestroyed()) continue;
        // A hair of slack so that 18 frames of 1/60 s make the 0.3 s they stand for.
        if (time_.time + 1e-7 < e.resumeAt) continue;
        run(e);
    }
    --depth_;
    compact();
}

void RoutineScheduler::compact() {
    for (auto& e : entries_)
        if (e->finished && !e->running && e->h) {
            e->h.destroy();
            e->h = nullptr;
        }
    // In order, the finished entries kept aside for reuse.
    auto* spare = spareEntries();
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->finished && !entries_[i]->running) {
            keepSpare(spare, std::move(entries_[i]));
        } else if (i != kept) {
            entries_[kept++] = std::move(entries_[i]);
        } else {
            ++kept;
        }
    }
    entries_.resize(kept);
}

int RoutineScheduler::countFor(const Component& owner) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->owner == &owner && !e->finished;
    }));
}

int RoutineScheduler::size() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto& e) { return !e->finished; }));
}

}  // namespace engine
