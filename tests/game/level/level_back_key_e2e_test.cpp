// The phone's back key in a level, through the game binary: it pauses a level in play
// and resumes it from the pause panel; behind the level's info panel it does nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/game/game_run.h"

namespace {

namespace fs = std::filesystem;

class LevelBackKey : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("VELMORA_BIN");
        const char* source = std::getenv("VELMORA_SOURCE");
        if (!bin || !fs::exists(bin) || !source) GTEST_SKIP() << "VELMORA_BIN is not a built game binary";
        bin_ = bin;
        dir_ = game::testing::freshTestFolder("velmora_level_back_key_");
        content_ = game::testing::fixtureContent(dir_, source, "tests/game/objects/shatter_run/levels/level02.json",
                                                 "level02.json");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // Level 2 (build index 3) with `script`.
    game::testing::GameRun run(const std::string& script) {
        game::testing::GameRun r = game::testing::runGame(bin_, dir_, content_, 3, script);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r;
    }
    std::string bin_;
    fs::path dir_, content_;
};

TEST_F(LevelBackKey, PausesInPlayAndResumesFromThePausePanel) {
    struct Case {
        const char* what;
        const char* script;
        bool info, paused;
    };
    const Case cases[] = {
        {"behind the info panel", "frames 5\nback\nframes 2\n", true, false},
        {"in play", "frames 5\ntap Levelplay\nframes 5\nback\nframes 2\n", false, true},
        {"pressed again", "frames 5\ntap Levelplay\nframes 5\nback\nframes 2\nback\nframes 2\n", false, false},
    };
    for (const Case& c : cases) {
        const game::testing::GameRun r = run(c.script);
        EXPECT_EQ(r.shown("Levelinfopop"), c.info) << c.what;
        EXPECT_EQ(r.shown("LevelPausepop"), c.paused) << c.what;
    }
}

}  // namespace
