#include "engine/core/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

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

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->h) e->h.destroy();
}

void RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    entries_.push_back(std::make_unique<Entry>(Entry{&owner, h}));
    // Index, not reference: run() may start further routines and grow the list.
    size_t index = entries_.size() - 1;
    run(*entries_[index]);
    if (depth_ == 0) compact();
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
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const auto& e) { return e->finished && !e->running; }),
                   entries_.end());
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
