/*
 * Lends out at most a fixed number of connections at once. free_ counts the loans still allowed
 * and idle_ keeps healthy connections for reuse; both change under mutex_.
 */
#include "server/pool.h"

namespace server {

namespace {
constexpr auto kWaitLimit = std::chrono::seconds(5);
}

Pool::Pool(DbOptions options, int size) : options_(std::move(options)), free_(size) {}

Pool::Lease Pool::acquire() {
    std::unique_ptr<Connection> c;
    {
        std::unique_lock lock(mutex_);
        if (!freed_.wait_for(lock, kWaitLimit, [this] { return free_ > 0; }))
            throw DbError(DbError::Kind::Unavailable, "database is busy: no free connection");
        --free_;
        if (!idle_.empty()) {
            c = std::move(idle_.back());
            idle_.pop_back();
        }
    }
    // Opened outside the mutex, so a slow connect holds up no other caller; a failure gives the
    // slot back.
    if (!c) {
        try {
            c = openConnection(options_);
        } catch (...) {
            giveBack(nullptr);
            throw;
        }
    }
    return Lease(*this, std::move(c));
}

void Pool::giveBack(std::unique_ptr<Connection> c) {
    std::lock_guard lock(mutex_);
    if (c && c->healthy()) idle_.push_back(std::move(c));
    ++free_;
    freed_.notify_one();
}

}  // namespace server
