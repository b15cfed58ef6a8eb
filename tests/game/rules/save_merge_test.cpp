/*
 * Pins down the three-way merge of a JSON save: base is the state a game started from, mine what
 * it holds now, theirs what is stored by then. Tables of JSON texts pass through one helper that
 * parses, merges and compares, each table covering keys that share a concern, since the key picks
 * the rule. Two further tests merge whole saves, one with a single writer and one with two writers
 * in either order. The last table checks the choice of rule by key name alone.
 */
#include "game/rules/save_merge.h"

#include <gtest/gtest.h>

namespace game::rules {
namespace {

using nlohmann::json;

// Malformed text throws out of parse, so a typo in a table fails its test instead of merging a
// half-read document.
json doc(const char* text) { return json::parse(text); }

// A save maps each key to an object whose member names the kind of value, as coins holds int 100.
// The texts stand in the order in which mergeSave takes them.
struct Case {
    const char* name;
    const char* base;
    const char* mine;
    const char* theirs;
    const char* expected;
};

void check(const Case& c) {
    const json got = mergeSave(doc(c.base), doc(c.mine), doc(c.theirs));
    EXPECT_EQ(got.dump(), doc(c.expected).dump()) << c.name << "\n  base   " << c.base << "\n  mine   " << c.mine
                                    << "\n  theirs " << c.theirs << "\n  expected " << c.expected
                                    << "\n  got      " << got.dump();
}

// The result is mine + theirs - base, so both sides' changes count: 110 + 200 - 100 = 210, and a
// spend of 200 beside an earning of 10 gives 100 + 310 - 300 = 110. A missing or null base counts
// as 0. The sum may go negative but stops at 2147483647. Where a side holds no int there is
// nothing to add, and the changed value of mine wins.
TEST(SaveMerge, CoinsAndPressCountersAddWhatEachSideEarnedAndSpent) {
    const Case cases[] = {
        {"both earn", R"({"coins":{"int":100}})", R"({"coins":{"int":110}})", R"({"coins":{"int":200}})",
         R"({"coins":{"int":210}})"},
        {"mine spends, theirs earns", R"({"coins":{"int":300}})", R"({"coins":{"int":100}})",
         R"({"coins":{"int":310}})", R"({"coins":{"int":110}})"},
        {"only theirs changed", R"({"coins":{"int":100}})", R"({"coins":{"int":100}})", R"({"coins":{"int":7}})",
         R"({"coins":{"int":7}})"},
        {"absent base: all of mine is mine", "{}", R"({"coins":{"int":10}})", R"({"coins":{"int":120}})",
         R"({"coins":{"int":130}})"},
        {"null base is an absent base", "null", R"({"coins":{"int":10}})", R"({"coins":{"int":5}})",
         R"({"coins":{"int":15}})"},
        {"theirs has none yet", R"({})", R"({"coins":{"int":10}})", "{}", R"({"coins":{"int":10}})"},
        {"two spends of one balance go below zero, not a free item", R"({"coins":{"int":100}})",
         R"({"coins":{"int":0}})", R"({"coins":{"int":0}})", R"({"coins":{"int":-100}})"},
        {"no overflow past the int range", R"({"coins":{"int":0}})", R"({"coins":{"int":2147483000}})",
         R"({"coins":{"int":2147483000}})", R"({"coins":{"int":2147483647}})"},
        {"presses add", R"({"retryad":{"int":3},"nextad":{"int":1}})", R"({"retryad":{"int":5},"nextad":{"int":1}})",
         R"({"retryad":{"int":4},"nextad":{"int":2}})", R"({"retryad":{"int":6},"nextad":{"int":2}})"},
        {"a later build's members on the stored entry stay", R"({"coins":{"int":1}})", R"({"coins":{"int":2}})",
         R"({"coins":{"int":1,"since":9}})", R"({"coins":{"int":2,"since":9}})"},
        {"not an int anywhere: the latest", R"({"coins":{"int":1}})", R"({"coins":{"string":"x"}})",
         R"({"coins":{"int":5}})", R"({"coins":{"string":"x"}})"},
    };
    for (const Case& c : cases) check(c);
}

// Levels and stars take the greater side. Star_ starts from theirs and moves by what the merged
// stars gain over theirs: with star5 going from 2 to 3 and star6 staying 3, 5 becomes 6. Adding
// both sides' changes instead would count a shared improvement twice, 3 + 3 - 1 = 5 where 3 is
// right. In the star07 row mine has 1 and theirs 3; the result 1 shows that the greater value is
// not taken there.
TEST(SaveMergeProgress, LevelsAndStarsOnlyGrowAndTheStarTotalStaysTheirSum) {
    const Case cases[] = {
        {"the greater level", R"({"levelReached":{"int":3}})", R"({"levelReached":{"int":6}})",
         R"({"levelReached":{"int":4}})", R"({"levelReached":{"int":6}})"},
        {"a stale side never lowers it", R"({"levelReached":{"int":3}})", R"({"levelReached":{"int":3}})",
         R"({"levelReached":{"int":9}})", R"({"levelReached":{"int":9}})"},
        {"nor does a lower write", R"({"levelReached":{"int":9}})", R"({"levelReached":{"int":2}})",
         R"({"levelReached":{"int":9}})", R"({"levelReached":{"int":9}})"},
        {"stars: the best of both, the total moved by what changed in theirs",
         R"({"star5":{"int":1},"star6":{"int":2},"Star_":{"int":3}})",
         R"({"star5":{"int":3},"star6":{"int":2},"Star_":{"int":5}})",
         R"({"star5":{"int":2},"star6":{"int":3},"Star_":{"int":5}})",
         R"({"star5":{"int":3},"star6":{"int":3},"Star_":{"int":6}})"},
        {"the same improvement on both sides is counted once", R"({"star5":{"int":1},"Star_":{"int":1}})",
         R"({"star5":{"int":3},"Star_":{"int":3}})", R"({"star5":{"int":3},"Star_":{"int":3}})",
         R"({"star5":{"int":3},"Star_":{"int":3}})"},
        {"a first clear on each side", "{}", R"({"star1":{"int":2},"Star_":{"int":2}})",
         R"({"star2":{"int":3},"Star_":{"int":3}})",
         R"({"star1":{"int":2},"star2":{"int":3},"Star_":{"int":5}})"},
        {"a total changed with no best changed is the latest", R"({"Star_":{"int":1}})", R"({"Star_":{"int":4}})",
         R"({"Star_":{"int":1}})", R"({"Star_":{"int":4}})"},
        {"star7 and Star_ never collide; stars0 / star07 are no level's", "{}",
         R"({"star07":{"int":1},"star0":{"int":1}})", R"({"star07":{"int":3},"star0":{"int":3}})",
         R"({"star07":{"int":1},"star0":{"int":1}})"},
    };
    for (const Case& c : cases) check(c);
}

// A ball is owned if either side says isAvailable, even when mine has just written something else.
// The latest value means mine where it differs from base, otherwise theirs, decided key by key, so
// Sound and Music can come from different sides. A marker keeps "done" although mine changed it to
// an empty string.
TEST(SaveMergeOwnership, OwnedBallsAreAUnionAndChoicesAreTheLatest) {
    const Case cases[] = {
        {"each side bought one", R"({"ball1":{"string":"isAvailable"}})",
         R"({"ball1":{"string":"isAvailable"},"ball3":{"string":"isAvailable"}})",
         R"({"ball1":{"string":"isAvailable"},"ball2":{"string":"isAvailable"}})",
         R"({"ball1":{"string":"isAvailable"},"ball2":{"string":"isAvailable"},"ball3":{"string":"isAvailable"}})"},
        {"owned on either side stays owned", R"({"ball4":{"string":""}})", R"({"ball4":{"string":"no"}})",
         R"({"ball4":{"string":"isAvailable"}})", R"({"ball4":{"string":"isAvailable"}})"},
        {"chosen ball: mine changed it", R"({"Ballno":{"int":1}})", R"({"Ballno":{"int":3}})",
         R"({"Ballno":{"int":2}})", R"({"Ballno":{"int":3}})"},
        {"chosen ball: only theirs changed it", R"({"Ballno":{"int":1}})", R"({"Ballno":{"int":1}})",
         R"({"Ballno":{"int":2}})", R"({"Ballno":{"int":2}})"},
        {"switches: each side's own change", R"({"Sound":{"int":1},"Music":{"int":1}})",
         R"({"Sound":{"int":0},"Music":{"int":1}})", R"({"Sound":{"int":1},"Music":{"int":0}})",
         R"({"Sound":{"int":0},"Music":{"int":0}})"},
        {"the gift time and the kit's keys: the latest",
         R"({"QUARN_NEXT_DAILY_REWARD_TIME":{"string":"5"},"lvl 2":{"int":1}})",
         R"({"QUARN_NEXT_DAILY_REWARD_TIME":{"string":"9"},"lvl 2":{"int":1}})",
         R"({"QUARN_NEXT_DAILY_REWARD_TIME":{"string":"5"},"lvl 2":{"int":0}})",
         R"({"QUARN_NEXT_DAILY_REWARD_TIME":{"string":"9"},"lvl 2":{"int":0}})"},
        {"a float moved from 0 to -0 is a change", R"({"TotalScore":{"float":0.0}})",
         R"({"TotalScore":{"float":-0.0}})", R"({"TotalScore":{"float":0.0}})", R"({"TotalScore":{"float":-0.0}})"},
        {"first-run markers stay set", R"({})", R"({"adss":{"string":""}})", R"({"adss":{"string":"done"}})",
         R"({"adss":{"string":"done"}})"},
    };
    for (const Case& c : cases) check(c);
}

// Unknown keys follow the latest-value rule with their whole entry kept. A key absent from mine is
// no deletion and no zero: coins stay 9 in the fourth row, where counting mine as 0 would give 0 +
// 9 - 5 = 4.
TEST(SaveMergeForward, KeysAndKindsThisBuildDoesNotKnowAreKept) {
    const Case cases[] = {
        {"a later build's key only theirs has", "{}", R"({"coins":{"int":1}})",
         R"({"cloudName":{"string":"Ann"},"flags":{"bits":[1,2]}})",
         R"({"coins":{"int":1},"cloudName":{"string":"Ann"},"flags":{"bits":[1,2]}})"},
        {"carried unchanged by mine", R"({"flags":{"bits":[1]}})", R"({"flags":{"bits":[1]}})",
         R"({"flags":{"bits":[1,2]}})", R"({"flags":{"bits":[1,2]}})"},
        {"an int rule meeting a later kind takes the latest", R"({"levelReached":{"int":4}})",
         R"({"levelReached":{"int":4}})", R"({"levelReached":{"big":"4"}})", R"({"levelReached":{"big":"4"}})"},
        {"a key mine lacks is unchanged, not removed", R"({"a":{"int":1},"coins":{"int":5}})", R"({"b":{"int":2}})",
         R"({"a":{"int":1},"c":{"int":3},"coins":{"int":9}})",
         R"({"a":{"int":1},"b":{"int":2},"c":{"int":3},"coins":{"int":9}})"},
        {"non-objects count as empty", "[]", "5", R"({"coins":{"int":3}})", R"({"coins":{"int":3}})"},
    };
    for (const Case& c : cases) check(c);
}

// One writer alone (theirs is still the base): every change the game makes comes through
// exactly as made, so a single window saves what it holds.
TEST(SaveMerge, OneWriterAloneKeepsExactlyWhatItChanged) {
    const json base = doc(R"({"coins":{"int":120},"levelReached":{"int":3},"star2":{"int":1},"Star_":{"int":1},
        "ball1":{"string":"isAvailable"},"Ballno":{"int":1},"Sound":{"int":1},"adss":{"string":"done"}})");
    // Star_ has to agree with the stars here, since the merge works it out again: 1 in base, plus
    // 2 for star2 and 2 for the new star3, makes 5. A total that disagreed would not come back as
    // written.
    const json mine = doc(R"({"coins":{"int":30},"levelReached":{"int":4},"star2":{"int":3},"star3":{"int":2},
        "Star_":{"int":5},"ball1":{"string":"isAvailable"},"ball2":{"string":"isAvailable"},"Ballno":{"int":2},
        "Sound":{"int":0},"adss":{"string":"done"},"tempPref":{"int":2},"TotalScore":{"float":1.5}})");
    EXPECT_EQ(mergeSave(base, mine, base), mine);
    // And nothing changed on either side is the stored state.
    EXPECT_EQ(mergeSave(base, base, base), base);
}

