// The game binary, headless, on a level of its own (shatter_run/levels/level02.json):
// one shot knocks the bottle B3 off its shelf, it falls onto the breaker strip and
// shatters, one bottle fewer, while the ball still rolls; a screenshot is taken with
// the pieces in the air. The level is a fixture rather than a shipped level, so
// redesigning the shipped levels cannot move this shot. Level 2, so the first-time
// help of level 1 stays away.
//
// The shot is a replay: it hits for this build's physics (a regression test of the
// same build), and nearby shots hit as well, so small changes to the ball's launch do
// not make it miss.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string err;
    nlohmann::json dump;  // null when no dump was written
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ShatterRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("VELMORA_BIN");
        const char* source = std::getenv("VELMORA_SOURCE");
        if (!bin || !fs::exists(bin) || !source)
            GTEST_SKIP() << "VELMORA_BIN is not a built game binary";
        bin_ = bin;
        dir_ = fs::temp_directory_path() /
               ("velmora_shatter_run_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        // The fixture level, with the shipped settings files beside it (menus, store,
        // services), which the run reads from the same content folder.
        fs::create_directories(dir_ / "content" / "levels");
        fs::copy_file(fs::path(source) / "tests/game/objects/shatter_run/levels/level02.json",
                      dir_ / "content" / "levels" / "level02.json");
        for (const auto& entry : fs::directory_iterator(fs::path(source) / "content"))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                fs::copy_file(entry.path(), dir_ / "content" / entry.path().filename());
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Opens level 2 (build index 3), closes its info panel, waits a little and goes
    // on with `rest`.
    RunResult run(const std::string& rest) {
        std::ofstream(dir_ / "script.txt") << "frames 5\ntap Levelplay\nframes 10\n" << rest;
        const fs::path dump = dir_ / "dump.json", err = dir_ / "stderr.txt";
        fs::remove(dump);
        fs::remove_all(dir_ / "data");
        const std::string cmd = "VELMORA_CONTENT='" + (dir_ / "content").string() + "' '" + bin_ +
                                "' --headless --scene 3 --data-dir '" + (dir_ / "data").string() +
                                "' --script '" + (dir_ / "script.txt").string() +
                                "' --dump-state '" + dump.string() + "' 2> '" + err.string() + "'";
        RunResult r;
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = slurp(err);
        if (fs::exists(dump)) r.dump = nlohmann::json::parse(slurp(dump));
        return r;
    }

    // 1.55 s after the shot: B3 broke on the strip a moment ago, its pieces are in the
    // air and the ball is still rolling.
    static constexpr const char* kShot = "-1.3 -0.85";
    static constexpr const char* kMidShatter = "wait 1.55\n";
    std::string bin_;
    fs::path dir_;
};

// Left alone, B3 stays on its shelf for as long as the shot takes: the shot breaks it.
TEST_F(ShatterRun, WithoutAShotBothBottlesStay) {
    RunResult r = run(kMidShatter);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.dump["counters"]["BottleTotal"], 2);
    EXPECT_EQ(r.dump["counters"]["lifeTotal"], 3);
}

TEST_F(ShatterRun, OneShotKnocksB3OntoTheBreakerAndOneBottleIsCountedOff) {
    const fs::path shot = dir_ / "mid_shatter.png";
    RunResult r = run("shot " + std::string(kShot) + "\n" + kMidShatter + "screenshot " +
                      shot.string() + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.dump["scene"], 3);
    EXPECT_EQ(r.dump["counters"]["BottleTotal"], 1);
    EXPECT_EQ(r.dump["texts"]["BottleTxt"], "1");
    EXPECT_EQ(r.dump["counters"]["lifeTotal"], 3) << "the ball is still rolling";
    EXPECT_EQ(r.dump["counters"]["GameOver"], false);
    for (const auto& line : r.dump["log"]) EXPECT_NE(line, "Level is Complate") << "B1 is still up";
    const std::string png = slurp(shot);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// Shots either side of the replayed one hit the bottle too, so it is not a lucky one.
TEST_F(ShatterRun, ShotsAroundTheReplayedOneHitAsWell) {
    for (const char* pull : {"-1.2 -0.85", "-1.3 -0.95"}) {
        RunResult r = run("shot " + std::string(pull) + "\nwait 2\n");
        ASSERT_EQ(r.exitCode, 0) << pull << ": " << r.err;
        EXPECT_EQ(r.dump["counters"]["BottleTotal"], 1) << pull;
    }
}

}  // namespace
