// The game binary run headless on the shipped levels and on a broken level file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string err;
    nlohmann::json dump;  // null when no dump was written
};

std::string slurp(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class LevelRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("VELMORA_BIN");
        if (!bin || !fs::exists(bin)) GTEST_SKIP() << "VELMORA_BIN is not a built game binary";
        bin_ = bin;
        dir_ = fs::temp_directory_path() /
               ("velmora_level_run_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Runs level 1 (build index 2) with the script; `env` goes in front of the command.
    RunResult run(const std::string& script, const std::string& env = {}) {
        std::ofstream(dir_ / "script.txt") << script;
        const fs::path dump = dir_ / "dump.json", err = dir_ / "stderr.txt";
        fs::remove(dump);
        const std::string cmd = env + " '" + bin_ + "' --headless --scene 2 --data-dir '" + (dir_ / "data").string() +
                                "' --script '" + (dir_ / "script.txt").string() + "' --dump-state '" + dump.string() +
                                "' 2> '" + err.string() + "'";
        RunResult r;
        const int status = std::system(cmd.c_str());
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = slurp(err);
        if (fs::exists(dump)) r.dump = nlohmann::json::parse(slurp(dump));
        return r;
    }

    std::string bin_;
    fs::path dir_;
};

// A soft shot: the ball lands short of the breaker, rolls, comes to rest, fades for
// 0.3 s a second after that and is back in the slingshot, one ball fewer.
TEST_F(LevelRun, ShotCostsOneBallOnceTheBallHasSettledAndReset) {
    RunResult flying = run("frames 5\nshot -0.5 -0.3\nwait 0.5\n");
    ASSERT_EQ(flying.exitCode, 0) << flying.err;
    EXPECT_EQ(flying.dump["counters"]["lifeTotal"], 3) << "still rolling";

    RunResult settled = run("frames 5\nshot -0.5 -0.3\nwait 8\n");
    ASSERT_EQ(settled.exitCode, 0) << settled.err;
    EXPECT_EQ(settled.dump["scene"], 2);
    EXPECT_EQ(settled.dump["counters"]["lifeTotal"], 2);
    EXPECT_EQ(settled.dump["counters"]["BottleTotal"], 3);
    EXPECT_EQ(settled.dump["counters"]["GameOver"], false);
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
         "objects[0].type: unknown object type \"crate\" (types: bottle, shelf, breaker, stone, rollingStone, "
         "balloon, hole, windmill, mover, enemy, tnt, map)"},
    };
    const char* source = std::getenv("VELMORA_SOURCE");
    ASSERT_NE(source, nullptr);
    for (const Case& c : cases) {
        const fs::path content = dir_ / "content";
        fs::remove_all(content);
        fs::create_directories(content / "levels");
        fs::copy_file(fs::path(source) / "content" / "levels" / "level01.json", content / "levels" / "level01.json");
        std::ofstream(content / "levels" / "level02.json") << c.level02;
        RunResult r = run("frames 5\n", "VELMORA_CONTENT='" + content.string() + "'");
        EXPECT_EQ(r.exitCode, 2) << c.name;
        EXPECT_EQ(r.err, "velmora: " + (content / "levels" / "level02.json").string() + ": " + c.expected + "\n")
            << c.name;
        EXPECT_TRUE(r.dump.is_null()) << c.name << ": nothing ran, so nothing was dumped";
    }
}

}  // namespace
