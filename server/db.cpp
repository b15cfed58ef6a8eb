#include "server/db.h"

#include "server/db_postgres.h"
#include "server/db_sqlite.h"

namespace server {

bool isPostgresTarget(const std::string& target) {
    return target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Connection> openConnection(const DbOptions& options) {
    if (isPostgresTarget(options.target)) return openPostgres(options.target);
    return openSqlite(options.target, options.maxSqliteBytes, options.createSqlite);
}

}  // namespace server
