/*
 * Turns the command line into Options, starting from the defaults and overwriting a field or group
 * per flag, so a repeated flag takes its last value. number checks the numeric values against
 * their ranges. A bad argument throws std::invalid_argument, which main prints with kUsage; the
 * per-address limit, which depends on the per-player one, is settled after the loop.
 */
#include "server/options.h"

#include <charconv>
#include <stdexcept>

namespace server {

// The defaults named here repeat values set elsewhere, such as host and port in Options, and must
// change with them.
const char* const kUsage =
    "usage: velmora-services [--db FILE | --db postgresql://USER@HOST:PORT/DB] [--listen HOST:PORT]\n"
    "                        [--threads N] [--behind-proxy] [--max-db-mib N]\n"
    "                        [--calls-per-second N] [--sign-ins-per-minute N]\n"
    "  --db FILE              SQLite database file (default velmora-services.db), created if missing\n"
    "  --db postgresql://...  a PostgreSQL connection string (libpq); several servers may share it\n"
    "  --listen HOST:PORT     where to serve HTTP (default 127.0.0.1:8427; port 0: any free port)\n"
    "  --threads N            request threads, and database connections (default 16)\n"
    "  --behind-proxy         take the client's address from the last X-Forwarded-For entry\n"
    "  --max-db-mib N         SQLite: refuse writes (503) once the file would pass N MiB\n"
    "  --calls-per-second N   per player (default 20, bursts of twice as many)\n"
    "  --sign-ins-per-minute N new accounts and link attempts per address (default 30)\n"
    "Prints \"listening on HOST:PORT\" once it serves. TLS is the reverse proxy's job.\n";

namespace {

double number(const std::string& flag, const std::string& text, double lo, double hi) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "10x" stops early and is refused. The range test is written
    // as a negation so that NaN fails it too.
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= lo && v <= hi))
        throw std::invalid_argument(flag + ": expected a number from " + std::to_string(static_cast<long long>(lo)) +
                                    " to " + std::to_string(static_cast<long long>(hi)) + ", got \"" + text + "\"");
    return v;
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own step goes past it; a still names the flag.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + ": needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument later still throws.
            o.help = true;
        } else if (a == "--db") {
            o.db.target = value();
            if (o.db.target.empty()) throw std::invalid_argument("--db: empty");
        } else if (a == "--listen") {
            const std::string& v = value();
            // The last colon parts host and port, so the colons of an IPv6 host are kept; its
            // brackets are removed below: "[HOST]:80" gives HOST and 80.
            std::size_t colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0)
                throw std::invalid_argument("--listen: expected HOST:PORT, got \"" + v + "\"");
            o.host = v.substr(0, colon);
            if (o.host.size() > 2 && o.host.front() == '[' && o.host.back() == ']') o.host = o.host.substr(1, o.host.size() - 2);
            o.port = static_cast<int>(number("--listen", v.substr(colon + 1), 0, 65535));
        } else if (a == "--threads") {
            o.http.threads = static_cast<int>(number(a, value(), 1, 256));
        } else if (a == "--behind-proxy") {
            o.http.behindProxy = true;
        } else if (a == "--max-db-mib") {
            // The shift turns MiB into bytes: 3 gives 3145728. The upper bound gives 2^40, which
            // fits in int64_t.
            o.db.maxSqliteBytes = static_cast<int64_t>(number(a, value(), 1, 1 << 20)) << 20;
        } else if (a == "--calls-per-second") {
            o.limits.callsPerSecond = number(a, value(), 1, 1e6);
            // 50 gives a burst of 100 here and, after the loop, a per-address ceiling of at least
            // 100.
            o.limits.callBurst = 2 * o.limits.callsPerSecond;
        } else if (a == "--sign-ins-per-minute") {
            o.limits.signInsPerMinute = number(a, value(), 1, 1e7);
            o.limits.signInBurst = o.limits.signInsPerMinute;
        } else {
            throw std::invalid_argument("unknown argument \"" + a + "\"");
        }
    }
    // The per-address ceiling never undercuts what one player may do.
    o.limits.addressCallsPerSecond = std::max(o.limits.addressCallsPerSecond, 2 * o.limits.callsPerSecond);
    return o;
}

}  // namespace server
