// Sign-in: anonymous accounts, link codes for a second device, tokens on every call.
#include <regex>

#include "server/secrets.h"
#include "server_fixture.h"

namespace server::test {
namespace {

// Exercises sign-in over HTTP: creating an account, linking a second device with a code, and
// presenting a token on later calls. The tests start a server through the fixture, send requests
// with its client and compare status and JSON body. Two reach past HTTP: one stops the server and
// reads its tables, another moves the fixture's clock to let codes run out. start() has to come
// before the first call, because SetUp just prepares the database location.
class Accounts : public ServerTest {};

TEST_F(Accounts, AnAccountHasARandomTokenAndAName) {
    start();
    auto a = call("POST", "/v1/accounts");
    ASSERT_EQ(a.status, 201) << a.body.dump();
    // regex_match needs the whole string to fit, so 63 or 65 digits or an upper-case A would fail.
    EXPECT_TRUE(std::regex_match(a.body["token"].get<std::string>(), std::regex("[0-9a-f]{64}")));
    EXPECT_TRUE(std::regex_match(a.body["player"].get<std::string>(), std::regex("[0-9a-f]{16}")));
    EXPECT_TRUE(std::regex_match(a.body["name"].get<std::string>(), std::regex("Player [0-9]{4}")));
    auto b = call("POST", "/v1/accounts", "", R"({"name": "Zoë"})");
    ASSERT_EQ(b.status, 201);
    EXPECT_EQ(b.body["name"], "Zoë");
    EXPECT_NE(a.body["token"], b.body["token"]);
    EXPECT_NE(a.body["player"], b.body["player"]);
}

TEST_F(Accounts, TheDatabaseKeepsOnlyHashesOfTokensAndCodes) {
    start();
    std::string token = signUp();
    auto code = call("POST", "/v1/link-codes", token).body["code"].get<std::string>();
    // stop() closes the server and its pool but leaves the database in place until TearDown, so
    // the rows can still be read here.
    stop();
    auto c = openConnection(DbOptions{dbTarget_, 0, true});
    auto tokens = c->query("SELECT hash FROM tokens");
    // One sign-up gives one token row, and asking for a link code must not add another. The assert
    // also guards the [0][0] below.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(*tokens[0][0], sha256Hex(token));
    auto codes = c->query("SELECT hash FROM link_codes");
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(*codes[0][0], sha256Hex(code));
}

TEST_F(Accounts, ALinkCodeSignsASecondDeviceIntoTheSameAccountOnce) {
    start();
    auto a = call("POST", "/v1/accounts", "", R"({"name": "Ann"})");
    std::string tokenA = a.body["token"];
    ASSERT_EQ(report(tokenA, 6).status, 200);
    auto code = call("POST", "/v1/link-codes", tokenA);
    ASSERT_EQ(code.status, 201) << code.body.dump();
    std::string text = code.body["code"];
    // The alphabet leaves out 0, 1, I, L and O, which are easily mixed up when typed by hand.
    EXPECT_TRUE(std::regex_match(text, std::regex("[2-9A-HJKMNP-Z]{8}"))) << text;
    EXPECT_EQ(code.body["expires_in"], 600);

    // Typed on the other phone in lower case with a dash in the middle.
    std::string typed = text.substr(0, 4) + "-" + text.substr(4);
    // The cast matters because std::tolower is undefined for negative char values. A code such as
    // ABCD2345 goes out as abcd-2345 and must still be found.
    for (auto& ch : typed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    auto b = call("POST", "/v1/link", "", json{{"code", typed}}.dump());
    ASSERT_EQ(b.status, 200) << b.body.dump();
    EXPECT_EQ(b.body["player"], a.body["player"]);
    EXPECT_EQ(b.body["name"], "Ann");
    EXPECT_NE(b.body["token"], tokenA);
    // The 6 was reported with the first device's token, so reading it with the new one shows that
    // both lead to one player.
    auto me = call("GET", "/v1/leaderboards/leaderboard_velmora/me", b.body["token"]);
    EXPECT_EQ(me.body["score"], 6);
    // Both devices keep working.
    EXPECT_EQ(call("GET", "/v1/save", tokenA).status, 200);

    // Sent in its original spelling, so the 404 comes from the earlier use and not from how it was
    // typed.
    auto again = call("POST", "/v1/link", "", json{{"code", text}}.dump());
    EXPECT_EQ(again.status, 404);
    EXPECT_EQ(again.body["error"], "link code unknown, used or expired");
}

TEST_F(Accounts, ALinkCodeExpiresAndANewOneReplacesTheOld) {
    start();
    std::string token = signUp();
    std::string first = call("POST", "/v1/link-codes", token).body["code"];
    std::string second = call("POST", "/v1/link-codes", token).body["code"];
    // The clock has not moved since the first code was made, so it is the second code that ends
    // it, not its age.
    EXPECT_EQ(call("POST", "/v1/link", "", json{{"code", first}}.dump()).status, 404);
    std::string third = call("POST", "/v1/link-codes", token).body["code"];
    // The clock counts microseconds, hence the factor of 1'000'000. This lands one second past the
    // lifetime.
    now += (Service::kLinkCodeSeconds + 1) * 1'000'000;
    EXPECT_EQ(call("POST", "/v1/link", "", json{{"code", third}}.dump()).status, 404);
    std::string fourth = call("POST", "/v1/link-codes", token).body["code"];
    // The fourth code was made after the jump, so its lifetime counts from the new time and has
    // one second left here.
    now += (Service::kLinkCodeSeconds - 1) * 1'000'000;
    EXPECT_EQ(call("POST", "/v1/link", "", json{{"code", fourth}}.dump()).status, 200);
}

TEST_F(Accounts, EveryCallButSignInNeedsAKnownToken) {
    start();
    std::string good = signUp();
    const char* calls[][2] = {
        {"POST", "/v1/link-codes"},
        {"POST", "/v1/leaderboards/leaderboard_velmora/scores"},
        {"GET", "/v1/leaderboards/leaderboard_velmora/me"},
        {"GET", "/v1/leaderboards/leaderboard_velmora/top"},
        {"POST", "/v1/achievements/proficent"},
        {"GET", "/v1/achievements"},
        {"GET", "/v1/save"},
        {"PUT", "/v1/save"},
    };
    // Has the form of a real token, so it passes the format check and fails at the lookup.
    std::string unknown(64, 'a');
    for (auto& [method, path] : calls) {
        // The POST and PUT calls carry no body, so a 401 instead of a 400 shows that the token is
        // checked first.
        auto none = call(method, path);
        EXPECT_EQ(none.status, 401) << method << " " << path;
        EXPECT_EQ(none.body["error"], "no token: send Authorization: Bearer <token>") << path;
        auto wrong = call(method, path, unknown);
        EXPECT_EQ(wrong.status, 401) << method << " " << path;
        EXPECT_EQ(wrong.body["error"], "unknown token") << path;
    }
    struct Case {
        const char* header;
        const char* reason;
    };
    const Case headers[] = {
        {"Basic dXNlcjpwdw==", "Authorization: expected Bearer <token>"},
        {"Bearer short", "token: expected 64 hexadecimal digits"},
        {"Bearer ' OR '1'='1' --                                          ", "token: expected 64 hexadecimal digits"},
    };
    for (const auto& c : headers) {
        // call() puts "Bearer " in front of what it is given, so a malformed header has to be sent
        // through this helper.
        auto r = callWithHeader("/v1/save", c.header);
        EXPECT_EQ(r.status, 401) << c.header;
        EXPECT_EQ(r.body["error"], c.reason) << c.header;
    }
    EXPECT_EQ(call("GET", "/v1/save", good).status, 200);
}

}  // namespace
}  // namespace server::test
