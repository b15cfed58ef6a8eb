#pragma once
// SQLite behind the server's Connection: one file, WAL, synchronous FULL (a write the
// server has answered is in the file even if the power goes), a busy timeout so several
// connections and processes share the file.
#include <memory>
#include <string>

#include "server/db.h"

namespace server {

std::unique_ptr<Connection> openSqlite(const std::string& path, int64_t maxBytes, bool create);

}  // namespace server
