// The services server's calls: any bytes as one request (method, path, token and body),
// handled as the HTTP layer hands it over, against a real SQLite database kept for the
// whole run. Every answer is JSON with a status the API names; refusals carry a reason;
// nothing reaches the database that the bounds refuse.
//
// Input: line 1 the method, line 2 the path, line 3 the Authorization header ("T" stands
// for a valid token of a player made at start), the rest the body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_folder.h"
#include "server/pool.h"
#include "server/schema.h"
#include "server/service.h"

namespace {

struct World {
    std::unique_ptr<server::Pool> pool;
    std::unique_ptr<server::Service> service;
    std::string token;
};

World& world() {
    static World* w = [] {
        auto* w = new World;
        // One connection to a private in-memory database, migrated, kept idle in the pool.
        w->pool = std::make_unique<server::Pool>(server::DbOptions{":memory:", 0, true}, 1);
        {
            auto lease = w->pool->acquire();
            server::migrate(*lease);
        }
        server::Limits unlimited;
        unlimited.callsPerSecond = unlimited.callBurst = 1e12;
        unlimited.signInsPerMinute = unlimited.signInBurst = 1e12;
        unlimited.addressCallsPerSecond = unlimited.addressBurst = 1e12;
        w->service = std::make_unique<server::Service>(*w->pool, unlimited);
        auto made = w->service->handle({"POST", "/v1/accounts", "", "", "127.0.0.1"});
        w->token = made.body.value("token", "");
        return w;
    }();
    return *w;
}

std::string line(const std::string& in, std::size_t& at) {
    std::size_t end = in.find('\n', at);
    if (end == std::string::npos) end = in.size();
    std::string out = in.substr(at, end - at);
    at = end < in.size() ? end + 1 : end;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    const std::string in(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    server::Request r;
    r.method = line(in, at);
    r.path = line(in, at);
    r.authorization = line(in, at);
    if (r.authorization == "T") r.authorization = "Bearer " + w.token;
    r.body = in.substr(at);
    r.address = "127.0.0.1";
    server::Response out = w.service->handle(r);
    static const int kStatuses[] = {200, 201, 400, 401, 404, 405, 409, 413, 429, 503};
    bool known = false;
    for (int s : kStatuses) known |= out.status == s;
    if (!known) fuzz::fault("a status the API does not name");
    if (out.status >= 400 && !(out.body.is_object() && out.body.contains("error") && out.body["error"].is_string()))
        fuzz::fault("a refusal without a reason");
    // The answer must be printable as the HTTP layer prints it.
    (void)out.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return 0;
}
