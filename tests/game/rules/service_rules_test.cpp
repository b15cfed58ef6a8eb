/*
 * Checks which service names, scores and player names the rules accept, with the values just
 * inside and just outside each limit.
 */
#include "game/rules/service_rules.h"

#include <gtest/gtest.h>

namespace {

using game::rules::nameProblem;

// Names match exactly, case included. The accepted spelling is "proficent"; the dictionary
// spelling is refused, so correcting it in one place breaks the match.
TEST(ServiceRules, NamesAreTheGamesOwn) {
    EXPECT_TRUE(game::rules::isLeaderboard("leaderboard_velmora"));
    EXPECT_FALSE(game::rules::isLeaderboard("Leaderboard_velmora"));
    EXPECT_FALSE(game::rules::isLeaderboard(""));
    for (auto name : {"proficent", "skilled", "advance", "target_expert", "shooter_master", "excellent"})
        EXPECT_TRUE(game::rules::isAchievement(name)) << name;
    EXPECT_FALSE(game::rules::isAchievement("proficient"));
}

TEST(ServiceRules, ScoresAreWhatClearsCanStore) {
    EXPECT_FALSE(game::rules::isScore(0));
    EXPECT_TRUE(game::rules::isScore(1));
    EXPECT_TRUE(game::rules::isScore(80));
    EXPECT_FALSE(game::rules::isScore(81));
    EXPECT_FALSE(game::rules::isScore(-1));
}

TEST(ServiceRules, PlayerNames) {
    struct Case {
        const char* name;
        // A view carries its length, which the nul row needs: a plain C string would end at "A"
        // and pass.
        std::string_view text;
        bool good;
    };
    // Length counts characters, not bytes: twenty é take 40 bytes and pass. C2 85 is well-formed
    // UTF-8 but encodes a control character; the rows after nul are malformed sequences.
    const Case cases[] = {
        {"plain", "Ann", true},
        {"accents and spaces", "Zoë Ångström", true},
        {"twenty characters", "abcdefghijklmnopqrst", true},
        {"twenty-one", "abcdefghijklmnopqrstu", false},
        {"twenty multi-byte", "éééééééééééééééééééé", true},
        {"empty", "", false},
        {"spaces only", "   ", false},
        {"newline", "Ann\nBob", false},
        {"tab", "A\tB", false},
        {"C1 control", "A\xC2\x85", false},
        {"nul", std::string_view("A\0B", 3), false},
        {"cut sequence", "A\xC3", false},
        {"overlong", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!nameProblem(c.text).has_value(), c.good) << c.name << ": " << nameProblem(c.text).value_or("");
}

}  // namespace
