#include "server/db_sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

namespace server {

namespace {

// Our SQL numbers its parameters $1, $2 ... as PostgreSQL does; SQLite reads ?1, ?2 ....
std::string sqliteText(const std::string& sql) {
    // "$12" becomes "?12": only the sign before the first digit changes, so the numbers stay the
    // same. Quoted literals are not skipped, so the SQL must not hold a $ and a digit inside one.
    std::string out = sql;
    for (std::size_t i = 0; i + 1 < out.size(); ++i)
        if (out[i] == '$' && std::isdigit(static_cast<unsigned char>(out[i + 1]))) out[i] = '?';
    return out;
}

// SQLite lets one writer at a time into a file and makes the others wait in its busy
// handler, which sleeps in steps of up to 100 ms: under many writers the waits, not the
// writes, made the slow tail. The connections of one process to one file queue on a mutex
// of the file instead, and the busy handler is left for other processes.
std::shared_ptr<std::mutex> writeLockFor(const std::string& path) {
    static std::mutex guard;
    // Weak pointers let a mutex die with the last connection to its path and be made anew later.
    // The key is the path as written, so connections must spell it alike to share a mutex.
    static std::map<std::string, std::weak_ptr<std::mutex>> locks;
    std::lock_guard lock(guard);
    auto& weak = locks[path];
    auto strong = weak.lock();
    if (!strong) weak = strong = std::make_shared<std::mutex>();
    return strong;
}

class SqliteConnection : public Connection {
public:
    SqliteConnection(const std::string& path, int64_t maxBytes, bool create)
        : path_(path), writeLock_(writeLockFor(path)) {
        int rc = sqlite3_open_v2(path.c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::string what = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw DbError(DbError::Kind::Unavailable, "cannot open database " + path + ": " + what);
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, 5000);
        try {
            pragma("PRAGMA journal_mode=WAL");
            pragma("PRAGMA synchronous=FULL");
            pragma("PRAGMA foreign_keys=ON");
            if (maxBytes > 0) {
                // The cap is counted in whole pages: 1048576 bytes at 4096 a page gives 256. At
                // least one page is asked for, since 0 would not set a limit.
                int64_t page = std::stoll(pragma("PRAGMA page_size"));
                pragma("PRAGMA max_page_count=" + std::to_string(std::max<int64_t>(1, maxBytes / page)));
            }
        } catch (...) {
            // The destructor does not run for a constructor that throws.
            close();
            throw;
        }
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) inode_ = st.st_ino;
    }
    ~SqliteConnection() override { close(); }

    Rows query(const std::string& sql, const Params& params) override {
        checkFile();
        sqlite3_stmt* stmt = prepared(sql);
        sqlite3_reset(stmt);
        // Bindings outlive a reset, so a cached statement would otherwise keep values from its
        // last run.
        sqlite3_clear_bindings(stmt);
        for (std::size_t i = 0; i < params.size(); ++i) {
            int at = static_cast<int>(i + 1);
            if (auto* n = std::get_if<int64_t>(&params[i])) sqlite3_bind_int64(stmt, at, *n);
            else if (auto* s = std::get_if<std::string>(&params[i]))
                sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else sqlite3_bind_null(stmt, at);
        }
        // A write outside a transaction takes the file's write lock for its own step.
        std::unique_lock<std::mutex> writing;
        // Inside a transaction beginWrite already holds this mutex, and a std::mutex must not be
        // locked twice by one thread.
        if (!inTransaction_ && !sqlite3_stmt_readonly(stmt)) writing = std::unique_lock(*writeLock_);
        Rows rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                sqlite3_reset(stmt);
                fail(rc);
            }
            Row row;
            int n = sqlite3_column_count(stmt);
            for (int c = 0; c < n; ++c) {
                if (sqlite3_column_type(stmt, c) == SQLITE_NULL) row.emplace_back();
                else
                    row.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                                 sqlite3_column_bytes(stmt, c)));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    void beginWrite() override {
        writing_ = std::unique_lock(*writeLock_);
        // Set before BEGIN IMMEDIATE, which SQLite counts as a write: query would otherwise try to
        // take the mutex already held here.
        inTransaction_ = true;
        try {
            query("BEGIN IMMEDIATE", {});
        } catch (...) {
            endWrite();
            throw;
        }
    }
    void commit() override {
        try {
            query("COMMIT", {});
        } catch (...) {
            // A COMMIT that failed leaves the transaction open for the rollback.
            if (!db_ || sqlite3_get_autocommit(db_)) endWrite();
            throw;
        }
        endWrite();
    }
    void rollback() override {
        // SQLite may have rolled back by itself after an error such as a full disk; a ROLLBACK
        // would then fail, so only the mutex is released.
        if (db_ && !sqlite3_get_autocommit(db_)) {
            try {
                query("ROLLBACK", {});
            } catch (...) {
                endWrite();
                throw;
            }
        }
        endWrite();
    }
    bool healthy() const override { return db_ != nullptr && !broken_; }
    bool isPostgres() const override { return false; }

private:
    std::string pragma(const std::string& sql) {
        auto rows = query(sql, {});
        return rows.empty() || rows[0].empty() || !rows[0][0] ? std::string() : *rows[0][0];
    }

