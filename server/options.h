#pragma once
// velmora-services' command line.
#include <optional>
#include <string>
#include <vector>

#include "server/db.h"
#include "server/http_server.h"
#include "server/service.h"

namespace server {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8427;
    DbOptions db{"velmora-services.db", 0};
    HttpOptions http;
    Limits limits;
    bool help = false;
};

extern const char* const kUsage;

// The options, or throws std::invalid_argument naming the argument and what is wrong.
Options parseOptions(const std::vector<std::string>& args);

}  // namespace server
