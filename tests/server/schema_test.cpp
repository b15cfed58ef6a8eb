// The schema the server makes and migrates itself.
#include "server_fixture.h"

namespace server::test {
namespace {

// Checks the schema migration directly on database connections, without starting a server.
// migrate() returns the version it found, so 0 marks the run that built the schema.
class Schema : public ServerTest {};

TEST_F(Schema, MadeOnceAndRefusedWhenNewerThanTheServer) {
    auto c = openConnection(DbOptions{dbTarget_, 0, true});
    EXPECT_EQ(migrate(*c), 0);
    EXPECT_EQ(migrate(*c), schemaVersion());
    // Pretends that a later server has already migrated this database, which migrate() must
    // refuse.
    c->query("UPDATE schema_version SET version = $1", {int64_t{schemaVersion() + 1}});
    try {
        migrate(*c);
        ADD_FAILURE() << "a newer schema was taken";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("newer than this server's"), std::string::npos) << e.what();
    }
}

TEST_F(Schema, ServersStartingAtOnceMigrateOnce) {
    std::vector<std::thread> servers;
    std::atomic<int> fresh{0}, failed{0};
    for (int i = 0; i < 4; ++i) {
        // Each thread opens its own connection, so the migrations compete in the database itself.
        servers.emplace_back([&] {
            try {
                auto c = openConnection(DbOptions{dbTarget_, 0, true});
                if (migrate(*c) == 0) ++fresh;
            } catch (const DbError& e) {
                ADD_FAILURE() << e.what();
                ++failed;
            }
        });
    }
    for (auto& s : servers) s.join();
    // The other three must wait and then find the finished schema.
    EXPECT_EQ(fresh.load(), 1);
    EXPECT_EQ(failed.load(), 0);
}

}  // namespace
}  // namespace server::test
