// The game binary played headless from its command line: level 1 cleared on a fresh
// store, a level failed with the continue offer declined, a continue bought with a
// watched video, the coin offers without a network or without ads, and the progress
// that comes back from the leaderboard after the preference store is lost.
//
// The runs play the level 1 of e2e_levels/ (three bottles on one shelf over a breaker
// strip), put into a copy of the game's content folder, so that the shipped level 1 can
// be redesigned without moving these runs. The shots were found by tools/level_checker
// on that level; physics is repeatable for the same build, so they replay exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/game/game_run.h"

namespace {

namespace fs = std::filesystem;
using game::testing::GameRun;
using nlohmann::json;

// A new player's first start of level 1: the help pages, then the info panel's play.
const std::string kThroughHelpAndInfo =
    "frames 1\n"
    "tap OnHelp\nframes 1\ntap OnHelp\nframes 1\ntap OnHelp\nframes 1\ntap OnHelp\nframes 1\n"
    "tap Levelplay\nframes 2\n";
// Clears level 1 with two shots: the first knocks bottles down and the ball comes back,
// the second breaks the last bottle while it is still flying, so 2 balls are left.
const std::string kClearingShots =
    "shot -0.755 -1.119\nframes 262\n"
    "shot -0.695 -1.157\nframes 227\n";
// A soft shot that lands short of the shelf; the ball rolls, rests, fades and is back in
// the sling well within the wait.
const std::string kMissedShot = "shot -0.5 -0.3\nwait 8\n";

class LevelPlayRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("VELMORA_BIN");
        const char* source = std::getenv("VELMORA_SOURCE");
        if (!bin || !fs::exists(bin)) GTEST_SKIP() << "VELMORA_BIN is not a built game binary";
        ASSERT_NE(source, nullptr) << "VELMORA_SOURCE names the source tree";
        bin_ = bin;
        dir_ = game::testing::freshTestFolder("velmora_level_play_");
        // The game's own content, with the level 1 these runs know.
        fs::copy(fs::path(source) / "content", dir_ / "content", fs::copy_options::recursive);
        fs::copy_file(fs::path(source) / "tests/game/level/e2e_levels/level01.json",
                      dir_ / "content/levels/level01.json", fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    fs::path data() const { return dir_ / "data"; }

    // A run on a fresh install, or (`keepData`) on the one the last run left.
    GameRun run(const std::string& script, int scene = 2, const std::string& options = {},
                bool keepData = false) {
        return game::testing::runGame(
            bin_, dir_, script,
            {.scene = scene, .content = dir_ / "content", .options = options, .keepData = keepData});
    }

    std::string bin_;
    fs::path dir_;
};

TEST_F(LevelPlayRun, ClearingLevelOneOnAFreshStore) {
    // The clear panel comes 0.31 s after the last bottle; the stars 0.45 s apart after it.
    GameRun r = run(kThroughHelpAndInfo + kClearingShots + "wait 2\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.dump["counters"]["BottleTotal"], 0);
    EXPECT_EQ(r.dump["counters"]["lifeTotal"], 2);

    const json& prefs = r.prefs();
    EXPECT_EQ(prefs["coins"], 10);
    EXPECT_EQ(prefs["star1"], 2);
    EXPECT_EQ(prefs["Star_"], 2);
    EXPECT_EQ(prefs["tempPref"], 2);
    EXPECT_EQ(prefs["levelReached"], 2);
    EXPECT_FALSE(prefs.value("help5", std::string()).empty()) << "the help is not shown again";

    EXPECT_TRUE(r.shown("LevelComplete"));
    EXPECT_TRUE(r.shown("Star1"));
    EXPECT_TRUE(r.shown("Star2"));
    EXPECT_FALSE(r.shown("Star3"));
    EXPECT_TRUE(r.shown("OnNext"));
    EXPECT_TRUE(r.shown("AdBanner")) << "the banner comes up with the clear panel";
    EXPECT_EQ(r.text("Levelcleartxt"), "LEVEL 1");
    EXPECT_EQ(r.text("LevelClearcoins"), "+10");
    // The ball's contacts with the bottles, as many as the two shots made.
    const std::string hits = r.text("LevelclearHit");
    EXPECT_TRUE(!hits.empty() && std::all_of(hits.begin(), hits.end(), ::isdigit)) << hits;
    EXPECT_FALSE(r.shown("Help"));
    EXPECT_FALSE(r.shown("LevelContinue"));
    EXPECT_FALSE(r.shown("LevelFail"));
}

// Out of balls: the offer 3 s after the last ball came back; declining it fails the
// level with its panel, and there is no way back into play but retry and home.
TEST_F(LevelPlayRun, FailingALevelAndDecliningTheOffer) {
    const std::string outOfBalls = kThroughHelpAndInfo + kMissedShot + kMissedShot + kMissedShot;
    GameRun offer = run(outOfBalls);
    ASSERT_EQ(offer.exitCode, 0) << offer.err;
    EXPECT_EQ(offer.dump["counters"]["lifeTotal"], 0);
    EXPECT_EQ(offer.dump["counters"]["BottleTotal"], 3);
    EXPECT_TRUE(offer.shown("LevelContinue"));
    EXPECT_EQ(offer.text("LevelcontinuesBallTxt"), "LEVEL 1");
    EXPECT_FALSE(offer.shown("LevelFail"));
    EXPECT_TRUE(offer.shown("AdBanner"));

    GameRun failed = run(outOfBalls + "tap Onclose\nframes 30\n");
    ASSERT_EQ(failed.exitCode, 0) << failed.err;
    EXPECT_TRUE(failed.shown("LevelFail"));
    EXPECT_EQ(failed.text("LevelFailtxt"), "LEVEL 1");
    EXPECT_FALSE(failed.shown("LevelContinue"));
    EXPECT_TRUE(failed.shown("onRetry"));
    EXPECT_TRUE(failed.shown("OnHome"));
    EXPECT_EQ(failed.dump["counters"]["GameOver"], false);
    EXPECT_EQ(failed.prefs().value("coins", 0), 0);
    EXPECT_FALSE(failed.prefs().contains("levelReached"));
}

// No coins, a video watched to its end: 100 coins, the offer back, and the continue
// bought with them.
TEST_F(LevelPlayRun, AWatchedVideoPaysForTheContinue) {
    const std::string script = kThroughHelpAndInfo + kMissedShot + kMissedShot + kMissedShot +
                               "tap OoContinueGame\nframes 2\n"  // 0 coins, online: the video offer
                               "tap OnWatchads\n"
                               "wait 5.5\n"  // the whole video
                               "tap AdClose\n"
                               "wait 1\n"  // the coins-received notice, 0.7 s
                               "tap OoContinueGame\nframes 2\n";
    GameRun r = run(script);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.count("Gamevideo"), 1);
    EXPECT_TRUE(r.logged("HandleRewardBasedVideoClosed event received"));
    EXPECT_TRUE(r.logged("Ball2"));
    EXPECT_EQ(r.prefs()["coins"], 0) << "100 from the video, 100 for the continue";
    EXPECT_EQ(r.dump["counters"]["lifeTotal"], 2);
    EXPECT_FALSE(r.shown("LevelContinue"));
    EXPECT_FALSE(r.shown("Getcoinspop"));
    EXPECT_FALSE(r.shown("Aftergetcoins"));
    EXPECT_FALSE(r.shown("LevelFail"));
    EXPECT_FALSE(r.shown("AdBanner")) << "back in play, the banner is gone";
}

// Without enough coins and without a network the notice comes instead of the video
// offer, and closing it brings the offer back; with the network but no ads to fill, the
// video offer shows, and the watch button only asks for a video that never comes.
TEST_F(LevelPlayRun, NoNetworkOrNoAds) {
    const std::string outOfBalls = kThroughHelpAndInfo + kMissedShot + kMissedShot + kMissedShot;

    GameRun offline = run(outOfBalls + "tap OoContinueGame\nframes 2\n", 2, "--offline");
    ASSERT_EQ(offline.exitCode, 0) << offline.err;
    EXPECT_TRUE(offline.shown("InternetEror"));
    EXPECT_FALSE(offline.shown("LevelContinue"));
    EXPECT_FALSE(offline.shown("Getcoinspop"));
    EXPECT_TRUE(offline.logged(
        "HandleRewardBasedVideoFailedToLoad event received with message: network unreachable"));

    // The network lost during play, as a script's "online 0" loses it.
    GameRun back =
        run(outOfBalls + "online 0\ntap OoContinueGame\nframes 2\ntap OnCloseInternetError\nframes 2\n");
    ASSERT_EQ(back.exitCode, 0) << back.err;
    EXPECT_TRUE(back.shown("LevelContinue"));
    EXPECT_FALSE(back.shown("InternetEror"));

    GameRun noFill =
        run(outOfBalls + "tap OoContinueGame\nframes 2\ntap OnWatchads\nwait 6\n", 2, "--ads nofill");
    ASSERT_EQ(noFill.exitCode, 0) << noFill.err;
    EXPECT_TRUE(noFill.shown("Getcoinspop"));
    EXPECT_FALSE(noFill.shown("AdFullScreen"));
    EXPECT_TRUE(noFill.logged("Reward based video ad is not ready yet"));
    EXPECT_FALSE(noFill.logged("Gamevideo"));
    EXPECT_EQ(noFill.prefs().value("coins", 0), 0);
}

// The home screen signs the player in; the clear reports "levelReached" to the
// leaderboard, which the services keep in their own file beside the preference store.
// A player who loses the store and signs in again gets the level back.
TEST_F(LevelPlayRun, TheLeaderboardBringsProgressBackAfterTheStoreIsLost) {
    // A new player is greeted with the daily gift first.
    GameRun cleared = run("wait 1\ntap CollectReward\nwait 4\ntap OnPlayLast\nwait 1\n" +
                              kThroughHelpAndInfo + kClearingShots + "wait 1\n",
                          0);
    ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
    ASSERT_EQ(cleared.dump["scene"], 2);
    ASSERT_EQ(cleared.prefs()["levelReached"], 2);
    ASSERT_TRUE(fs::exists(data() / "services.json"));

    fs::remove(data() / "prefs.json");
    GameRun restored = run("wait 2\n", 0, {}, /*keepData=*/true);
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    EXPECT_EQ(restored.prefs()["levelReached"], 2);
    EXPECT_TRUE(restored.logged("2")) << "the restore logs the value it raised to";
    EXPECT_EQ(restored.text("Lastlevel"), "2");
    EXPECT_FALSE(restored.prefs().contains("star1")) << "only the progress comes back";
}

}  // namespace
