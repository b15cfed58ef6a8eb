// The shipped levels run headless on a fresh install: the tip of each piece kind on the
// first level to use it, once; the ending after the first clear of level 80 and the home
// screen that says the game is completed; the standing bottles in the state dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/game/game_run.h"

namespace {

namespace fs = std::filesystem;
using game::testing::GameRun;
using game::testing::RunSetup;
using nlohmann::json;

bool has(const json& list, const std::string& name) { return std::find(list.begin(), list.end(), name) != list.end(); }

class FirstAndLast : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("VELMORA_BIN");
        const char* source = std::getenv("VELMORA_SOURCE");
        ASSERT_TRUE(bin && fs::exists(bin)) << "VELMORA_BIN is not a built game binary";
        ASSERT_NE(source, nullptr) << "VELMORA_SOURCE is not set";
        bin_ = bin;
        source_ = source;
        dir_ = game::testing::freshTestFolder("velmora_first_last_");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    GameRun run(int level, const std::string& script, bool keepData = false) {
        RunSetup setup;
        setup.scene = level + 1;
        setup.keepData = keepData;
        return game::testing::runGame(bin_, dir_, script, setup);
    }
    GameRun home(bool keepData = true) {
        RunSetup setup;
        setup.scene = 0;
        setup.keepData = keepData;
        return game::testing::runGame(bin_, dir_, "frames 3\n", setup);
    }
    // The stored solution of a level, its comment lines left out.
    std::string solution(int level) const {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.txt", level);
        std::ifstream in(source_ / "content" / "solutions" / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string bin_;
    fs::path source_;
    fs::path dir_;
};

// Level 1 keeps its first-time help alone; every other kind's tip comes on the first
// level that uses it and on no later one.
TEST_F(FirstAndLast, EachKindsTipShowsOnTheFirstLevelThatUsesIt) {
    struct Case {
        int level;
        const char* tip;  // its card, or nothing
    };
    const Case cases[] = {{1, nullptr},           {2, nullptr},         {4, "PieceTip_milkBottle"},
                          {5, nullptr},           {11, "PieceTip_balloon"}, {12, "PieceTip_rollingStone"},
                          {13, nullptr},          {21, "PieceTip_hole"},    {31, "PieceTip_windmill"},
                          {41, "PieceTip_mover"}, {42, nullptr}};
    for (const Case& c : cases) {
        GameRun r = run(c.level, "frames 2\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const json& shown = r.dump["shown"];
        EXPECT_EQ(has(shown, "PieceTip"), c.tip != nullptr) << "level " << c.level << ": " << shown.dump();
        if (c.tip) {
            EXPECT_TRUE(has(shown, c.tip)) << c.level;
            EXPECT_TRUE(has(shown, "Levelinfopop")) << c.level << ": under the tip";
        }
    }
}

// One tap closes it and leaves the info panel's PLAY under the finger; the tip is kept
// as seen, so the level never shows it again, and older preferences without the key
// show it.
TEST_F(FirstAndLast, ATapClosesTheTipForGood) {
    GameRun first = run(11, "frames 2\ntap PieceTip\nframes 2\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_FALSE(has(first.dump["shown"], "PieceTip"));
    EXPECT_TRUE(has(first.dump["shown"], "Levelinfopop"));
    EXPECT_EQ(first.dump["prefs"]["tip_balloon"], "done");

    GameRun again = run(11, "frames 2\ntap Levelplay\nframes 2\n", /*keepData=*/true);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_FALSE(has(again.dump["shown"], "PieceTip"));
    EXPECT_FALSE(has(again.dump["shown"], "Levelinfopop")) << "PLAY took the tap";

    GameRun covered = run(11, "frames 2\ntap Levelplay\n");
    EXPECT_EQ(covered.exitCode, 2) << "the tip covers the info panel until it is tapped away";
}

// The first clear of level 80 opens the ending over the clear panel with the totals;
// home then shows the game completed, and a replay of level 80 the ordinary clear panel.
TEST_F(FirstAndLast, TheFirstClearOfLevel80EndsTheGame) {
    GameRun before = home(/*keepData=*/false);
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_FALSE(has(before.dump["shown"], "GameCompleted"));
    EXPECT_TRUE(has(before.dump["shown"], "Tagline"));

    GameRun last = run(80, solution(80), /*keepData=*/true);
    ASSERT_EQ(last.exitCode, 0) << last.err;
    const json& shown = last.dump["shown"];
    EXPECT_TRUE(has(shown, "EndingPanel")) << shown.dump();
    EXPECT_TRUE(has(shown, "LevelComplete"));
    const int stars = last.dump["prefs"]["star80"];
    EXPECT_EQ(last.dump["texts"]["EndingStarsTxt"], std::to_string(stars) + " / 240");
    EXPECT_EQ(last.dump["texts"]["EndingThreeStarsTxt"], std::string(stars == 3 ? "1" : "0") + " / 80");
    EXPECT_EQ(last.dump["texts"]["EndingShotsTxt"], std::to_string(last.dump["prefs"]["shots"].get<int>()));
    EXPECT_GE(last.dump["prefs"]["shots"].get<int>(), 1);

    GameRun after = home();
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_TRUE(has(after.dump["shown"], "GameCompleted"));
    EXPECT_FALSE(has(after.dump["shown"], "Tagline"));
    EXPECT_EQ(after.dump["texts"]["GameCompletedStars"], std::to_string(stars) + " / 240");

    GameRun replay = run(80, solution(80), /*keepData=*/true);
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_TRUE(has(replay.dump["shown"], "LevelComplete"));
    EXPECT_FALSE(has(replay.dump["shown"], "EndingPanel")) << "a replay shows the ordinary clear panel";

    GameRun homeButton = run(80, solution(80) + "tap EndingHome\nframes 2\n", /*keepData=*/false);
    ASSERT_EQ(homeButton.exitCode, 0) << homeButton.err;
    EXPECT_EQ(homeButton.dump["scene"], 0) << "the ending's way home";
}

// Level 41, a bottle knocked to the right: it breaks on the floor's breaker or at the
// screen's edge, and what still stands is on the screen, as the dump's bottles say.
TEST_F(FirstAndLast, ABottleKnockedRightBreaksAndTheDumpSaysWhereTheRestStand) {
    GameRun r = run(41, "frames 1\ntap PieceTip\nframes 1\ntap Levelplay\nframes 2\nshot -1.1 -0.9\nframes 400\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const json& bottles = r.dump["bottles"];
    EXPECT_EQ(bottles.size(), r.dump["counters"]["BottleTotal"].get<size_t>()) << bottles.dump();
    for (const json& b : bottles) {
        EXPECT_TRUE(b["onScreen"].get<bool>()) << b.dump();
        const float x = b["position"][0];
        EXPECT_LT(x, 8.89f) << b.dump();
    }
    EXPECT_LT(r.dump["counters"]["BottleTotal"].get<int>(), 2) << "the knocked bottle broke";
}

}  // namespace
