// Scores (only upwards, the own score and rank, the top 10) and achievements.
#include "server_fixture.h"

namespace server::test {
namespace {

// Checks scores, ranks and achievements through the HTTP calls a game client would make. Players
// come from signUp(), scores go in through report(), and the tests read back the player's own
// entry and the top list. The fixture's clock is moved between reports, because the time a score
// was reached orders ties and unlock times appear in the answers.
class Leaderboard : public ServerTest {};

const std::string kBoard = "/v1/leaderboards/leaderboard_velmora";

TEST_F(Leaderboard, TheBestScoreOnlyGoesUp) {
    start();
    std::string t = signUp();
    // A player who has not scored gets 200 with null fields, not a 404.
    auto none = call("GET", kBoard + "/me", t);
    EXPECT_EQ(none.status, 200);
    EXPECT_TRUE(none.body["score"].is_null());
    EXPECT_TRUE(none.body["rank"].is_null());
    struct Step {
        int64_t reported, best;
    };
    // Covers a first score, a lower one, a repeat and a rise: 3 after 5 still answers 200 with
    // best 5, and 1 after 80 leaves 80.
    for (auto s : {Step{5, 5}, Step{3, 5}, Step{5, 5}, Step{12, 12}, Step{80, 80}, Step{1, 80}}) {
        auto r = report(t, s.reported);
        EXPECT_EQ(r.status, 200) << s.reported;
        EXPECT_EQ(r.body["best"], s.best) << s.reported;
    }
    auto me = call("GET", kBoard + "/me", t);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(me.body, (json{{"score", 80}, {"rank", 1}}));
}

TEST_F(Leaderboard, TopTenWithSharedRanksAndThePlayersOwnRank) {
    start();
    // Twelve players; scores with ties; each reports in turn, one second apart.
    const int scores[] = {30, 12, 45, 12, 7, 45, 20, 3, 12, 60, 2, 1};
    std::vector<std::string> tokens;
    for (int i = 0; i < 12; ++i) {
        tokens.push_back(signUp("P" + std::to_string(i)));
        // Without this step the tied players would share one time and their order in the list
        // would be undefined.
        now += 1'000'000;
        ASSERT_EQ(report(tokens.back(), scores[i]).status, 200);
    }
    // A tie keeps who reached the score first above.
    auto top = call("GET", kBoard + "/top", tokens[11]);
    ASSERT_EQ(top.status, 200);
    json want = json::array();
    // A rank is one plus the number of higher scores. P2 and P5 share 2, so P0 gets 4; three
    // players share 6, so P4 gets 9.
    const std::tuple<int, const char*, int> rows[] = {{1, "P9", 60}, {2, "P2", 45}, {2, "P5", 45}, {4, "P0", 30},
                                                      {5, "P6", 20}, {6, "P1", 12}, {6, "P3", 12}, {6, "P8", 12},
                                                      {9, "P4", 7},  {10, "P7", 3}};
    for (auto& [rank, name, score] : rows) want.push_back(json{{"rank", rank}, {"name", name}, {"score", score}});
    EXPECT_EQ(top.body["entries"], want);
    // P11 is twelfth and not among the ten entries, yet its own rank comes with them.
    EXPECT_EQ(top.body["me"], (json{{"rank", 12}, {"score", 1}}));
    auto mid = call("GET", kBoard + "/me", tokens[3]);
    EXPECT_EQ(mid.body, (json{{"score", 12}, {"rank", 6}}));
    // Raising a score moves the rank.
    now += 1'000'000;
    report(tokens[11], 45);
    // Just P9's 60 is above 45, so P11 jumps from rank 12 to 2.
    EXPECT_EQ(call("GET", kBoard + "/me", tokens[11]).body, (json{{"score", 45}, {"rank", 2}}));
    auto after = call("GET", kBoard + "/top", tokens[0]);
    // P2 and P5 reached 45 earlier, so P11 is listed after them at index 3 with the same rank.
    EXPECT_EQ(after.body["entries"][3], (json{{"rank", 2}, {"name", "P11"}, {"score", 45}}));
    // Four scores now beat 30 (60 and three times 45), which moves P0 from 4 to 5.
    EXPECT_EQ(after.body["me"], (json{{"rank", 5}, {"score", 30}}));
}

TEST_F(Leaderboard, APlayerWithoutAScoreSeesTheTopAndNoRank) {
    start();
    std::string a = signUp("A"), b = signUp("B");
    report(a, 9);
    auto top = call("GET", kBoard + "/top", b);
    EXPECT_EQ(top.body["entries"], json::array({json{{"rank", 1}, {"name", "A"}, {"score", 9}}}));
    EXPECT_TRUE(top.body["me"]["rank"].is_null());
    EXPECT_TRUE(top.body["me"]["score"].is_null());
}

TEST_F(Leaderboard, NamesThatLookLikeSqlAreJustNames) {
    start();
    // Exactly 20 characters, the longest name that sign-up accepts, so it reaches the database
    // whole.
    std::string evil = "x'); DROP TABLE p;--";
    std::string t = signUp(evil);
    report(t, 4);
    auto top = call("GET", kBoard + "/top", t);
    EXPECT_EQ(top.body["entries"][0]["name"], evil);
}

TEST_F(Leaderboard, AnAchievementUnlocksOnceAndIsListed) {
    start();
    std::string t = signUp();
    EXPECT_EQ(call("GET", "/v1/achievements", t).body, (json{{"achievements", json::array()}}));
    // Unlock times are whole seconds while the clock counts microseconds: 1'800'000'000'000'000
    // becomes 1'800'000'000.
    int64_t first = now / 1'000'000;
    auto a = call("POST", "/v1/achievements/proficent", t);
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.body, (json{{"name", "proficent"}, {"unlocked_at", first}}));
    now += 5'000'000;
    // The level clear unlocks again on every milestone entry: the first time stays.
    EXPECT_EQ(call("POST", "/v1/achievements/proficent", t).body["unlocked_at"], first);
    call("POST", "/v1/achievements/skilled", t, "{}");
    auto list = call("GET", "/v1/achievements", t);
    EXPECT_EQ(list.body["achievements"],
              json::array({json{{"name", "proficent"}, {"unlocked_at", first}},
                           json{{"name", "skilled"}, {"unlocked_at", first + 5}}}));
    // Another player's list is their own.
    EXPECT_EQ(call("GET", "/v1/achievements", signUp()).body["achievements"], json::array());
}

}  // namespace
}  // namespace server::test
