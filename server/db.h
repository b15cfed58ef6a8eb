#pragma once
// The server's one face of a database: a connection that runs SQL with parameters and
// gives rows of text. The SQL is written once, in the dialect SQLite and PostgreSQL share
// (numbered parameters $1, $2 ..., ON CONFLICT, RETURNING); nothing a client sends is
// ever put into SQL text, only bound as a parameter.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace server {

using Param = std::variant<std::nullptr_t, int64_t, std::string>;
using Params = std::vector<Param>;
using Row = std::vector<std::optional<std::string>>;
using Rows = std::vector<Row>;

// A database failure, sorted by what the caller can do about it.
class DbError : public std::runtime_error {
public:
    enum class Kind {
        Unavailable,  // cannot reach or open the database, or it broke: 503, try later
        Full,         // the disk or the database's size cap is full: 503
        Conflict,     // a unique key already taken (the caller may retry with another)
        Other,        // a fault of ours: 500
    };
    DbError(Kind kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
    Kind kind;
};

class Connection {
public:
    virtual ~Connection() = default;
    virtual Rows query(const std::string& sql, const Params& params = {}) = 0;
    // A transaction that takes the write lock at once (SQLite: BEGIN IMMEDIATE), so two
    // writers never deadlock half-way.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Still usable after the last error; a broken one is dropped and opened anew.
    virtual bool healthy() const = 0;
    virtual bool isPostgres() const = 0;
};

struct DbOptions {
    std::string target;         // a file path, or postgresql://... / postgres://...
    int64_t maxSqliteBytes = 0; // SQLite only: refuse to grow past this (0: no cap)
    // SQLite only: make the file when it is missing. Only the connection that migrates
    // does: a file gone while the server runs must not come back empty.
    bool createSqlite = false;
};

bool isPostgresTarget(const std::string& target);
// Opens a connection; throws DbError (Unavailable) when it cannot.
std::unique_ptr<Connection> openConnection(const DbOptions& options);

// Runs body in a write transaction: commits when it returns, rolls back when it throws.
template <typename F>
auto inWriteTransaction(Connection& c, F&& body) {
    c.beginWrite();
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            c.commit();
        } else {
            auto result = body();
            c.commit();
            return result;
        }
    } catch (...) {
        if (c.healthy()) {
            try {
                c.rollback();
            } catch (...) {
            }
        }
        throw;
    }
}

}  // namespace server
