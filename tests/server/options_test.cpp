// velmora-services' command line.
#include <gtest/gtest.h>

#include "server/options.h"

namespace server {
namespace {

// Checks how command-line arguments become an Options value: the defaults, a full set of flags,
// and the messages for bad input. parseOptions is called directly, so no server or database is
// needed.
TEST(ServerOptions, DefaultsAreLoopbackAndAFile) {
    Options o = parseOptions({});
    EXPECT_EQ(o.host, "127.0.0.1");
    EXPECT_EQ(o.port, 8427);
    EXPECT_EQ(o.db.target, "velmora-services.db");
    EXPECT_FALSE(o.http.behindProxy);
    // The brackets set the IPv6 address apart from the port, since both use colons, and are gone
    // from the parsed host. Port 0 asks the system for a free one.
    Options p = parseOptions({"--db", "postgresql://v@db/v", "--listen", "[::1]:0", "--threads", "4", "--behind-proxy",
                              "--max-db-mib", "2", "--calls-per-second", "5"});
    EXPECT_TRUE(isPostgresTarget(p.db.target));
    EXPECT_EQ(p.host, "::1");
    EXPECT_EQ(p.port, 0);
    EXPECT_EQ(p.http.threads, 4);
    EXPECT_TRUE(p.http.behindProxy);
    // The flag counts MiB and the option bytes: 2 << 20 is 2097152.
    EXPECT_EQ(p.db.maxSqliteBytes, 2 << 20);
    EXPECT_EQ(p.limits.callBurst, 10);
}

TEST(ServerOptions, BadArgumentsSayWhichAndWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {{"--db"}, "--db: needs a value"},
        {{"--listen", "8427"}, "--listen: expected HOST:PORT, got \"8427\""},
        {{"--listen", "127.0.0.1:70000"}, "--listen: expected a number from 0 to 65535, got \"70000\""},
        {{"--threads", "0"}, "--threads: expected a number from 1 to 256, got \"0\""},
        {{"--threads", "4x"}, "--threads: expected a number from 1 to 256, got \"4x\""},
        {{"--port", "1"}, "unknown argument \"--port\""},
    };
    for (const auto& c : cases) {
        try {
            parseOptions(c.args);
            // Reached when nothing was thrown; it records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << c.reason << ": accepted";
        } catch (const std::invalid_argument& e) {
            // The whole message must match; comparing with a std::string compares the text, not
            // the pointers.
            EXPECT_EQ(e.what(), c.reason);
        }
    }
}

}  // namespace
}  // namespace server
