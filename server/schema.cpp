#include "server/schema.h"

#include <array>
#include <string>
#include <vector>

namespace server {

namespace {

// Times are Unix microseconds (reached_at orders ties on the leaderboard), except
// expires_at and unlocked_at, which are seconds.
const std::vector<std::vector<const char*>> kMigrations = {
    {
        "CREATE TABLE players (id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at BIGINT NOT NULL)",
        "CREATE TABLE tokens (hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES players(id),"
        " created_at BIGINT NOT NULL)",
        "CREATE INDEX tokens_player ON tokens (player_id)",
        "CREATE TABLE link_codes (hash TEXT PRIMARY KEY, player_id TEXT NOT NULL UNIQUE REFERENCES players(id),"
        " expires_at BIGINT NOT NULL)",
        "CREATE TABLE scores (board TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players(id),"
        " score BIGINT NOT NULL, reached_at BIGINT NOT NULL, PRIMARY KEY (board, player_id))",
        "CREATE INDEX scores_rank ON scores (board, score DESC, reached_at)",
        "CREATE TABLE achievements (player_id TEXT NOT NULL REFERENCES players(id), name TEXT NOT NULL,"
        " unlocked_at BIGINT NOT NULL, PRIMARY KEY (player_id, name))",
        // The last versions of each player's save, so a put made from an older one is
        // merged against the state it started from.
        "CREATE TABLE saves (player_id TEXT NOT NULL REFERENCES players(id), version BIGINT NOT NULL,"
        " document TEXT NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (player_id, version))",
    },
};

}  // namespace

int schemaVersion() { return static_cast<int>(kMigrations.size()); }

int migrate(Connection& c) {
    return inWriteTransaction(c, [&] {
        // One migrating server at a time on PostgreSQL; SQLite's write lock already is one.
        if (c.isPostgres()) c.query("SELECT pg_advisory_xact_lock(7310026)");
        c.query("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
        auto rows = c.query("SELECT version FROM schema_version");
        int found = rows.empty() || !rows[0][0] ? 0 : std::stoi(*rows[0][0]);
        if (found > schemaVersion())
            throw DbError(DbError::Kind::Other, "the database's schema is version " + std::to_string(found) +
                                                    ", newer than this server's " + std::to_string(schemaVersion()));
        for (int v = found; v < schemaVersion(); ++v)
            for (const char* sql : kMigrations[v]) c.query(sql);
        if (rows.empty()) c.query("INSERT INTO schema_version (version) VALUES ($1)", {int64_t{schemaVersion()}});
        else c.query("UPDATE schema_version SET version = $1", {int64_t{schemaVersion()}});
        return found;
    });
}

}  // namespace server
