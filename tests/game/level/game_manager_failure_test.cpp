// Continue offers, coin pop-ups and the failure panel.
#include <gtest/gtest.h>

#include "level_rig.h"

namespace game::testing {
namespace {

// Brings a level to the point where it offers a continue, then follows each way out: buying with
// coins, earning coins from a video, being turned away offline, or declining into the failure
// panel. The two helpers reach the balls offer and the time offer, and a test then calls the
// button handlers directly. Offers keep coming from the decision routines while the level is still
// lost, so many tests run several hundred more frames to show that a panel stays as it was left
// and that its sound is not repeated.
class GameManagerFailure : public LevelRig {
protected:
    // An untimed level out of balls, its offer up.
    void outOfBalls(int coinsHeld, int level = 3) {
        Prefs::SetInt(keys::kCoins, coinsHeld);
        startLevel({.level = level, .lifeTotal = 1, .bottleTotal = 2});
        play();
        gc->lifeTotal = 0;
        gc->GameOver = true;
        // The frame tick sees the empty count in the first frame and the offer follows 3 s (180
        // frames) later, hence 181. Two bottles still stand, so the level cannot end in a clear
        // instead.
        run(181);
        ASSERT_TRUE(shown("LevelContinue"));
    }
    // A timed level out of time with a ball left, its offer up.
    void outOfTime(int coinsHeld) {
        Prefs::SetInt(keys::kCoins, coinsHeld);
        startLevel({.lifeTotal = 1, .bottleTotal = 2, .timed = true, .seconds = 1});
        play();
        // The one second of play takes 60 frames and the offer comes another 60 after the time is
        // seen to be below zero; the rest is a small margin.
        run(125);
        ASSERT_TRUE(shown("LevelContinueTime"));
    }
    void offline() { platform->setReachability(engine::NetworkReachability::NotReachable); }
};

TEST_F(GameManagerFailure, HundredCoinsBuyTwoBallsDownToZero) {
    outOfBalls(100);
    gm->OoContinueGame();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(gc->lifeTotal, 2);
    EXPECT_TRUE(engine::LogBook::contains("Ball2"));
    EXPECT_FALSE(shown("LevelContinue"));
    EXPECT_FALSE(GameManager::iscanshoot);
    EXPECT_FALSE(gc->GameOver);
    EXPECT_EQ(gm->offers.cc, 0);
    EXPECT_EQ(plays("buy"), 1);
    EXPECT_EQ(engine_.scene().routines().countFor(*gm), 0) << "pending offers are stopped";
    run(600);
    EXPECT_FALSE(shown("LevelContinue")) << "no offer comes back while balls are left";
    EXPECT_FALSE(shown("LevelFail"));
}

// A bottle left off the screen can never be reached: out of balls or out of time, the
// level offers no continue to buy (nor the video that pays for one) and fails at once,
// with its failure sound once; a bottle on screen leaves the offers as they were.
TEST_F(GameManagerFailure, ABottleOffTheScreenGetsTheFailurePanelInsteadOfAnOffer) {
    struct Case {
        const char* name;
        bool timed;
        float bottleX;
        bool offered;
    };
    const Case cases[] = {
        {"balls, bottle on screen", false, 8.5f, true},  {"balls, bottle off screen", false, 9.5f, false},
        {"time, bottle on screen", true, -8.5f, true},   {"time, bottle off screen", true, -12.f, false},
    };
    for (const Case& c : cases) {
        Prefs::SetInt(keys::kCoins, 500);
        if (c.timed)
            startLevel({.lifeTotal = 1, .bottleTotal = 2, .timed = true, .seconds = 1, .bottles = 2});
        else
            startLevel({.lifeTotal = 1, .bottleTotal = 2, .bottles = 2});
        engine_.scene().find("bottle1")->transform().setPosition({c.bottleX, 1, 0});
        const int failSounds = plays("level_fail");  // the effect player outlives the level
        play();
        if (!c.timed) {
            gc->lifeTotal = 0;
            gc->GameOver = true;
        }
        run(c.timed ? 125 : 181);
        const char* offer = c.timed ? "LevelContinueTime" : "LevelContinue";
        EXPECT_EQ(shown(offer), c.offered) << c.name;
        EXPECT_EQ(shown("LevelFail"), !c.offered) << c.name;
        EXPECT_EQ(engine::LogBook::contains("a bottle is out of reach: no continue"), !c.offered) << c.name;
        run(120);
        EXPECT_EQ(plays("level_fail") - failSounds, c.offered ? 0 : 1) << c.name << ": the failure sound once";
        EXPECT_EQ(coins(), 500) << c.name;
        EXPECT_EQ(shown("Getcoinspop"), false) << c.name;
        engine::LogBook::clear();
    }
}

TEST_F(GameManagerFailure, NinetyNineCoinsOnlineOfferTheVideoAndComeBackSilently) {
    // One coin short of the price of 100: nothing may be taken and no balls given.
    outOfBalls(99);
    gm->OoContinueGame();
    EXPECT_EQ(coins(), 99);
    EXPECT_EQ(gc->lifeTotal, 0);
    EXPECT_TRUE(shown("Getcoinspop"));
    EXPECT_FALSE(shown("LevelContinue"));
    run(400);  // decision routines keep coming; none may touch the pop-up
    EXPECT_TRUE(shown("Getcoinspop"));
    EXPECT_FALSE(shown("LevelContinue"));
    gm->OnCloseadspop();
    EXPECT_FALSE(shown("Getcoinspop"));
    EXPECT_TRUE(shown("LevelContinue"));
    run(400);
    EXPECT_EQ(plays("out_of_balls"), 1) << "the offer shown again is silent";
    EXPECT_EQ(plays("error"), 0);
}

TEST_F(GameManagerFailure, NinetyNineCoinsOfflineOnTheTimeOffer) {
    outOfTime(99);
    // The connection goes only once the offer is up, so it is the press on the button that has to
    // notice it.
    offline();
    gm->OnContinueTimer();
    EXPECT_TRUE(shown("InternetEror"));
    EXPECT_FALSE(shown("LevelContinueTime"));
    EXPECT_FALSE(shown("Getcoinspop"));
    EXPECT_EQ(plays("error"), 1);
    EXPECT_EQ(coins(), 99);
    run(200);
    EXPECT_TRUE(shown("InternetEror"));
    EXPECT_FALSE(shown("LevelContinueTime"));
    gm->OnCloseInternetError();
    EXPECT_FALSE(shown("InternetEror"));
    // Closing the error has to return to the offer it came from, here the one for time and not the
    // one for balls.
    EXPECT_TRUE(shown("LevelContinueTime"));
    EXPECT_FALSE(shown("LevelContinue"));
    run(200);
    EXPECT_EQ(plays("out_of_balls"), 1);
}

TEST_F(GameManagerFailure, NinetyNineCoinsOfflineOnTheBallsOffer) {
    outOfBalls(99);
    offline();
    gm->OoContinueGame();
    EXPECT_TRUE(shown("InternetEror"));
    EXPECT_FALSE(shown("LevelContinue"));
    gm->OnCloseInternetError();
    EXPECT_TRUE(shown("LevelContinue"));
}

// The reward of a video watched to its end is handed over by the flag; the level pays
// once, shows the notice for 0.7 s and puts the offer back, which now sells.
TEST_F(GameManagerFailure, VideoRewardAddsHundredCoinsOnce) {
    outOfBalls(40);
    gm->OoContinueGame();
    ASSERT_TRUE(shown("Getcoinspop"));
    GlobalValue::isgamem = true;
    run(1);
    EXPECT_EQ(coins(), 140);
    EXPECT_TRUE(shown("Aftergetcoins"));
    EXPECT_FALSE(shown("Getcoinspop"));
    EXPECT_TRUE(shown("LevelContinue"));
    EXPECT_EQ(gm->offers.cc, 2);
    EXPECT_EQ(plays("coin"), 1);
    run(41);
    EXPECT_TRUE(shown("Aftergetcoins"));
    EXPECT_TRUE(GlobalValue::isgamem);
    run(1);
    EXPECT_FALSE(shown("Aftergetcoins")) << "0.7 s";
    EXPECT_FALSE(GlobalValue::isgamem);
    EXPECT_EQ(gm->ads.vl, 0);
    run(120);
    EXPECT_EQ(coins(), 140);
    EXPECT_EQ(plays("out_of_balls"), 1);
    gm->OoContinueGame();
    EXPECT_EQ(coins(), 40);
    EXPECT_EQ(gc->lifeTotal, 2);
}

// The whole road through the simulated network: the watch button shows the video, the
// network reports the reward, the level pays.
TEST_F(GameManagerFailure, WatchingTheVideoThroughTheNetwork) {
    adsReady();
    outOfBalls(0);
    gm->OoContinueGame();
    ASSERT_TRUE(shown("Getcoinspop"));
    gm->OnWatchads();
    run(2);
    EXPECT_TRUE(network->fullScreenShown());
    run(static_cast<int>(engine::AdNetwork::kVideoSeconds * 60) + 2);
    ASSERT_TRUE(GlobalValue::isgamem) << "the reward is in";
    // The level pays once the player is back from the video, where the notice is seen.
    run(60);
    // The reward flag is already set, but while the video still covers the screen the level must
    // neither pay nor start the notice, whose 0.7 s would pass unseen.
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(shown("Getcoinspop"));
    EXPECT_FALSE(shown("Aftergetcoins"));
    network->closeFullScreen();
    run(1);  // the close is delivered at the next frame's start
    EXPECT_FALSE(network->fullScreenShown());
    EXPECT_EQ(coins(), 100);
    EXPECT_TRUE(shown("Aftergetcoins"));
    EXPECT_TRUE(shown("LevelContinue"));
    run(41);
    EXPECT_TRUE(shown("Aftergetcoins"));
    run(1);
    EXPECT_FALSE(shown("Aftergetcoins")) << "0.7 s after the video closed";
    run(120);
    EXPECT_EQ(coins(), 100);
}

TEST_F(GameManagerFailure, DecliningFailsWithOneSoundHoweverOftenEntered) {
    outOfBalls(0, 7);
    // Taps made before this point are left out, so the difference counts only the three calls to
    // Onclose.
    const int tapsBefore = plays("tap");
    gm->Onclose();
    EXPECT_TRUE(shown("LevelFail"));
    EXPECT_FALSE(shown("LevelContinue"));
    EXPECT_EQ(text("LevelFailtxt"), "LEVEL 7");
    EXPECT_FALSE(gc->GameOver);
    gm->Onclose();
    gm->Onclose();
    run(400);
    EXPECT_TRUE(shown("LevelFail"));
    EXPECT_FALSE(shown("LevelContinue")) << "offers do nothing once the level has failed";
    EXPECT_EQ(plays("level_fail"), 1);
    EXPECT_EQ(plays("tap") - tapsBefore, 3) << "every call taps";
}

TEST_F(GameManagerFailure, BoughtBallsResumeTheCountdownWhereItStopped) {
    Prefs::SetInt(keys::kCoins, 250);
    startLevel({.lifeTotal = 1, .bottleTotal = 2, .timed = true, .seconds = 30});
    play();
    run(120);
    gc->lifeTotal = 0;
    // One frame for the tick to see the empty count and stop the countdown, then 0.5 s (30 frames)
    // to the offer.
    run(31);
    ASSERT_TRUE(shown("LevelContinue"));
    ASSERT_TRUE(clock->stop);
    const float stoppedAt = clock->timeLeft;
    gm->OoContinueGame();
    EXPECT_FALSE(clock->stop);
    // Resuming takes one step at once, so the time is already a frame lower than where it stopped,
    // before any frame has run.
    EXPECT_FLOAT_EQ(clock->timeLeft, stoppedAt - kFrame);
    EXPECT_EQ(coins(), 150);
    run(60);
    EXPECT_EQ(text("countdownText"), "0:27") << "about 26.97 s left";
}

TEST_F(GameManagerFailure, BoughtTimeRestartsTheCountdownAtTen) {
    outOfTime(100);
    gm->OnContinueTimer();
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(gc->lifeTotal, 1) << "no balls are added";
    EXPECT_FALSE(shown("LevelContinueTime"));
    EXPECT_FALSE(clock->stop);
    EXPECT_FALSE(gc->GameOver);
    EXPECT_FALSE(GameManager::iscanshoot);
    run(60);
    // The purchase sets 10 s whatever the level's own limit was (1 s here); 60 frames later about
    // 9 s are left.
    EXPECT_EQ(text("countdownText"), "0:09");
    EXPECT_FALSE(shown("LevelContinueTime"));
}

TEST_F(GameManagerFailure, OfferTextsAndOneSoundAndBanner) {
    adsReady();
    outOfBalls(0, 12);
    EXPECT_EQ(text("LevelcontinuesBallTxt"), "LEVEL 12");
    run(6);
    EXPECT_TRUE(bannerShown()) << "0.1 s after the offer";
    AdsCotroller::HideAds();
    // The offer's routines take about 3 s (181 frames), so 200 frames give it time to be shown
    // again after the banner was hidden.
    run(200);
    EXPECT_FALSE(bannerShown()) << "the offer shown again asks for no banner";
}

}  // namespace
}  // namespace game::testing
