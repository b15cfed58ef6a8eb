// The services server's queue, against a scripted HttpClient: what is kept while there
// is no answer, what is dropped, and what outlasts a restart.
#include "engine/sdk/services_connection.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

using nlohmann::json;

// Answers each request with the next scripted status (200 once the script is out), and
// keeps what it was sent.
class ScriptedHttp : public HttpClient {
public:
    // Lives outside the client because the connection takes ownership of the client. The client
    // keeps only a reference, so a test must declare its Log before the connection and can read it
    // throughout.
    struct Log {
        std::vector<HttpRequest> sent;
        std::deque<int> statuses;
    };
    explicit ScriptedHttp(Log& log) : log_(log) {}
    uint64_t send(HttpRequest r) override {
        log_.sent.push_back(r);
        int status = 200;
        if (!log_.statuses.empty()) {
            status = log_.statuses.front();
            log_.statuses.pop_front();
        }
        // The answer is ready as soon as the request is sent, but the connection sees it only when
        // it polls. Status 0 stands for no answer at all.
        HttpResponse a;
        a.id = ++id_;
        a.status = status;
        a.body = status == 200 ? R"({"best": 3})" : R"({"error": "no"})";
        done_.push_back(a);
        return a.id;
    }
    // The exchange empties the list, so each answer is handed over once.
    std::vector<HttpResponse> poll() override { return std::exchange(done_, {}); }
    size_t outstanding() const override { return done_.size(); }
    // Nothing to wait for, as send() has already made the answer; drain() therefore doesn't slow
    // the tests down.
    bool waitAnswered(std::chrono::milliseconds) override { return true; }

private:
    Log& log_;
    std::vector<HttpResponse> done_;
    uint64_t id_ = 0;
};

// The 64 letters come back as the bearer token in the request header, and the second value as the
// player.
ServicesConnection::Account account() { return {std::string(64, 'a'), "0123456789abcdef", "Ann"}; }

