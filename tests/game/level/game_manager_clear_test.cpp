// A cleared level: panel, coins, stars by balls left, best stars, progress, the score
// and the milestone achievements.
#include <gtest/gtest.h>

#include <string>

#include "level_rig.h"

namespace game::testing {
namespace {

// Clears run through clearWith, which breaks the level's one bottle, so coins, stars and progress
// come from the game's own route; the tests then read the stored values, the service requests and
// the star objects.
class GameManagerClear : public LevelRig {
protected:
    // Plays the level and clears it with `balls` left, through the bottle's route.
    void clearWith(int level, int balls) {
        startLevel({.level = level, .lifeTotal = balls, .bottleTotal = 1});
        play();
        // The bottle is set to break one frame from now, and the panel must be up when the 20
        // frames end. The star checks count frames from that point, so another number here would
        // shift them.
        engine_.scene().find("LastBottle")->getComponent<LastBottle>()->breakAtFrame = frame() + 1;
        run(20);
        ASSERT_TRUE(shown("LevelComplete"));
    }
    int starsShown() {
        int n = 0;
        for (engine::GameObject* s : starObjects) n += s->activeSelf();
        return n;
    }
};

// The clear stores progress 2 and leaves levelno at 2. The second entry, called directly, sets
// levelno to 1 and picks up the new hit count of 4, but the coins stay at 10.
TEST_F(GameManagerClear, FreshInstallLevelOneWithTwoBallsLeft) {
    clearWith(1, 2);
    EXPECT_EQ(GlobalValue::levelno, 2) << "the level just cleared, then the new highest";
    GameManager::ballhit = 4;  // contacts during the level are shown on every entry
    gm->OnLevelClear();
    EXPECT_EQ(GlobalValue::levelno, 1) << "a later entry finds level 1 below the progress";
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(Prefs::GetInt("star1", 0), 2);
    EXPECT_EQ(Prefs::GetInt(keys::kStarTotal, 0), 2);
    EXPECT_EQ(Prefs::GetInt(keys::kTempPref, 0), 2);
    EXPECT_EQ(Prefs::GetInt(keys::kLevelReached, 0), 2);
    ASSERT_FALSE(services->scoreReports().empty());
    EXPECT_EQ(services->scoreReports().back().leaderboard, "leaderboard_velmora");
    EXPECT_EQ(services->scoreReports().back().score, 2);
    EXPECT_EQ(text("Levelcleartxt"), "LEVEL 1");
    EXPECT_EQ(text("LevelClearcoins"), "+10");
    EXPECT_EQ(text("LevelclearHit"), "4");
    EXPECT_TRUE(GameManager::iscanshoot);
}

// The stars light one by one, 0.45 s (27 frames) apart, each with its own sound.
TEST_F(GameManagerClear, StarsLightAtIntervalsWithTheirSounds) {
    clearWith(2, 3);
    const char* sounds[] = {"star1", "star2", "star3"};
    for (int star = 1; star <= 3; ++star) {
        // Stops one frame short of each interval, then takes one more: counted from the return of
        // clearWith, the stars light at frames 27, 54 and 81.
        run(26);
        EXPECT_EQ(starsShown(), star - 1) << "star " << star;
        run(1);
        EXPECT_EQ(starsShown(), star) << "star " << star;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(plays(sounds[k]), k < star ? 1 : 0) << "star " << star << ", " << sounds[k];
    }
    // Runs well past the last star to show that no light or sound repeats.
    run(120);
    EXPECT_EQ(starsShown(), 3);
    EXPECT_EQ(plays("star3"), 1);
    EXPECT_EQ(plays("level_clear"), 1);
}

TEST_F(GameManagerClear, StarsByBallsLeft) {
    struct Case {
        int balls, stars;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {7, 3}};
    for (const Case& c : cases) {
        // Without this reset, the 3 left in star4 by the 3-ball case would also satisfy the 7-ball
        // case if that clear stored nothing.
        Prefs::SetInt("star4", 0);
        Prefs::SetInt(keys::kStarTotal, 0);
        clearWith(4, c.balls);
        run(120);
        EXPECT_EQ(gm->clear.starCount, c.stars) << c.balls << " balls";
        EXPECT_EQ(starsShown(), c.stars) << c.balls << " balls";
        EXPECT_EQ(Prefs::GetInt("star4", 0), c.stars) << c.balls << " balls";
    }
}

// Each level keeps its best, and "Star_" moves by the difference.
TEST_F(GameManagerClear, BestStarsKeptAndTotalMovedByTheDifference) {
    Prefs::SetInt("star9", 1);
    Prefs::SetInt(keys::kStarTotal, 5);  // other levels' best
    Prefs::SetInt(keys::kLevelReached, 2);
    struct Case {
        int balls;
        int star1, total, coins, reached;
    } cases[] = {
        {2, 2, 7, 10, 2},  // level 1 first: 2 stars
        {3, 3, 8, 20, 2},  // better: the difference only
        {1, 3, 8, 30, 2},  // worse: nothing changes but the coins
    };
    // Nothing is reset between passes. The total goes from 5 to 5 + 2 = 7, then up by 3 - 2 = 1 to
    // 8, and a worse clear adds 0, while coins rise by 10 each time.
    for (const Case& c : cases) {
        clearWith(1, c.balls);
        run(90);
        EXPECT_EQ(Prefs::GetInt("star1", 0), c.star1) << c.balls << " balls";
        EXPECT_EQ(Prefs::GetInt(keys::kStarTotal, 0), c.total) << c.balls << " balls";
        EXPECT_EQ(coins(), c.coins) << c.balls << " balls";
        EXPECT_EQ(Prefs::GetInt(keys::kLevelReached, 0), c.reached) << c.balls << " balls";
        // In the third pass 1 star is shown although star1 still holds 3.
        EXPECT_EQ(starsShown(), std::min(3, std::max(1, c.balls))) << "stars shown are this clear's";
    }
    EXPECT_EQ(Prefs::GetInt("star9", 0), 1);
}

// The unlock follows the progress stored after the clear, not the level played: level 3 at
// progress 11 asks for proficent again, while 12 and 80 match no milestone.
TEST_F(GameManagerClear, ProgressAndMilestones) {
    struct Case {
        const char* name;
        int level;
        int reachedBefore;
        int reachedAfter;
        const char* achievement;  // unlocked by this clear, or nullptr
        const char* logLine;
    } cases[] = {
        {"level 10 reaches 11", 10, 10, 11, "proficent", "level11"},
        {"an older level at 11 unlocks again", 3, 11, 11, "proficent", "level11"},
        {"25 reaches 26", 25, 25, 26, "skilled", "level26"},
        {"50 reaches 51", 50, 50, 51, "advance", "level51"},
        {"65 reaches 66", 65, 65, 66, "target_expert", "level66"},
        {"79 reaches 80", 79, 79, 80, nullptr, nullptr},
        {"the last level stores nothing", 80, 80, 80, nullptr, "not"},
        {"the last level from a fresh install", 80, 0, 0, nullptr, "not"},
        {"after a restore to 86", 5, 86, 86, "shooter_master", "level86"},
        {"after a restore to 101", 5, 101, 101, "excellent", "level101"},
        {"behind the progress", 4, 12, 12, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        engine::LogBook::clear();
        Prefs::SetInt(keys::kLevelReached, c.reachedBefore);
        // Requests pile up over the cases, so each one is compared with the count from before its
        // own clear.
        const size_t unlocksBefore = services->unlockRequests().size();
        clearWith(c.level, 2);
        EXPECT_EQ(Prefs::GetInt(keys::kLevelReached, 0), c.reachedAfter) << c.name;
        EXPECT_EQ(services->scoreReports().back().score, c.reachedAfter) << c.name;
        const auto& unlocks = services->unlockRequests();
        if (c.achievement) {
            ASSERT_EQ(unlocks.size(), unlocksBefore + 1) << c.name;
            EXPECT_EQ(unlocks.back(), c.achievement) << c.name;
        } else {
            EXPECT_EQ(unlocks.size(), unlocksBefore) << c.name;
        }
        if (c.logLine) {
            EXPECT_TRUE(engine::LogBook::contains(c.logLine)) << c.name;
        }
        // The log was emptied at the start of the pass, so a milestone line found here comes from
        // this case; the row's own line is skipped.
        for (const char* line : {"level11", "level26", "level51", "level66", "level86", "level101"}) {
            if (c.logLine && std::string(line) == c.logLine) continue;
            EXPECT_FALSE(engine::LogBook::contains(line)) << c.name << ": " << line;
        }
    }
}

// No route clears a level with fewer than 0 balls; called so, the clear pays its coins
// but shows and stores no stars.
TEST_F(GameManagerClear, NegativeBallsEarnNoStars) {
    startLevel({.level = 4, .lifeTotal = -1, .bottleTotal = 0});
    play();
    gm->OnLevelClear();
    run(120);
    EXPECT_EQ(gm->clear.starCount, 0);
    EXPECT_EQ(starsShown(), 0);
    EXPECT_EQ(coins(), 10);
    // Asks for the key itself, because GetInt with a default of 0 could not tell a stored 0 from a
    // key never written.
    EXPECT_FALSE(Prefs::store()->hasKey("star4"));
    EXPECT_FALSE(Prefs::store()->hasKey(keys::kTempPref));
}

// Every entry repeats the report; only the first pays.
TEST_F(GameManagerClear, RepeatedEntriesRepeatTheReportNotTheReward) {
    clearWith(10, 3);
    // Level 10 takes progress to 11, a milestone, so the first clear has already asked for its
    // unlock when this count is taken. The two further entries add one request each, and progress
    // does not move on to 12.
    const size_t unlocks = services->unlockRequests().size();
    gm->OnLevelClear();
    gm->OnLevelClear();
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(plays("level_clear"), 1);
    EXPECT_EQ(services->unlockRequests().size(), unlocks + 2);
    EXPECT_EQ(Prefs::GetInt(keys::kLevelReached, 0), 11);
}

}  // namespace
}  // namespace game::testing
