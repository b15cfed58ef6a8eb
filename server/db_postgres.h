#pragma once
// PostgreSQL behind the server's Connection, over libpq; any number of server processes
// may share one database.
#include <memory>
#include <string>

#include "server/db.h"

namespace server {

std::unique_ptr<Connection> openPostgres(const std::string& conninfo);

}  // namespace server
