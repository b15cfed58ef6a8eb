// Play, help, pause and resume, home, retry and next.
#include <gtest/gtest.h>

#include "game/objects/once_s.h"
#include "level_rig.h"

namespace game::testing {
namespace {

using GameManagerButtons = LevelRig;

TEST_F(GameManagerButtons, PlayClosesTheInfoPanelWithATap) {
    startLevel({});
    gm->Levelplay();
    EXPECT_FALSE(shown("Levelinfopop"));
    EXPECT_EQ(plays("tap"), 1);
}

// The help panel's first child holds the pages: each press reveals the next over the
// ones shown, the fourth closes the help.
TEST_F(GameManagerButtons, HelpPagesThenClose) {
    startLevel({.level = 1});
    engine::GameObject* help = object("Help");
    help->setActive(true);
    engine::GameObject* pages = engine_.scene().createObject("pages", help);
    std::vector<engine::GameObject*> page;
    for (int i = 0; i < 4; ++i) {
        page.push_back(engine_.scene().createObject("page" + std::to_string(i), pages));
        // Only page 0 starts visible, since the first press reveals page 1.
        page.back()->setActive(i == 0);
    }
    engine_.scene().createObject("OnceS")->addComponent<OnceS>()->Help = help;
    run(1);
    for (int press = 1; press <= 3; ++press) {
        gm->OnHelp();
        // Press n leaves pages 0 to n showing: after press 2, pages 0, 1 and 2 are active and page
        // 3 is not.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(page[i]->activeSelf(), i <= press) << "press " << press << ", page " << i;
        EXPECT_TRUE(help->activeSelf()) << "press " << press;
    }
    gm->OnHelp();
    EXPECT_FALSE(help->activeSelf());
    // The closing press is counted and plays its tap like the three before it, and closing does
    // not set the counter back.
    EXPECT_EQ(gm->hp, 4);
    EXPECT_EQ(plays("tap"), 4);
}

TEST_F(GameManagerButtons, PauseReadsLevelWithoutASpaceAndStopsTime) {
    startLevel({.level = 5});
    play();
    gm->OnLevelPause();
    EXPECT_TRUE(shown("LevelPausepop"));
    EXPECT_EQ(text("LevelPausetxt"), "LEVEL5");
    EXPECT_EQ(text("LevelNo"), "LEVEL 5");
    // The flag is true while the level is paused and false once play goes on, the reverse of what
    // its name suggests.
    EXPECT_TRUE(GameManager::iscanshoot);
    EXPECT_EQ(engine::GameTime().timeScale, 0);
    // One tap comes from starting play and one from the pause button; resuming makes it three.
    EXPECT_EQ(plays("tap"), 2);
    gm->Onreume();
    EXPECT_FALSE(shown("LevelPausepop"));
    EXPECT_FALSE(GameManager::iscanshoot);
    EXPECT_EQ(engine::GameTime().timeScale, 1);
    EXPECT_EQ(plays("tap"), 3);
}

TEST_F(GameManagerButtons, PauseRefusedOnceClearedOrOver) {
    struct Case {
        const char* name;
        bool complete, over;
    } cases[] = {{"last bottle gone", true, false}, {"level over", false, true}};
    for (const Case& c : cases) {
        startLevel({});
        play();
        // Each case sets just one of the two flags, which shows that either alone is enough to
        // refuse the pause.
        GameManager::isLevelComplate = c.complete;
        gc->GameOver = c.over;
        gm->OnLevelPause();
        EXPECT_FALSE(shown("LevelPausepop")) << c.name;
        EXPECT_EQ(engine::GameTime().timeScale, 1) << c.name;
        EXPECT_FALSE(GameManager::iscanshoot) << c.name;
    }
}

TEST_F(GameManagerButtons, PauseHoldsTheCountdownAndEveryWait) {
    startLevel({.lifeTotal = 1, .bottleTotal = 2, .timed = true, .seconds = 30});
    play();
    // Half a second at 60 frames a second. The text is refreshed once per second of game time, so
    // after the pause 29 more frames leave it as it was and the next one, the 60th in all, changes
    // it to 0:29.
    run(30);
    const float left = clock->timeLeft;
    const std::string shownTime = text("countdownText");
    gm->OnLevelPause();
    run(600);
    // Exact equality is meant: with the time scale at 0, the 600 frames add nothing to the clock.
    EXPECT_EQ(clock->timeLeft, left);
    EXPECT_EQ(text("countdownText"), shownTime);
    gm->Onreume();
    // The refresh, half-way through its second when paused, finishes it now.
    run(29);
    EXPECT_EQ(text("countdownText"), shownTime);
    run(1);
    EXPECT_EQ(text("countdownText"), "0:29");

    // A pending offer waits too: out of balls 0.2 s into its 0.5 s wait, then paused.
    gc->lifeTotal = 0;
    run(12);
    ASSERT_FALSE(shown("LevelContinue"));
    gm->OnLevelPause();
    EXPECT_FALSE(shown("LevelPausepop")) << "the level is over: no pause";
    engine::GameTime().timeScale = 0;  // as the kit's own pause button would
    run(300);
    EXPECT_FALSE(shown("LevelContinue"));
    engine::GameTime().timeScale = 1;
    // The wait is 0.5 s, or 30 frames. One frame sees the level lost, and 11 of the 12 run before
    // the stop count towards the wait; these 18 bring it to 29, and the next frame completes it.
    run(18);
    EXPECT_FALSE(shown("LevelContinue"));
    run(1);
    EXPECT_TRUE(shown("LevelContinue")) << "30 frames of game time after the frame that saw it";
}

TEST_F(GameManagerButtons, HomeLoadsTheHomeSceneAtTheEndOfTheFrame) {
    startLevel({});
    play();
    gm->OnLevelPause();
    gm->OnHome();
    // Checked before the next frame runs, while the level's scene is still loaded. The two
    // GameManager flags are static, so they would carry over into the next scene if they were not
    // cleared here.
    EXPECT_EQ(engine::GameTime().timeScale, 1);
    EXPECT_FALSE(GameManager::iscanshoot);
    EXPECT_FALSE(GameManager::isLevelComplate);
    EXPECT_FALSE(gc->GameOver);
    run(1);
    EXPECT_EQ(engine_.activeSceneIndex(), 0);
}

TEST_F(GameManagerButtons, RetryReloadsTheLevelBehindTheLoadingOverlay) {
    startLevel({.level = 6});
    play();
    // Retry is pressed from a paused level, so the checks below also show that it starts time
    // again and clears the flag.
    gm->OnLevelPause();
    gm->onRetry();
    EXPECT_TRUE(shown("LoadingCanvas"));
    EXPECT_EQ(engine::GameTime().timeScale, 1);
    EXPECT_FALSE(GameManager::iscanshoot);
    run(2);
    EXPECT_EQ(text("progressText"), "25 %");
    // The bar's fill is not the share in the text: at 25 % it stands at 0.225, nine tenths of
    // 0.25.
    EXPECT_FLOAT_EQ(gm->loadingPanal->fillAmount(), 0.225f);
    run(2);
    EXPECT_EQ(text("progressText"), "75 %");
    run(1);
    // A level's build index is its number plus one, so level 6 is scene 7.
    EXPECT_EQ(engine_.activeSceneIndex(), 7);
    EXPECT_TRUE(shown("Levelinfopop")) << "the level starts again";
    EXPECT_FALSE(shown("LoadingCanvas"));
}

// Every third retry ever made, and independently every third next, asks for an
// interstitial before the loading starts.
TEST_F(GameManagerButtons, InterstitialOnEveryThirdRetryAndNext) {
    adsReady();
    // The two buttons are interleaved to tell separate counts from a shared one: a shared count
    // would ask for an advert at "next 1", the third press overall.
    struct Press {
        const char* name;
        bool retry;
        bool interstitial;
    } presses[] = {
        {"retry 1", true, false}, {"retry 2", true, false}, {"next 1", false, false},
        {"retry 3", true, true},  {"next 2", false, false}, {"next 3", false, true},
    };
    int level = 2;
    for (const Press& p : presses) {
        startLevel({.level = level});
        run(40);  // a closed interstitial has loaded its successor by now
        // Next loads the level after this one, so that scene is registered before the press.
        registerLevel(level + 1);
        p.retry ? gm->onRetry() : gm->OnNext();
        run(1);
        EXPECT_EQ(network->fullScreenFormat() == engine::AdFormat::Interstitial, p.interstitial) << p.name;
        network->closeFullScreen();
        run(8);
        // Only Next moves on a level. Retrying level 2 ends at index 3, while Next from level 2
        // raises the number to 3 and ends at index 4.
        if (!p.retry) ++level;
        EXPECT_EQ(engine_.activeSceneIndex(), level + 1) << p.name;
    }
    // The counts keep growing after an interstitial instead of starting again from zero.
    EXPECT_EQ(Prefs::GetInt(keys::kRetryAd, 0), 3);
    EXPECT_EQ(Prefs::GetInt(keys::kNextAd, 0), 3);
}

TEST_F(GameManagerButtons, NextAfterTheLastLevelGoesToTheLevelMap) {
    startLevel({.level = 80, .lifeTotal = 2, .bottleTotal = 0});
    gm->OnNext();
    EXPECT_TRUE(shown("LoadingCanvas"));
    run(6);
    EXPECT_EQ(engine_.activeSceneIndex(), 1);
    // The press counts towards the next interstitial even though it leads to the map and not to a
    // level.
    EXPECT_EQ(Prefs::GetInt(keys::kNextAd, 0), 1);
}

TEST_F(GameManagerButtons, NextLoadsTheFollowingLevel) {
    // Level 9 belongs at index 10. An empty scene will do, as the test looks only at which index
    // becomes active.
    engine_.scenes().set(10, "level 9", [](engine::Scene&) {});
    startLevel({.level = 8});
    gm->OnNext();
    run(6);
    EXPECT_EQ(engine_.activeSceneIndex(), 10);
}

}  // namespace
}  // namespace game::testing
