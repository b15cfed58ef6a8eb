// The game binary run headless on test levels (tests/game/scenes/fixtures) and on a
// broken level file.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/scenes/level_file.h"
#include "tests/game/game_run.h"

namespace {

namespace fs = std::filesystem;
using game::testing::GameRun;

// "bottle, shelf, ...": the object types the message lists.
std::string objectTypes() {
    std::string out;
    for (std::string_view t : game::levelObjectTypes()) out += (out.empty() ? "" : ", ") + std::string(t);
    return out;
}

// Level 1 opens behind the first-time help (four pages) and the level-info panel; the
// ball takes no input until both are closed, as for a player on a fresh install.
const char* kStartPlaying =
    "frames 5\n"
    "tap OnHelp\ntap OnHelp\ntap OnHelp\ntap OnHelp\n"
    "tap Levelplay\n"
    "frames 2\n";

class LevelRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* bin = std::getenv("VELMORA_BIN");
        const char* source = std::getenv("VELMORA_SOURCE");
        ASSERT_TRUE(bin && fs::exists(bin)) << "VELMORA_BIN is not a built game binary";
        ASSERT_NE(source, nullptr) << "VELMORA_SOURCE is not set";
        bin_ = bin;
        source_ = source;
        dir_ = game::testing::freshTestFolder("velmora_level_run_");
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    fs::path fixture(const std::string& name) const {
        return source_ / "tests" / "game" / "scenes" / "fixtures" / name;
    }

    // A content folder of the fixture's levels and the shipped service identifiers.
    fs::path content(const std::string& fixtureName) {
        const fs::path c = dir_ / "content";
        fs::remove_all(c);
        fs::create_directories(c);
        fs::copy(fixture(fixtureName) / "levels", c / "levels", fs::copy_options::recursive);
        fs::copy_file(source_ / "content" / "services.json", c / "services.json");
        return c;
    }

    // Runs level 1 (build index 2) of `contentDir` with the script, on a fresh install.
    GameRun run(const fs::path& contentDir, const std::string& script) {
        return game::testing::runGame(bin_, dir_, contentDir, 2, script);
    }

    std::string bin_;
    fs::path source_;
    fs::path dir_;
};

