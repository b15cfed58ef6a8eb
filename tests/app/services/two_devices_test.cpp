// Two devices, one services server: the built game run twice with data folders of its
// own ("device A" and "device B") against a real velmora-services on a loopback port that
// the test starts and stops. A clears levels 1 to 5 by their stored solutions and buys a
// ball; B signs in with the link code A's link screen shows and gets A's progress: the
// score restore gives it "levelReached" 6 and the cloud save the stars and the ball.
// CTest passes VELMORA_BIN, VELMORA_SERVICES_BIN and VELMORA_SOLUTIONS.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <nlohmann/json.hpp>

#include "engine/platform/http_client.h"
#include "tests/engine/platform/temp_folder.h"

namespace engine {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// velmora-services on 127.0.0.1 and a port of the system's choosing, on a fresh SQLite
// file; stopped (and waited for) when the test ends.
class Server {
public:
    Server(const std::string& bin, const fs::path& dir) {
        int out[2];
        if (pipe(out) != 0) return;
        const std::string db = (dir / "services.db").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            execl(bin.c_str(), bin.c_str(), "--db", db.c_str(), "--listen", "127.0.0.1:0", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        FILE* f = fdopen(out[0], "r");
        char line[512];
        // "velmora-services: listening on 127.0.0.1:PORT (...)"
        while (f && std::fgets(line, sizeof line, f)) {
            std::string l = line;
            if (auto at = l.find("listening on "); at != std::string::npos) {
                std::string rest = l.substr(at + 13);
                address_ = "http://" + rest.substr(0, rest.find_first_of(" \n"));
                break;
            }
        }
        reader_ = f;
    }
    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_) std::fclose(reader_);
    }
    const std::string& address() const { return address_; }

private:
    pid_t pid_ = -1;
    FILE* reader_ = nullptr;
    std::string address_;
};

class TwoDevices : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [var, out] : {std::pair{"VELMORA_BIN", &game_}, std::pair{"VELMORA_SERVICES_BIN", &server_},
                                std::pair{"VELMORA_SOLUTIONS", &solutions_}}) {
            const char* v = std::getenv(var);
            if (!v || !fs::exists(v)) GTEST_SKIP() << var << " does not name a built file";
            *out = v;
        }
    }

    struct Run {
        int exitCode = -1;
        json dump;
        std::string err;
    };

    // One run of the game on DEVICE's data folder against the server.
    Run play(const std::string& device, const std::vector<std::string>& args, const std::string& server) {
        static int count = 0;
        const std::string name = device + std::to_string(++count);
        std::string cmd = "cd " + shellQuoted(dir_.path().string()) + " && " + shellQuoted(game_) + " --headless --data-dir " +
                          device + " --services " + shellQuoted(server) + " --dump-state " + name + ".json";
        for (const std::string& a : args) cmd += " " + shellQuoted(a);
        cmd += " >" + name + ".out 2>" + name + ".err";
        int status = std::system(cmd.c_str());
        Run r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = test::readFile(dir_.path() / (name + ".err"));
        if (fs::exists(dir_.path() / (name + ".json"))) r.dump = json::parse(test::readFile(dir_.path() / (name + ".json")));
        return r;
    }
    void write(const std::string& name, const std::string& text) { test::writeFile(dir_.path() / name, text); }

    std::string game_, server_, solutions_;
    test::TempFolder dir_;
};

std::string solution(const std::string& folder, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "/level%02d.txt", level);
    return folder + name;
}

