/*
 * Runs the server's SQL through one libpq connection, opened in the constructor and closed in the
 * destructor. query sends each parameter as text and copies the result into rows; the transaction
 * calls are queries too, so a failed statement ends in fail, which turns the SQLSTATE into a
 * DbError kind. healthy then tells the owner whether the connection can go on.
 */
#include "server/db_postgres.h"

#include <libpq-fe.h>

namespace server {

namespace {

void quiet(void*, const char*) {}

// libpq's messages run over lines with tabs; a reason in an answer is one line.
std::string oneLine(std::string text) {
    // Runs of blanks become one space and none is left at either end; leading ones are dropped
    // because out is still empty.
    std::string out;
    for (char ch : text) {
        bool space = ch == '\n' || ch == '\t' || ch == '\r' || ch == ' ';
        if (space) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += ch;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

class PostgresConnection : public Connection {
public:
    explicit PostgresConnection(const std::string& conninfo) {
        conn_ = PQconnectdb(conninfo.c_str());
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            // The reason is copied before PQfinish frees it; a constructor that throws gets no
            // destructor call, so the connection is closed here.
            std::string what = oneLine(conn_ ? PQerrorMessage(conn_) : "out of memory");
            PQfinish(conn_);
            conn_ = nullptr;
            throw DbError(DbError::Kind::Unavailable, "cannot connect to PostgreSQL: " + what);
        }
        // "relation already exists, skipping" and the like are not for the log.
        PQsetNoticeProcessor(conn_, quiet, nullptr);
    }
    ~PostgresConnection() override { PQfinish(conn_); }

    Rows query(const std::string& sql, const Params& params) override {
        // texts gets its full size first, so the c_str pointers in values stay valid until the
        // call. A null parameter keeps its nullptr, which libpq sends as SQL NULL, while an empty
        // string is sent as an empty string.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (auto* n = std::get_if<int64_t>(&params[i])) texts[i] = std::to_string(*n);
            else if (auto* s = std::get_if<std::string>(&params[i])) texts[i] = *s;
            else continue;
            values[i] = texts[i].c_str();
        }
        PGresult* res = PQexecParams(conn_, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                                     nullptr, nullptr, 0);
        ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(res);
        Rows rows;
        // A command without a result set, such as BEGIN, has no tuples and gives empty rows.
        int n = PQntuples(res), m = PQnfields(res);
        rows.reserve(n);
        for (int r = 0; r < n; ++r) {
            Row row;
            row.reserve(m);
            for (int c = 0; c < m; ++c) {
                if (PQgetisnull(res, r, c)) row.emplace_back();
                else row.emplace_back(std::string(PQgetvalue(res, r, c), PQgetlength(res, r, c)));
            }
            rows.push_back(std::move(row));
        }
        PQclear(res);
        return rows;
    }

    void beginWrite() override { query("BEGIN", {}); }
    void commit() override { query("COMMIT", {}); }
    void rollback() override { query("ROLLBACK", {}); }
    bool healthy() const override { return conn_ && PQstatus(conn_) == CONNECTION_OK; }
    bool isPostgres() const override { return true; }

private:
    [[noreturn]] void fail(PGresult* res) {
        std::string state = res && PQresultErrorField(res, PG_DIAG_SQLSTATE) ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : "";
        std::string what = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
        if (what.empty()) what = PQerrorMessage(conn_);
        what = oneLine(what);
        PQclear(res);
        // A lost connection is looked at first, whatever the SQLSTATE. Classes match by prefix:
        // 08006 is a connection failure, 57P01 a server shutdown.
        if (PQstatus(conn_) != CONNECTION_OK || state.rfind("08", 0) == 0 || state.rfind("57P", 0) == 0)
            throw DbError(DbError::Kind::Unavailable, "PostgreSQL unavailable: " + what);
        if (state == "23505") throw DbError(DbError::Kind::Conflict, what);
        if (state.rfind("53", 0) == 0) throw DbError(DbError::Kind::Full, "database is full: " + what);
        // Serialization failure, deadlock and lock not available: these do not break the
        // connection, and the same work may succeed later.
        if (state == "40001" || state == "40P01" || state == "55P03")
            throw DbError(DbError::Kind::Unavailable, "database is busy: " + what);
        throw DbError(DbError::Kind::Other, what);
    }

    PGconn* conn_ = nullptr;
};

}  // namespace

std::unique_ptr<Connection> openPostgres(const std::string& conninfo) {
    return std::make_unique<PostgresConnection>(conninfo);
}

}  // namespace server
