// The level checker's shot search on a test level with two groups of bottles apart (a
// shelf high on the left, a milk bottle low on the right behind a wall): it finds a
// solution, the same shots on every run, and those shots, written as a script, clear the
// level from a fresh start as the stored solutions do.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "game/scenes/game_content.h"
#include "tools/level_session.h"
#include "tools/dead_state.h"
#include "tools/shot_search.h"

namespace {

namespace fs = std::filesystem;

class ShotSearch : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const fs::path source = VELMORA_SOURCE_TREE;
        content_ = fs::temp_directory_path() / ("velmora_shot_search_" + std::to_string(::getpid()));
        fs::remove_all(content_);
        fs::create_directories(content_);
        fs::copy(source / "tests/tools/fixtures/two_groups/levels", content_ / "levels",
                 fs::copy_options::recursive);
        fs::copy_file(source / "content/services.json", content_ / "services.json");
        game::setContentFolder(content_);
        engine::LogBook::setEcho(false);
        std::string error;
        ASSERT_TRUE(tools::prepareContent(error)) << error;
    }
    static void TearDownTestSuite() { fs::remove_all(content_); }

    // Level 1 up to its first shot (its first-time help paged through); the script of it.
    static std::string startPlay(tools::LevelSession& s) {
        std::string script = "frames 1\n", error;
        s.frames(1);
        while (s.buttonShown("OnHelp")) {
            script += "tap OnHelp\nframes 1\n";
            s.run("tap OnHelp\nframes 1\n", error);
        }
        script += "tap Levelplay\nframes 2\n";
        s.run("tap Levelplay\nframes 2\n", error);
        return script;
    }

    struct Found {
        tools::Solution solution;
        std::string script;
    };

    static Found search(int maxShots) {
        tools::LevelSession session(1);
        Found f;
        f.script = startPlay(session);
        tools::Search s{session, false, session.bottleTotal(), session.radiusPull(),
                        tools::Clock::now() + std::chrono::minutes(5)};
        f.solution = s.solve(maxShots);
        for (size_t i = 0; i < f.solution.shots.size(); ++i)
            f.script += f.solution.shots[i].line() + "frames " + std::to_string(f.solution.frames[i]) + "\n";
        return f;
    }

    static inline fs::path content_;
};

TEST_F(ShotSearch, FindsTheSameSolutionEveryRunAndItsScriptClearsTheLevel) {
    const Found first = search(4);
    ASSERT_TRUE(first.solution.found());
    EXPECT_EQ(first.solution.shots.size(), 2u) << "one shot cannot reach both groups; two can";
    EXPECT_EQ(first.solution.ballsLeft, 4 - static_cast<int>(first.solution.shots.size()) + 1);

    const Found again = search(4);
    EXPECT_EQ(again.script, first.script);

    tools::LevelSession fresh(1);
    std::string error;
    ASSERT_TRUE(fresh.run(first.script, error)) << error;
    EXPECT_EQ(fresh.phase(), tools::LevelPhase::Cleared) << first.script;
    EXPECT_EQ(fresh.bottleTotal(), 0);
}

// Every body of the level, bit for bit: where it is, how it turns and moves; and the frame.
std::string fingerprint(tools::LevelSession& s) {
    std::ostringstream o;
    o << std::hexfloat << s.framesRun() << ' ' << s.bottleTotal() << ' ' << s.lifeTotal() << '\n';
    for (engine::Rigidbody2D* rb : s.engine().scene().findObjectsOfType<engine::Rigidbody2D>()) {
        const engine::Vec2 p = rb->position(), v = rb->velocity();
        o << rb->gameObject().name() << ' ' << p.x << ' ' << p.y << ' ' << rb->rotation() << ' ' << v.x << ' ' << v.y
          << ' ' << rb->angularVelocity() << '\n';
    }
    return o.str();
}

// A trial shot undone by restore leaves the level exactly as it stood, mid-play (a shot
// already taken, bodies still moving), and the same shot played again gives the same
// outcome and the same state after it.
TEST_F(ShotSearch, ARestoredSessionIsTheSameStateBitForBit) {
    tools::LevelSession s(1);
    startPlay(s);
    std::string error;
    ASSERT_TRUE(s.run(tools::pull(20, 1.2f).line() + "frames 40\n", error)) << error;
    const tools::History mid = s.history();
    const std::string before = fingerprint(s);

    const tools::Shot trial = tools::pull(45, 1.0f);
    const tools::Outcome first = tools::playShot(s, trial, false);
    const std::string after = fingerprint(s);
    ASSERT_NE(after, before) << "the trial shot moved nothing";

    s.restore(mid);
    EXPECT_EQ(fingerprint(s), before);
    const tools::Outcome again = tools::playShot(s, trial, false);
    EXPECT_EQ(tools::pack(again), tools::pack(first));
    EXPECT_EQ(fingerprint(s), after);

    // The search's own trial: the level as it was, however often it is tried.
    s.restore(mid);
    tools::Search search{s, false, s.bottleTotal(), s.radiusPull(), tools::Clock::now() + std::chrono::minutes(1)};
    EXPECT_EQ(tools::pack(search.trial(trial)), tools::pack(search.trial(trial)));
    EXPECT_EQ(fingerprint(s), before);
}

TEST_F(ShotSearch, FindsNothingWithFewerShotsThanTheLevelNeeds) {
    EXPECT_FALSE(search(1).solution.found());
}

// The checker's dead state: both groups of level 1 can be touched by some shot of the
// grid; level 2's bottle, shut in a stone box, by none of them (coarse and fine) within
// 10 s after the ball, so every grid shot is tried and the bottle is out of reach. The level stays as
// it was for the caller.
TEST_F(ShotSearch, ABottleNoShotCanTouchIsOutOfReachAndBottlesInReachAreNot) {
    struct Case {
        int level;
        bool outOfReach;
    };
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        tools::LevelSession session(c.level);
        std::string error;
        session.frames(1);
        while (session.buttonShown("PieceTip") || session.buttonShown("OnHelp"))
            session.run(session.buttonShown("PieceTip") ? "tap PieceTip\nframes 1\n" : "tap OnHelp\nframes 1\n", error);
        ASSERT_TRUE(session.run("tap Levelplay\nframes 2\n", error)) << error;
        tools::Search s{session, false, session.bottleTotal(), session.radiusPull(),
                        tools::Clock::now() + std::chrono::minutes(5)};
        const int bottles = session.bottleTotal();
        EXPECT_EQ(tools::bottleOutOfReach(s), c.outOfReach) << "level " << c.level;
        const long everyShot = static_cast<long>(s.gridShots().size() + s.gridShots(/*fine=*/true).size());
        if (c.outOfReach) {
            EXPECT_EQ(s.trials, everyShot) << "every grid shot tried";
        } else {
            EXPECT_GT(s.trials, 0);
        }
        EXPECT_EQ(session.bottleTotal(), bottles) << "the probes left the level as it stood";
    }
}

}  // namespace