TEST_F(TwoDevices, ASecondDeviceSignedInWithTheLinkCodeGetsTheFirstOnesProgress) {
    Server server(server_, dir_.path());
    ASSERT_FALSE(server.address().empty()) << "the server did not start";
    const std::string url = server.address();

    // Device A: the home screen signs it in (a new account), then five clears and a ball.
    Run first = play("a", {"--frames", "120"}, url);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string player = first.dump["services"]["player"];
    ASSERT_EQ(player.size(), 16u) << first.dump["services"].dump() << first.dump["log"].dump();
    json stars;
    for (int level = 1; level <= 5; ++level) {
        Run clear = play("a", {"--scene", std::to_string(level + 1), "--script", solution(solutions_, level)}, url);
        ASSERT_EQ(clear.exitCode, 0) << "level " << level << ": " << clear.err;
        EXPECT_EQ(clear.dump["prefs"]["levelReached"], level + 1) << clear.dump["prefs"].dump();
        EXPECT_EQ(clear.dump["services"]["player"], player) << "level " << level;
        EXPECT_EQ(clear.dump["services"]["queued"], 0) << "level " << level << ": " << clear.dump["log"].dump();
        stars["star" + std::to_string(level)] = clear.dump["prefs"]["star" + std::to_string(level)];
    }
    write("buy.txt", "frames 60\ntap CollectReward\nwait 5\ntap Onstore\nframes 10\ntap 2\nframes 10\n");
    Run buy = play("a", {"--script", "buy.txt"}, url);
    ASSERT_EQ(buy.exitCode, 0) << buy.err;
    ASSERT_EQ(buy.dump["prefs"]["ball2"], "isAvailable") << buy.dump["prefs"].dump() << buy.dump["log"].dump();
    const json coinsA = buy.dump["prefs"]["coins"];

    // A's link screen shows the code for B.
    write("link.txt", "frames 60\ntap LinkDevice\nframes 10\n");
    Run link = play("a", {"--script", "link.txt", "--screenshot", "link.png"}, url);
    ASSERT_EQ(link.exitCode, 0) << link.err;
    const std::string code = link.dump["services"]["linkCode"];
    ASSERT_EQ(code.size(), 8u) << link.dump["log"].dump();
    EXPECT_EQ(link.dump["texts"]["ServicesLinkCode"], code);

    // Device B, a fresh folder: signed in to A's player with the code.
    Run b = play("b", {"--frames", "120", "--link-code", code}, url);
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(b.dump["services"]["player"], player) << b.dump["log"].dump();
    EXPECT_EQ(b.dump["prefs"]["levelReached"], 6) << b.dump["prefs"].dump();
    EXPECT_EQ(b.dump["prefs"]["ball2"], "isAvailable");
    for (const auto& [key, value] : stars.items()) EXPECT_EQ(b.dump["prefs"][key], value) << key;
    EXPECT_EQ(b.dump["prefs"]["Star_"], buy.dump["prefs"]["Star_"]);
    EXPECT_GE(b.dump["prefs"]["coins"].get<int>(), coinsA.get<int>()) << "the coins of A are B's too";

    // B's next start has it all from its own folder, and is still A's player.
    Run again = play("b", {"--frames", "60"}, url);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.dump["prefs"]["levelReached"], 6);
    EXPECT_EQ(again.dump["prefs"]["ball2"], "isAvailable");
    EXPECT_EQ(again.dump["services"]["player"], player);
}

// One call to the server from the test itself (other players), waited for.
json call(const std::string& method, const std::string& url, const json& body, const std::string& token = "") {
    std::unique_ptr<HttpClient> http = HttpClient::create();
    HttpRequest r;
    r.method = method;
    r.url = url;
    if (!body.is_null()) r.body = body.dump();
    if (!token.empty()) r.headers.push_back("Authorization: Bearer " + token);
    http->send(r);
    http->waitAnswered(std::chrono::seconds(10));
    std::vector<HttpResponse> answers = http->poll();
    if (answers.size() != 1 || answers[0].status / 100 != 2) return json();
    return json::parse(answers[0].body, nullptr, false);
}

