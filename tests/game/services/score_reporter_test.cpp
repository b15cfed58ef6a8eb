/*
 * Checks that signing in to the simulated game service brings the level reached back from the
 * leaderboard into the preference store. The chain takes two waits of 30 frames, one for the
 * sign-in and one for the player's own score, and the stored level changes just when the score is
 * higher. Tests put a score on the service before the reporter exists, then start the game and
 * sign in again. The last test carries the state over two engines through files in a shared
 * directory.
 */
#include "game/services/score_reporter.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "engine/platform/pref_store.h"
#include "game/common/pref_keys.h"
#include "tests/game/services/services_rig.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using engine::LogBook;
using Quarn::ScoreReporter;

class ScoreReporterTest : public ServicesRig {
protected:
    // The player's score on the service, as earlier runs left it.
    void seedLeaderboard(std::optional<int64_t> score) {
        // Runs before startGame(), so the catalogue has to be set here for the leaderboard name to
        // be known. No reporter exists yet either, so this sign-in leaves no own-score request
        // behind for a test to count.
        services->setCatalogue(sampleConfig().catalogue);
        if (!score) return;
        services->signIn();
        run(kReplyFrames);
        services->reportScore("leaderboard_velmora", *score);
    }
    void setLevelReached(std::optional<int> v) {
        // Without a value the key stays absent, which is the fresh install and differs from a
        // stored 0.
        if (v) prefs->store().setInt(keys::kLevelReached, *v);
    }
    // The home screen starts the sign-in; the restore follows the signed-in event.
    void signInAndWait() {
        services->signIn();
        run(kReplyFrames * 2);
    }
    // The 0 for a missing key matches a player who has not reached a level yet.
    int levelReached() { return prefs->store().getInt(keys::kLevelReached, 0); }
};

TEST_F(ScoreReporterTest, TheRestoreOnlyEverRaisesLevelReached) {
    struct Case {
        const char* name;
        std::optional<int64_t> leaderboard;
        std::optional<int> local;
        int expected;
        bool logged;
    };
    const Case cases[] = {
        {"higher on the leaderboard", 12, 5, 12, true},
        {"lower on the leaderboard", 5, 12, 12, false},
        {"equal", 7, 7, 7, false},
        {"no score on the leaderboard", std::nullopt, 5, 5, false},
        {"fresh install", 1, std::nullopt, 1, true},
        {"the low 32 bits count", (int64_t{1} << 32) + 9, 5, 9, true},
        {"low 32 bits negative", int64_t{0xFFFFFFFF}, 5, 5, false},
    };
    for (const Case& c : cases) {
        engine::Engine fresh;  // a run of its own per case
        auto* p = &fresh.addSubsystem(std::make_unique<engine::PrefsService>());
        auto* s = &fresh.addSubsystem(std::make_unique<engine::GameServices>(fresh));
        fresh.addSubsystem(std::make_unique<engine::AdNetwork>(fresh));
        fresh.scenes().set(kHomeScene, "home", [](engine::Scene&) {});
        s->setCatalogue(sampleConfig().catalogue);
        // Seeded before installServices() for the same reason as in seedLeaderboard(). Without a
        // score the service keeps no entry for the player.
        if (c.leaderboard) {
            s->signIn();
            fresh.runFrames(kReplyFrames);
            s->reportScore("leaderboard_velmora", *c.leaderboard);
        }
        if (c.local) p->store().setInt(keys::kLevelReached, *c.local);
        installServices(fresh, sampleConfig());
        fresh.loadSceneNow(kHomeScene);
        // Whatever the set-up logged must not count, as the check below looks for the level's
        // number in the log.
        LogBook::clear();
        s->signIn();
        fresh.runFrames(kReplyFrames * 2);
        EXPECT_EQ(p->store().getInt(keys::kLevelReached, 0), c.expected) << c.name;
        // The level is logged when it is raised. With 12 stored and 5 on the leaderboard, 12 is
        // the right result but must not appear in the log.
        EXPECT_EQ(LogBook::contains(std::to_string(c.expected)), c.logged) << c.name;
        EXPECT_EQ(p->store().hasKey(keys::kLevelReached), c.local.has_value() || c.logged) << c.name;
    }
}