// The trial of two games on one folder: A clears level 5 while B buys a ball, each from
// the state both read at start; whichever writes second merges over the first.
TEST(SaveMerge, AClearAndAPurchaseFromOneStartAreBothKeptInEitherOrder) {
    // Star_ is 8 although only star4 with 2 is listed, so a merge that added up the listed stars
    // would fail; the total has to be moved, not recomputed.
    const json start = doc(R"({"coins":{"int":500},"levelReached":{"int":5},"star4":{"int":2},"Star_":{"int":8},
        "ball1":{"string":"isAvailable"},"Ballno":{"int":1}})");
    json a = start;  // clears level 5 with three stars
    a["coins"]["int"] = 510;
    a["levelReached"]["int"] = 6;
    a["star5"] = {{"int", 3}};
    a["Star_"]["int"] = 11;
    json b = start;  // buys ball 4 for 300 and chooses it
    b["coins"]["int"] = 200;
    b["ball4"] = {{"string", "isAvailable"}};
    b["Ballno"]["int"] = 4;
    const json expected = doc(R"({"coins":{"int":210},"levelReached":{"int":6},"star4":{"int":2},"star5":{"int":3},
        "Star_":{"int":11},"ball1":{"string":"isAvailable"},"ball4":{"string":"isAvailable"},"Ballno":{"int":4}})");
    // The inner merge is the first write, with the stored state still at start; the outer one is
    // the second writer, whose base is also start because it never read the first write. Coins
    // come to 510 + 200 - 500 = 210 in both orders, and Star_ to 8 + 3 = 11.
    const json aThenB = mergeSave(start, b, mergeSave(start, a, start));
    const json bThenA = mergeSave(start, a, mergeSave(start, b, start));
    EXPECT_EQ(aThenB, expected) << aThenB.dump();
    EXPECT_EQ(bThenA, expected) << bThenA.dump();
}

