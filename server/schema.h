#pragma once
// The server's tables, created and brought up to date by the server itself at start:
// each migration runs once, in order, in one transaction with the version it brings, so
// several servers starting at once on one PostgreSQL database apply each exactly once.
#include "server/db.h"

namespace server {

// The schema version this server needs.
int schemaVersion();
// Applies the missing migrations; returns the version found before. Throws DbError.
// A database newer than this server is refused (DbError Other), not touched.
int migrate(Connection& c);

}  // namespace server
