// What the server refuses: bad calls, unknown names, scores out of range, too many calls,
// and a database that is gone or full (503, with the reason).
#include <unistd.h>

#include "server_fixture.h"

namespace server::test {
namespace {

class Refusals : public ServerTest {};

TEST_F(Refusals, BadCallsGetAReason) {
    start();
    std::string t = signUp();
    struct Case {
        const char* name;
        const char* method;
        std::string path, body;
        int status;
        std::string reason;
    };
    const std::string board = "/v1/leaderboards/leaderboard_velmora/scores";
    const Case cases[] = {
        {"score 0", "POST", board, R"({"score": 0})", 400, "score 0 is out of range 1..80"},
        {"score 81", "POST", board, R"({"score": 81})", 400, "score 81 is out of range 1..80"},
        {"huge score", "POST", board, R"({"score": 18446744073709551615})", 400, "score: expected a whole number"},
        {"score as text", "POST", board, R"({"score": "5"})", 400, "score: expected a whole number"},
        {"fractional score", "POST", board, R"({"score": 5.5})", 400, "score: expected a whole number"},
        {"no score", "POST", board, "{}", 400, "score: expected a whole number"},
        {"array body", "POST", board, "[5]", 400, "body: expected a JSON object"},
        {"not JSON", "POST", board, "score=5", 400, "body is not JSON"},
        {"unknown board", "POST", "/v1/leaderboards/other/scores", R"({"score": 5})", 404,
         "no leaderboard named \"other\""},
        {"unknown board top", "GET", "/v1/leaderboards/Leaderboard_velmora/top", "", 404,
         "no leaderboard named \"Leaderboard_velmora\""},
        {"unknown achievement", "POST", "/v1/achievements/proficient", "", 404, "no achievement named \"proficient\""},
        {"unknown call", "GET", "/v1/scores", "", 404, "no such call: GET /v1/scores"},
        {"wrong method", "GET", board, "", 405, "GET " + board + ": only POST"},
        {"delete save", "DELETE", "/v1/save", "", 405, "only GET and PUT"},
        {"bad link code", "POST", "/v1/link", R"({"code": "0O1I0O1I"})", 400, "code: expected 8 letters and digits"},
        {"no link code", "POST", "/v1/link", "{}", 400, "code: expected the link code as text"},
        {"long name", "POST", "/v1/accounts", R"({"name": "abcdefghijklmnopqrstuvwxyz"})", 400,
         "name is 26 characters long, more than 20"},
        {"control in name", "POST", "/v1/accounts", R"({"name": "a\u0007b"})", 400, "name holds a control character"},
        {"name not text", "POST", "/v1/accounts", R"({"name": 5})", 400, "name: expected text"},
    };
    for (const auto& c : cases) {
        auto r = call(c.method, c.path, t, c.body);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body.dump();
        EXPECT_NE(r.body.value("error", "").find(c.reason), std::string::npos) << c.name << ": " << r.body.dump();
    }
}

TEST_F(Refusals, APlayerAndAnAddressAreRateLimited) {
    Limits l = generous();
    l.callsPerSecond = 1, l.callBurst = 5;
    l.signInsPerMinute = 1, l.signInBurst = 3;
    start(l);
    std::string a = signUp(), b = signUp();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(call("GET", "/v1/save", a).status, 200) << i;
    auto limited = call("GET", "/v1/save", a);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body["error"], "too many calls");
    EXPECT_EQ(limited.retryAfter, "1");
    // Another player is not held back by the first.
    EXPECT_EQ(call("GET", "/v1/save", b).status, 200);
    // A second later the first may call again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(call("GET", "/v1/save", a).status, 200);
    // Sign-ins and link attempts share a slower budget by address.
    call("POST", "/v1/link", "", R"({"code": "AAAAAAAA"})");
    auto more = call("POST", "/v1/accounts");
    EXPECT_EQ(more.status, 429);
    EXPECT_EQ(more.body["error"], "too many sign-ins from this address");
    EXPECT_FALSE(more.retryAfter.empty());
}

TEST_F(Refusals, BehindAProxyTheLimitsAreByTheForwardedAddress) {
    Limits l = generous();
    l.signInsPerMinute = 1, l.signInBurst = 1;
    start(l, 0, true);
    httplib::Client c("127.0.0.1", port());
    auto signUpFrom = [&](const std::string& forwarded) {
        auto r = c.Post("/v1/accounts", httplib::Headers{{"X-Forwarded-For", forwarded}}, "{}", "application/json");
        return r ? r->status : 0;
    };
    // The last entry is the one the proxy added; what the client wrote before it is not trusted.
    EXPECT_EQ(signUpFrom("203.0.113.7"), 201);
    EXPECT_EQ(signUpFrom("203.0.113.7"), 429);
    EXPECT_EQ(signUpFrom("203.0.113.7, 198.51.100.2"), 201);
    EXPECT_EQ(signUpFrom("10.0.0.1, 198.51.100.2"), 429);
}

TEST_F(Refusals, AnUnreachableDatabaseAnswers503) {
    start();
    std::string t = signUp();
    stop();
    // The same server on a database it cannot reach.
    dbTarget_ = onPostgres() ? "postgresql://velmora@127.0.0.1:1/velmora?connect_timeout=2"
                             : (dir_ / "no-such-folder" / "services.db").string();
    DbOptions db{dbTarget_, 0};
    Pool pool(db, 2);
    Service service(pool, generous());
    Request r{"GET", "/v1/save", "Bearer " + t, "", "127.0.0.1"};
    Response out = service.handle(r);
    EXPECT_EQ(out.status, 503);
    EXPECT_EQ(out.retryAfter, 5);
    std::string reason = out.body["error"];
    EXPECT_NE(reason.find(onPostgres() ? "cannot connect to PostgreSQL" : "cannot open database"), std::string::npos)
        << reason;
}

TEST_F(Refusals, AGoneOrFullSqliteFileAnswers503AndKeepsWhatItHad) {
    if (onPostgres()) GTEST_SKIP() << "the file and its size cap are SQLite's";
    start(generous(), 96 * 1024);
    std::string t = signUp();
    ASSERT_EQ(report(t, 7).status, 200);
    // Saves of 60 KiB each, a new key each time so the merged save grows, until the cap.
    int status = 200;
    std::string reason;
    for (int i = 0; i < 10 && status == 200; ++i) {
        json doc = {{"blob" + std::to_string(i % 2), {{"string", std::string(4000, char('a' + i))}}}};
        for (int k = 0; k < 14; ++k) doc["k" + std::to_string(i) + "_" + std::to_string(k)] = {{"string", std::string(4000, 'z')}};
        auto r = call("PUT", "/v1/save", t, json{{"base_version", 0}, {"document", doc}}.dump());
        status = r.status;
        reason = r.body.value("error", "");
        // A merged save over 64 KiB is refused first: start a new player then.
        if (status == 413) {
            t = signUp();
            status = 200;
        }
    }
    EXPECT_EQ(status, 503);
    EXPECT_NE(reason.find("database is full"), std::string::npos) << reason;
    // Reads still work on a full database.
    EXPECT_EQ(call("GET", "/v1/achievements", t).status, 200);

    // The file deleted under the server: refused, not written into a file nobody opens.
    std::filesystem::remove(dbTarget_);
    auto gone = call("GET", "/v1/save", t);
    EXPECT_EQ(gone.status, 503);
    EXPECT_NE(gone.body.value("error", "").find("is gone"), std::string::npos) << gone.body.dump();
    // And it stays refused: no empty database made in its place.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(call("POST", "/v1/achievements/skilled", t).status, 503) << i;
    EXPECT_FALSE(std::filesystem::exists(dbTarget_));
}

}  // namespace
}  // namespace server::test