// Launched without a pull, a weightless ball is at rest from the frame after its
// release. The shot takes 8 frames (press, 6 drag steps, release); the ball counts as
// come to rest in the first frame after them, and 1.3 s = 78 frames later it is back
// in the slingshot with one ball counted off.
TEST_F(LevelRun, ShotCostsOneBallExactlyOnePointThreeSecondsAfterTheBallCameToRest) {
    const fs::path still = content("still");
    struct Case {
        int framesAfterShot;
        int lifeTotal;
    };
    for (const Case& c : {Case{1, 3}, Case{78, 3}, Case{79, 2}}) {
        GameRun r =
            run(still, std::string(kStartPlaying) + "shot 0 0\nframes " + std::to_string(c.framesAfterShot) + "\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.dump["scene"], 2);
        EXPECT_EQ(r.dump["counters"]["lifeTotal"], c.lifeTotal)
            << c.framesAfterShot << " frames after the release, the ball at rest for " << c.framesAfterShot - 1;
        EXPECT_EQ(r.dump["counters"]["GameOver"], false);
    }
}

// A soft shot with gravity: the ball lands short of the bottles, rolls, comes to rest,
// fades and is back in the slingshot, one ball fewer and every bottle standing.
TEST_F(LevelRun, SoftShotRollsSettlesAndCostsOneBall) {
    const fs::path shot = content("shot");
    GameRun flying = run(shot, std::string(kStartPlaying) + "shot -0.5 -0.3\nwait 0.5\n");
    ASSERT_EQ(flying.exitCode, 0) << flying.err;
    EXPECT_EQ(flying.dump["counters"]["lifeTotal"], 3) << "still rolling";

    GameRun settled = run(shot, std::string(kStartPlaying) + "shot -0.5 -0.3\nwait 8\n");
    ASSERT_EQ(settled.exitCode, 0) << settled.err;
    EXPECT_EQ(settled.dump["scene"], 2);
    EXPECT_EQ(settled.dump["counters"]["lifeTotal"], 2);
    EXPECT_EQ(settled.dump["counters"]["BottleTotal"], 3);
    EXPECT_EQ(settled.dump["counters"]["GameOver"], false);
}

// A closed box at the right edge whose only way in is a hole (fixtures hole_box and
// hole_box_jammed). The exit lets the ball out to the right at the speed it entered
// with, so it pushes the bottles towards the right wall: they break only if there is room
// between the shelf's end and that wall to fall through to the breaker. With 0.9 m the
// shot through the hole breaks the first bottle 218 frames after the release and clears
// the level at 225; with 0.3 m the bottles lean on the wall and stand for good (this,
// not the hole, is why such boxes never cleared in earlier layouts).
TEST_F(LevelRun, ClosedBoxClearsThroughItsHoleOnlyWithRoomToFallOnTheExitSide) {
    struct Case {
        const char* fixture;
        int framesAfterShot;
        int bottles;
    };
    const std::vector<Case> cases = {
        {"hole_box", 217, 2}, {"hole_box", 218, 1}, {"hole_box", 224, 1},
        {"hole_box", 225, 0}, {"hole_box_jammed", 600, 2},
    };
    for (const Case& c : cases) {
        GameRun r = run(content(c.fixture),
                        std::string(kStartPlaying) + "shot -0.42 -1.14\nframes " + std::to_string(c.framesAfterShot) + "\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.dump["counters"]["BottleTotal"], c.bottles) << c.fixture << ", " << c.framesAfterShot << " frames";
        EXPECT_EQ(r.dump["counters"]["lifeTotal"], 2) << c.fixture << ": one ball, back in the slingshot";
        EXPECT_EQ(r.dump["counters"]["GameOver"], false) << c.fixture;
    }
}

// Behind the closed panels a shot does nothing: the ball takes no input.
TEST_F(LevelRun, ShotBehindTheLevelInfoPanelLaunchesNothing) {
    GameRun r = run(content("still"), "frames 5\nshot -0.5 -0.3\nframes 100\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.dump["counters"]["lifeTotal"], 3);
}

TEST_F(LevelRun, BadLevelFileIsOneLineAndExitTwoWithNothingRun) {
    struct Case {
        std::string name;
        std::string level02;
        std::string expected;  // after "velmora: <file>: "
    };
    const std::vector<Case> cases = {
        {"missing field", R"({"BottleTotal": 0, "objects": []})", "lifeTotal: missing (a level needs it)"},
        {"wrong type", R"({"lifeTotal": "three", "BottleTotal": 0, "objects": []})",
         "lifeTotal: expected a whole number, got text"},
        {"unknown object type", R"({"lifeTotal": 3, "BottleTotal": 0, "objects": [{"type": "crate"}]})",
         "objects[0].type: unknown object type \"crate\" (types: " + objectTypes() + ")"},
        {"bad field of an object", R"({"lifeTotal": 3, "BottleTotal": 0, "objects": [
            {"type": "shelf", "position": [1, 2]}, {"type": "shelf", "position": [1, "2"]}]})",
         "objects[1].position: expected [x, y], two numbers, got a list"},
    };
    for (const Case& c : cases) {
        const fs::path dir = content("shot");
        std::ofstream(dir / "levels" / "level02.json") << c.level02;
        GameRun r = run(dir, "frames 5\n");
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_EQ(r.err, "velmora: " + (dir / "levels" / "level02.json").string() + ": " + c.expected + "\n") << c.name;
        EXPECT_TRUE(r.dump.is_null()) << c.name << ": nothing ran, so nothing was dumped";
    }
}

// A levels folder that cannot be listed is bad content too: exit 2 with the folder named,
// not an internal error. Root lists any folder, so a root run plays as nobody.
TEST_F(LevelRun, ALevelsFolderThatCannotBeListedExitsTwoNamingIt) {
    const fs::path dir = content("shot");
    const fs::path levels = dir / "levels";
    fs::permissions(levels, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec |
                                fs::perms::others_exec);
    const fs::path err = dir_ / "stderr.txt";
    const int out = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    const std::string contentEnv = "VELMORA_CONTENT=" + dir.string(), data = (dir_ / "data").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out, 2);
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(126);
        ::putenv(const_cast<char*>(contentEnv.c_str()));
        ::execl(bin_.c_str(), bin_.c_str(), "--headless", "--frames", "1", "--data-dir", data.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    fs::permissions(levels, fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2) << game::testing::slurp(err);
    EXPECT_EQ(game::testing::slurp(err),
              "velmora: " + levels.string() + ": cannot list the folder: Permission denied\n");
}

}  // namespace