TEST_F(ScoreReporterTest, TheRestoreLandsWhenTheOwnScoreArrives) {
    seedLeaderboard(12);
    setLevelReached(5);
    startGame();
    services->signIn();
    run(kReplyFrames);  // signed in: the own score is asked for now
    EXPECT_EQ(services->ownScoreRequests(), std::vector<std::string>{"leaderboard_velmora"});
    // The score was asked for on the frame of the sign-in, so after 29 more frames the answer is
    // still one frame away.
    run(kReplyFrames - 1);
    EXPECT_EQ(levelReached(), 5);
    run(1);
    EXPECT_EQ(levelReached(), 12);
    EXPECT_EQ(LogBook::count("12"), 1);
}

TEST_F(ScoreReporterTest, DisabledItAsksForNoScore) {
    seedLeaderboard(12);
    setLevelReached(5);
    startGame();
    // The reporter can be reached straight after the scene load, with no frame run in between, so
    // the switch is set before any sign-in.
    ScoreReporter::Instance()->disable = true;
    signInAndWait();
    EXPECT_TRUE(services->ownScoreRequests().empty());
    EXPECT_EQ(levelReached(), 5);
}

TEST_F(ScoreReporterTest, WithoutASignInNothingChanges) {
    seedLeaderboard(12);
    setLevelReached(5);
    // Comes after the seeding, which needs a sign-in that succeeds.
    services->setOffline(true);  // this run's sign-in fails
    startGame();
    signInAndWait();
    EXPECT_TRUE(services->ownScoreRequests().empty());
    EXPECT_EQ(levelReached(), 5);
}

TEST_F(ScoreReporterTest, EverySignInRestoresAgainAndOneReporterServesTheWholeRun) {
    engine_.scenes().set(kLevelScene, "level with its own reporter",
                         [](engine::Scene& s) { s.createObject("Reporter")->addComponent<ScoreReporter>(); });
    seedLeaderboard(12);
    startGame();
    ScoreReporter* first = ScoreReporter::Instance();
    engine_.loadSceneNow(kLevelScene);
    run(1);
    EXPECT_EQ(ScoreReporter::Instance(), first);
    // The level's own reporter has removed itself, object included, and the first one stays in
    // charge.
    EXPECT_EQ(engine_.scene().find("Reporter"), nullptr);
    signInAndWait();
    setLevelReached(3);  // as if lost meanwhile
    signInAndWait();
    // One request per sign-in. A second reporter left listening would have added requests of its
    // own.
    EXPECT_EQ(services->ownScoreRequests().size(), 2u);
    EXPECT_EQ(levelReached(), 12);
}

// A player who loses the preference store (a reinstall) and signs in again gets their
// unlocked levels back from the service's own data.
TEST_F(ScoreReporterTest, TheLevelsComeBackAfterThePreferenceStoreIsDeleted) {
    // The process id keeps test processes that run side by side apart, and the removal below
    // clears what a stopped run may have left under the same id.
    fs::path dir = fs::temp_directory_path() / ("velmora-services-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Each call is one run of the game: a new engine opens the files in dir, signs in, waits for
    // the restore, does what play asks and writes the preferences back. The result is read while
    // the engine still lives, so nothing but the files reaches the next call.
    auto playOnce = [&](const std::function<void(engine::Engine&, engine::GameServices&)>& play) {
        engine::Engine e;
        auto& p = e.addSubsystem(std::make_unique<engine::PrefsService>());
        auto& s = e.addSubsystem(std::make_unique<engine::GameServices>(e));
        e.addSubsystem(std::make_unique<engine::AdNetwork>(e));
        e.scenes().set(kHomeScene, "home", [](engine::Scene&) {});
        p.store().open(dir);
        s.open(dir);
        installServices(e, sampleConfig());
        e.loadSceneNow(kHomeScene);
        s.signIn();
        e.runFrames(kReplyFrames * 2);
        play(e, s);
        p.store().flush();
        return p.store().getInt(keys::kLevelReached, 0);
    };
    // First install: level 12 unlocked and reported, as level clears do.
    playOnce([](engine::Engine&, engine::GameServices& s) {
        engine::Prefs::SetInt(keys::kLevelReached, 12);
        s.reportScore("leaderboard_velmora", 12);
    });
    // Makes sure there is a file to delete; otherwise the restore below could pass without a loss.
    ASSERT_TRUE(fs::exists(dir / "prefs.json"));
    fs::remove(dir / "prefs.json");
    // This run stores no level itself, so the 12 can come just from the score that the service
    // kept in dir.
    int restored = playOnce([](engine::Engine&, engine::GameServices&) {});
    EXPECT_EQ(restored, 12);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace game::test