TEST(SaveMerge, RulesByKey) {
    struct RuleCase {
        const char* key;
        MergeRule rule;
    };
    // Near misses matter most: a star key needs a plain number, so star, star07 and star3x fall
    // back to the latest value, as do tip without its underscore and Coins with a capital.
    const RuleCase cases[] = {
        {"coins", MergeRule::Sum},         {"retryad", MergeRule::Sum},     {"nextad", MergeRule::Sum},
        {"levelReached", MergeRule::Grows}, {"star1", MergeRule::Grows},    {"star80", MergeRule::Grows},
        {"star", MergeRule::Latest},       {"star07", MergeRule::Latest},   {"Star_", MergeRule::Total},
        {"star3x", MergeRule::Latest},     {"ball1", MergeRule::Owned},     {"ball12", MergeRule::Owned},
        {"Ballno", MergeRule::Latest},     {"adss", MergeRule::Marker},     {"help5", MergeRule::Marker},
        {"Sound", MergeRule::Latest},      {"Music", MergeRule::Latest},    {"tempPref", MergeRule::Latest},
        {"lvl 2", MergeRule::Latest},      {"TotalScore", MergeRule::Latest}, {"Coins", MergeRule::Latest},
        {"shots", MergeRule::Sum},         {"tip_balloon", MergeRule::Marker}, {"tip", MergeRule::Latest},
    };
    for (const RuleCase& c : cases) EXPECT_EQ(mergeRuleFor(c.key), c.rule) << c.key;
}

}  // namespace
}  // namespace game::rules
