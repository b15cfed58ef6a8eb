// Two games on one data folder, through the real binary: A clears level 5 while B buys a
// ball in the store, both started from the same save. Whichever writes last must keep
// what the other did: the clear (level reached, stars, its coins) and the purchase (the
// ball, its price, the choice).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/game_run.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs the binary with `args`, its output to `log`; returns its pid.
pid_t start(const std::string& bin, std::vector<std::string> args, const fs::path& log) {
    args.insert(args.begin(), bin);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (out >= 0) ::dup2(out, 2);  // only async-signal-safe calls between fork and exec
        ::execv(bin.c_str(), argv.data());
        ::_exit(127);
    }
    if (out >= 0) ::close(out);
    return pid;
}

int finish(pid_t pid) {
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TwoGamesOneSave : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("VELMORA_BIN");
        const char* source = std::getenv("VELMORA_SOURCE");
        if (!bin || !fs::exists(bin) || !source) GTEST_SKIP() << "VELMORA_BIN is not a built game binary";
        bin_ = bin;
        source_ = source;
        dir_ = testing::freshTestFolder("velmora_two_games_");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // One trial: the seed save, then A and B at once; the file both leave.
    json trial(int bFramesBeforeBuying) {
        const fs::path data = dir_ / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        // Level 5 reached, 500 coins, no gift due (its time is far ahead), first run done.
        std::ofstream(data / "prefs.json") << R"({"version": 1, "values": {
            "coins": {"int": 500}, "levelReached": {"int": 5}, "adss": {"string": "done"},
            "Sound": {"int": 1}, "Music": {"int": 1}, "ball1": {"string": "isAvailable"},
            "QUARN_NEXT_DAILY_REWARD_TIME": {"string": "2840000000000000000"}}})";
        const fs::path buy = dir_ / "buy.txt";
        std::ofstream(buy) << "frames " << bFramesBeforeBuying << "\ntap Onstore\nframes 2\ntap 2\nframes 2\n";
        const std::string clear = (source_ / "content" / "solutions" / "level05.txt").string();
        const pid_t a = start(bin_, {"--headless", "--data-dir", data.string(), "--scene", "6", "--script", clear},
                              dir_ / "a.log");
        const pid_t b = start(bin_, {"--headless", "--data-dir", data.string(), "--script", buy.string()},
                              dir_ / "b.log");
        const int aExit = finish(a), bExit = finish(b);
        EXPECT_EQ(aExit, 0) << testing::slurp(dir_ / "a.log");
        EXPECT_EQ(bExit, 0) << testing::slurp(dir_ / "b.log");
        return json::parse(testing::slurp(data / "prefs.json"))["values"];
    }

    std::string bin_;
    fs::path source_, dir_;
};

// B buys at once (A's clear is the last write) or long after A has gone (B's purchase
// is): both the clear and the purchase are in the file either way.
TEST_F(TwoGamesOneSave, AClearInOneAndAPurchaseInTheOtherAreBothKept) {
    for (int bFramesBeforeBuying : {3, 600}) {
        for (int round = 0; round < 2; ++round) {
            const json v = trial(bFramesBeforeBuying);
            const std::string name = "B buys after " + std::to_string(bFramesBeforeBuying) + " frames, round " +
                                     std::to_string(round) + ": " + v.dump();
            EXPECT_EQ(v["levelReached"], json({{"int", 6}})) << name;
            EXPECT_EQ(v["star5"], json({{"int", 3}})) << name;
            EXPECT_EQ(v["Star_"], json({{"int", 3}})) << name;
            EXPECT_EQ(v["ball2"], json({{"string", "isAvailable"}})) << name;
            EXPECT_EQ(v["Ballno"], json({{"int", 2}})) << name;
            EXPECT_EQ(v["coins"], json({{"int", 500 + 10 - 100}})) << name;
        }
    }
}

}  // namespace
}  // namespace game
