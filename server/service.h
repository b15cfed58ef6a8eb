#pragma once
// The game's services as calls: a request in (method, path, bearer token, body, the
// client's address), a status and a JSON answer out. No HTTP here (http_server.h puts
// this behind a socket), so every rule is in one place: bounds, token checks, rate limits,
// what each call stores. Thread-safe: the request threads call handle() at once.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "server/pool.h"
#include "server/rate_limit.h"

namespace server {

struct Request {
    std::string method;         // "GET", "POST", "PUT", ...
    std::string path;           // "/v1/save"
    std::string authorization;  // the Authorization header as sent, or empty
    std::string body;
    std::string address;        // the client, for the per-address limits
};

struct Response {
    int status = 200;
    nlohmann::json body;
    int retryAfter = 0;  // seconds, for 429 and 503
};

struct Limits {
    double callsPerSecond = 20;  // per token
    double callBurst = 40;
    double signInsPerMinute = 30;  // new accounts and link attempts, per address
    double signInBurst = 30;
    double addressCallsPerSecond = 500;  // every call, per address (a whole NAT behind it)
    double addressBurst = 1000;
};

class Service {
public:
    // now: Unix microseconds (tests turn the clock).
    using Clock = std::function<int64_t()>;
    static constexpr int64_t kLinkCodeSeconds = 600;
    // Versions of a save kept as bases for puts made from them: a device may be this many
    // puts of other devices behind and still have its changes merged.
    static constexpr int64_t kKeptSaves = 16;

    Service(Pool& pool, const Limits& limits, Clock clock = {});
    Response handle(const Request& request);

private:
    struct Player {
        std::string id, name;
    };
    Response route(const Request& r);
    Response createAccount(const Request& r);
    Response createLinkCode(const Player& p);
    Response link(const Request& r);
    Response reportScore(const Player& p, const std::string& board, const Request& r);
    Response ownScore(const Player& p, const std::string& board);
    Response top(const Player& p, const std::string& board);
    Response unlock(const Player& p, const std::string& name);
    Response achievements(const Player& p);
    Response getSave(const Player& p);
    Response putSave(const Player& p, const Request& r);
    Response health();
    // The player behind the request's token, or the 401/429 to answer with.
    std::variant<Player, Response> authenticate(const Request& r);
    nlohmann::json issueToken(Connection& c, const std::string& player, const std::string& name);
    int64_t now() const { return clock_(); }

    Pool& pool_;
    Clock clock_;
    RateLimiter perToken_, perAddress_, signIns_;
};

}  // namespace server