TEST(ServicesConnection, KeptCallsWaitForTheNetworkAndARetryableAnswerAndGoInOrder) {
    ScriptedHttp::Log log;
    // The address ends in a slash and the paths begin with one; the URLs expected below have a
    // single slash between them.
    ServicesConnection c("http://127.0.0.1:1/", std::make_unique<ScriptedHttp>(log));
    c.setAccount(account());
    c.keep("POST", "/v1/leaderboards/leaderboard_velmora/scores", {{"score", 2}});
    c.keep("POST", "/v1/achievements/proficent", json::object());
    c.frame(0, /*online=*/false);
    EXPECT_TRUE(log.sent.empty()) << "nothing goes out offline";
    EXPECT_EQ(c.keptQueued(), 2u);

    log.statuses = {0, 503, 429};  // no answer, then the database, then the rate limit
    for (double t : {0.0, 0.1}) c.frame(t, true);  // sent, answered 0: held until the retry
    EXPECT_EQ(log.sent.size(), 1u);
    c.frame(1.9, true);
    EXPECT_EQ(log.sent.size(), 1u) << "not before kRetrySeconds";
    // Counting whole frames and dividing avoids the drift of adding 0.1 again and again. The clock
    // runs from 2.0 to 12.0 seconds, long enough for the remaining retries.
    for (int frame = 20; frame <= 120; ++frame) c.frame(frame / 10.0, true);
    // The score goes out four times, answered 0, 503, 429 and then 200, and only after that does
    // the achievement follow. A call that waits for its retry holds back the ones behind it, which
    // keeps the order.
    ASSERT_EQ(log.sent.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(log.sent[i].url, "http://127.0.0.1:1/v1/leaderboards/leaderboard_velmora/scores");
    EXPECT_EQ(log.sent[4].url, "http://127.0.0.1:1/v1/achievements/proficent");
    EXPECT_EQ(log.sent[0].body, R"({"score":2})");
    EXPECT_EQ(log.sent[0].headers, std::vector<std::string>{"Authorization: Bearer " + std::string(64, 'a')});
    EXPECT_TRUE(c.idle());
}

TEST(ServicesConnection, ARefusalDropsTheCallAndTheNextGoes) {
    ScriptedHttp::Log log;
    ServicesConnection c("http://h", std::make_unique<ScriptedHttp>(log));
    c.setAccount(account());
    // Unlike 0, 503 and 429 above, a 400 is final: sending the same score again would not help,
    // and keeping it would block the queue. The score of 900 is given up and the 3 goes next.
    log.statuses = {400};
    c.keep("POST", "/v1/leaderboards/leaderboard_velmora/scores", {{"score", 900}});
    c.keep("POST", "/v1/leaderboards/leaderboard_velmora/scores", {{"score", 3}});
    for (double t : {0.0, 0.1, 0.2}) c.frame(t, true);
    ASSERT_EQ(log.sent.size(), 2u);
    EXPECT_EQ(log.sent[1].body, R"({"score":3})");
    EXPECT_TRUE(c.idle());
}

TEST(ServicesConnection, TheQueueAndTheAccountOutlastARestart) {
    test::TempFolder dir;
    ScriptedHttp::Log log;
    {
        // The inner scope destroys this connection before the next one opens the folder, so
        // whatever the second one knows was read from disk.
        ServicesConnection c("http://h", std::make_unique<ScriptedHttp>(log));
        c.open(dir.path());
        c.setAccount(account());
        c.setSave(4, {{"coins", {{"int", 5}}}});
        c.keep("POST", "/v1/achievements/skilled", json::object());
        c.frame(0, false);  // offline: the run ends with it queued
    }
    ServicesConnection again("http://h", std::make_unique<ScriptedHttp>(log));
    again.open(dir.path());
    ASSERT_TRUE(again.account());
    EXPECT_EQ(again.account()->player, "0123456789abcdef");
    EXPECT_EQ(again.saveVersion(), 4);
    EXPECT_EQ(again.saveBase(), json({{"coins", {{"int", 5}}}}));
    EXPECT_EQ(again.keptQueued(), 1u);
    // Sends what is queued without any frame() calls and reports whether it all got out within the
    // time given.
    EXPECT_TRUE(again.drain(std::chrono::milliseconds(100), true));
    ASSERT_EQ(log.sent.size(), 1u);
    EXPECT_EQ(log.sent[0].url, "http://h/v1/achievements/skilled");
    // The second connection is still alive here, so the empty queue must have been written when
    // the answer came and not left to its destructor.
    ServicesConnection third("http://h", std::make_unique<ScriptedHttp>(log));
    third.open(dir.path());
    EXPECT_EQ(third.keptQueued(), 0u) << "a call the server took is not sent again";
}

TEST(ServicesConnection, OneOffCallsLearnAtOnceThatThereIsNoAnswer) {
    ScriptedHttp::Log log;
    ServicesConnection c("http://h", std::make_unique<ScriptedHttp>(log));
    std::vector<int> answers;
    // A call that needs an account fails with 0 when there is none. The next one has an account
    // but meets an offline frame, and ends the same way; neither is kept for later.
    c.ask("GET", "/v1/save", nullptr, [&](int status, const json&) { answers.push_back(status); });  // no account
    c.setAccount(account());
    c.ask("GET", "/v1/save", nullptr, [&](int status, const json&) { answers.push_back(status); });
    c.frame(0, false);
    EXPECT_EQ(answers, (std::vector<int>{0, 0}));
    c.ask("POST", "/v1/accounts", json::object(), [&](int status, const json& body) {
        answers.push_back(status);
        EXPECT_EQ(body["best"], 3);
    }, /*signedIn=*/false);
    // Two frames leave room to send in one and pass the answer on in the next.
    c.frame(0, true);
    c.frame(0, true);
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 200}));
    EXPECT_TRUE(log.sent[0].headers.empty()) << "a sign-in carries no token";
    // The two calls that failed earlier never reached the client.
    EXPECT_TRUE(log.sent.size() == 1);
}

}  // namespace
}  // namespace engine