    // A database file deleted or replaced under the server would take every later write
    // into a file nobody opens again: refuse instead, until the operator puts it back.
    void checkFile() {
        if (inode_ == 0) return;
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0 || st.st_ino != inode_) {
            broken_ = true;
            throw DbError(DbError::Kind::Unavailable, "database file " + path_ + " is gone");
        }
    }

    sqlite3_stmt* prepared(const std::string& sql) {
        // Keyed by the SQL as the caller wrote it. Entries stay until close, so the texts should
        // be a limited set, with changing values bound as parameters.
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        std::string text = sqliteText(sql);
        int rc = sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT,
                                    &stmt, nullptr);
        if (rc != SQLITE_OK) fail(rc);
        statements_.emplace(sql, stmt);
        return stmt;
    }

    [[noreturn]] void fail(int rc) {
        std::string what = sqlite3_errmsg(db_);
        // Extended codes keep the primary code in the low byte: SQLITE_CONSTRAINT_UNIQUE is 2067,
        // and 2067 & 0xFF is 19, SQLITE_CONSTRAINT.
        switch (rc & 0xFF) {
            case SQLITE_FULL: throw DbError(DbError::Kind::Full, "database is full: " + what);
            case SQLITE_CONSTRAINT: throw DbError(DbError::Kind::Conflict, what);
            case SQLITE_BUSY:
            case SQLITE_LOCKED: throw DbError(DbError::Kind::Unavailable, "database is busy: " + what);
            case SQLITE_IOERR:
            case SQLITE_CORRUPT:
            case SQLITE_NOTADB:
            case SQLITE_CANTOPEN:
            case SQLITE_READONLY:
                // From here healthy is false, so the pool drops this connection; busy, full and
                // constraint errors leave it in use.
                broken_ = true;
                throw DbError(DbError::Kind::Unavailable, "database cannot be used: " + what);
            default: throw DbError(DbError::Kind::Other, what);
        }
    }

    void close() {
        // sqlite3_close refuses while statements are open, so they are finalized first.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        statements_.clear();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    void endWrite() {
        inTransaction_ = false;
        if (writing_.owns_lock()) writing_.unlock();
    }

    std::string path_;
    std::shared_ptr<std::mutex> writeLock_;
    // Declared after writeLock_, so it is destroyed, and the mutex unlocked, before the shared
    // pointer can free the mutex.
    std::unique_lock<std::mutex> writing_;
    bool inTransaction_ = false;
    sqlite3* db_ = nullptr;
    ino_t inode_ = 0;
    bool broken_ = false;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<Connection> openSqlite(const std::string& path, int64_t maxBytes, bool create) {
    return std::make_unique<SqliteConnection>(path, maxBytes, create);
}

}  // namespace server