// The leaderboard screen against a server with twelve other players: the top 10 in
// order of level, ties by who got there first, and the player's own rank below them.
TEST_F(TwoDevices, TheLeaderboardScreenShowsTheServersTopTenAndTheRank) {
    Server server(server_, dir_.path());
    ASSERT_FALSE(server.address().empty()) << "the server did not start";
    const std::string url = server.address();
    const std::vector<std::pair<std::string, int>> others = {
        {"Ann", 41}, {"Bea", 37}, {"Cal", 35}, {"Dot", 30}, {"Eli", 30}, {"Fay", 22},
        {"Gus", 18}, {"Hal", 12}, {"Ivy", 9},  {"Jon", 7},  {"Kit", 4},  {"Lou", 2}};
    for (const auto& [name, score] : others) {
        json account = call("POST", url + "/v1/accounts", {{"name", name}});
        ASSERT_TRUE(account.is_object()) << name;
        ASSERT_TRUE(call("POST", url + "/v1/leaderboards/leaderboard_velmora/scores", {{"score", score}},
                         account["token"]).is_object());
    }
    // This device: signed in on the home screen, then level 1 cleared, so "levelReached"
    // 2 is its score: rank 12 of 13.
    ASSERT_EQ(play("a", {"--frames", "60"}, url).exitCode, 0);
    Run first = play("a", {"--scene", "2", "--script", solution(solutions_, 1)}, url);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    write("board.txt", "frames 60\ntap CollectReward\nwait 5\ntap Leaderboard\nframes 10\n");
    const char* shot = std::getenv("VELMORA_LEADERBOARD_SHOT");  // to look at it
    Run board = play("a", {"--script", "board.txt", "--screenshot", shot ? shot : "board.png"}, url);
    ASSERT_EQ(board.exitCode, 0) << board.err;
    const json& texts = board.dump["texts"];
    const char* order[] = {"Ann", "Bea", "Cal", "Dot", "Eli", "Fay", "Gus", "Hal", "Ivy", "Jon"};
    const char* place[] = {"#1", "#2", "#3", "#4", "#4", "#6", "#7", "#8", "#9", "#10"};
    for (int i = 0; i < 10; ++i) {
        std::string row = "ServicesRank" + std::to_string(i + 1);
        EXPECT_EQ(texts[row + "Name"], order[i]) << texts.dump();
        EXPECT_EQ(texts[row + "Place"], place[i]);
    }
    EXPECT_EQ(texts["ServicesRank1Score"], "Level 41");
    EXPECT_EQ(texts["ServicesMore"], "Your rank: #12") << board.dump["log"].dump();
    EXPECT_EQ(board.dump["services"]["rank"], 12);
}

// Offline first: a level cleared without the network keeps its score report in the data
// folder; the next run with the network sends it, and the server has it.
TEST_F(TwoDevices, AReportMadeOfflineWaitsInTheDataFolderAndGoesWhenTheNetworkIsBack) {
    Server server(server_, dir_.path());
    ASSERT_FALSE(server.address().empty()) << "the server did not start";
    const std::string url = server.address();
    ASSERT_EQ(play("a", {"--frames", "60"}, url).exitCode, 0);  // the account
    Run offline = play("a", {"--offline", "--scene", "2", "--script", solution(solutions_, 1)}, url);
    ASSERT_EQ(offline.exitCode, 0) << offline.err;
    EXPECT_EQ(offline.dump["prefs"]["levelReached"], 2);
    EXPECT_EQ(offline.dump["services"]["signedIn"], true);
    EXPECT_EQ(offline.dump["services"]["queued"], 1) << offline.dump["log"].dump();
    write("board.txt", "frames 60\ntap CollectReward\nwait 5\ntap Leaderboard\nframes 10\n");
    Run back = play("a", {"--script", "board.txt"}, url);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_EQ(back.dump["services"]["queued"], 0);
    EXPECT_EQ(back.dump["services"]["rank"], 1);
    EXPECT_EQ(back.dump["texts"]["ServicesRank1Score"], "Level 2") << back.dump["log"].dump();
}

}  // namespace
}  // namespace engine
