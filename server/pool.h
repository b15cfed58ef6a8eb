#pragma once
// A fixed number of database connections shared by the request threads. A connection is
// opened when first needed and dropped when it breaks, so a database that comes back
// (PostgreSQL restarted, the file put back) is used again without restarting the server.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "server/db.h"

namespace server {

class Pool {
public:
    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<Connection> c) : pool_(&pool), c_(std::move(c)) {}
        Lease(Lease&& other) noexcept : pool_(other.pool_), c_(std::move(other.c_)) {}
        Lease& operator=(Lease&&) = delete;
        ~Lease() { pool_->giveBack(std::move(c_)); }
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }

    private:
        Pool* pool_;
        std::unique_ptr<Connection> c_;
    };

    Pool(DbOptions options, int size);
    // Waits up to the wait limit for a free connection; throws DbError (Unavailable) when
    // none comes or the database cannot be opened.
    Lease acquire();
    const DbOptions& options() const { return options_; }

private:
    void giveBack(std::unique_ptr<Connection> c);

    DbOptions options_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int free_;  // connections that may still be handed out (idle or not yet opened)
};

}  // namespace server
