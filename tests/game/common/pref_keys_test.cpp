/*
 * Holds the texts of the preference keys fixed: single keys from a table, then numbered families
 * built from an int or a string. The last two tests guard relations the tables don't spell out, a
 * clash between two keys and an empty marker.
 */
#include "game/common/pref_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Players' saves are read back by these exact texts: a change here loses progress.
TEST(PrefKeys, EveryKeyHasItsSavedText) {
    // With std::string members EXPECT_EQ compares the characters; two const char* would be
    // compared as pointers.
    struct Case {
        std::string got, expected;
    };
    const std::vector<Case> cases = {
        {keys::kLevelReached, "levelReached"},
        {keys::kStarTotal, "Star_"},
        {keys::kTempPref, "tempPref"},
        {keys::kCoins, "coins"},
        {keys::kBallNo, "Ballno"},
        {keys::kSound, "Sound"},
        {keys::kMusic, "Music"},
        {keys::kFirstRun, "adss"},
        {keys::kHelpShown, "help5"},
        {keys::kRetryAd, "retryad"},
        {keys::kNextAd, "nextad"},
        {keys::kNextDailyReward, "QUARN_NEXT_DAILY_REWARD_TIME"},
        {keys::kMode, "MODE"},
        {keys::kCurrentLvl, "CurrentLvl"},
        {keys::kMaxLvl, "MaxLvl"},
        {keys::kTotalScore, "TotalScore"},
        {keys::kOwned, "isAvailable"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(PrefKeys, FamiliesAreTheNumberInDecimalWithoutLeadingZeros) {
    struct Case {
        std::string got, expected;
    };
    // A text argument is appended unchanged, so "03" gives ball03, a different key from the ball3
    // that the text "3" gives, and an empty text leaves the bare prefix.
    const std::vector<Case> cases = {
        {keys::star(1), "star1"},     {keys::star(7), "star7"},     {keys::star(80), "star80"},
        {keys::ball(1), "ball1"},     {keys::ball(9), "ball9"},     {keys::ball(10), "ball10"},
        {keys::kitLevel(1), "lvl 1"}, {keys::kitLevel(2), "lvl 2"}, {keys::kitLevel(12), "lvl 12"},
        // From an object's name, used as it is.
        {keys::star("7"), "star7"},   {keys::ball("3"), "ball3"},   {keys::kitLevel("2"), "lvl 2"},
        {keys::star(""), "star"},     {keys::ball("03"), "ball03"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

// The families differ by case and underscore, star7 against Star_. If they met, saving one level's
// stars would overwrite the total.
TEST(PrefKeys, StarOfALevelNeverCollidesWithTheStarTotal) {
    for (int level = 1; level <= 80; ++level) EXPECT_NE(keys::star(level), keys::kStarTotal) << level;
}

TEST(PrefKeys, FirstRunMarkerIsNotEmpty) { EXPECT_FALSE(std::string(keys::kFirstRunMarker).empty()); }

}  // namespace
}  // namespace game
