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
#include <string>

#include "tests/game/game_run.h"

namespace {

namespace fs = std::filesystem;
using game::testing::GameRun;
using game::testing::slurp;

class ShatterRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("VELMORA_BIN");
        const char* source = std::getenv("VELMORA_SOURCE");
        if (!bin || !fs::exists(bin) || !source)
            GTEST_SKIP() << "VELMORA_BIN is not a built game binary";
        bin_ = bin;
        dir_ = game::testing::freshTestFolder("velmora_shatter_run_");
        game::testing::fixtureContent(dir_, source, "tests/game/objects/shatter_run/levels/level02.json",
                                      "level02.json");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Opens level 2 (build index 3), closes its info panel, waits a little and goes
    // on with `rest`.
    GameRun run(const std::string& rest) {
        return game::testing::runGame(bin_, dir_, dir_ / "content", 3,
                                      "frames 5\ntap Levelplay\nframes 10\n" + rest);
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
    GameRun r = run(kMidShatter);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.dump["counters"]["BottleTotal"], 2);
    EXPECT_EQ(r.dump["counters"]["lifeTotal"], 3);
}

TEST_F(ShatterRun, OneShotKnocksB3OntoTheBreakerAndOneBottleIsCountedOff) {
    const fs::path shot = dir_ / "mid_shatter.png";
    GameRun r = run("shot " + std::string(kShot) + "\n" + kMidShatter + "screenshot " +
                      shot.string() + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.dump["scene"], 3);
    EXPECT_EQ(r.dump["counters"]["BottleTotal"], 1);
    EXPECT_EQ(r.text("BottleTxt"), "1");
    EXPECT_EQ(r.dump["counters"]["lifeTotal"], 3) << "the ball is still rolling";
    EXPECT_EQ(r.dump["counters"]["GameOver"], false);
    EXPECT_FALSE(r.logged("Level is Complate")) << "B1 is still up";
    const std::string png = slurp(shot);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// Shots either side of the replayed one hit the bottle too, so it is not a lucky one.
TEST_F(ShatterRun, ShotsAroundTheReplayedOneHitAsWell) {
    for (const char* pull : {"-1.2 -0.85", "-1.3 -0.95"}) {
        GameRun r = run("shot " + std::string(pull) + "\nwait 2\n");
        ASSERT_EQ(r.exitCode, 0) << pull << ": " << r.err;
        EXPECT_EQ(r.dump["counters"]["BottleTotal"], 1) << pull;
    }
}

}  // namespace
