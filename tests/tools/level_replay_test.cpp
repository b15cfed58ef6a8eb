// Every level's stored solution (content/solutions/levelNN.txt, written by the level
// checker) replayed headless from a fresh start: it must still clear the level, show
// the clear panel and raise "levelReached". A change to the physics or to the play
// rules that makes a level unclearable, or clearable only by other shots, fails here;
// run tools/level_checker on the level to find and store new shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/scenes/game_content.h"
#include "game/scenes/level_file.h"
#include "game/scenes/level_ui.h"
#include "tools/level_session.h"

namespace {

namespace fs = std::filesystem;

// The level numbers of the content folder's level files, in order.
std::vector<int> levelNumbers() {
    std::vector<int> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(game::contentFolder() / "levels", ec))
        if (auto n = game::levelNumberFromFileName(entry.path().filename().string())) out.push_back(*n);
    std::sort(out.begin(), out.end());
    return out;
}

std::string solutionName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    return name;
}

// Plays one stored solution from a fresh start of its level; the failures name the file.
void replay(int level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const fs::path file = game::contentFolder() / "solutions" / solutionName(level);
    std::ifstream in(file);
    ASSERT_TRUE(in) << file << " is missing: run level_checker --levels " << level;
    std::ostringstream script;
    script << in.rdbuf();

    tools::LevelSession session(level);
    std::string error;
    ASSERT_TRUE(session.run(script.str(), error)) << file << ": " << error;
    EXPECT_EQ(session.phase(), tools::LevelPhase::Cleared)
        << file << " no longer clears level " << level << ": " << session.bottleTotal() << " bottles left, "
        << session.lifeTotal() << " balls left after " << session.framesRun() << " frames";
    EXPECT_EQ(session.bottleTotal(), 0);
    // The last level leaves the progress alone; every other clear unlocks the next.
    EXPECT_EQ(session.levelReached(), level == game::kLastLevel ? 0 : level + 1);
}

// One test per map page (levels 1-10, 11-20, ...): CTest runs the pages in parallel,
// and each process paints the art and reads the levels once for its ten replays.
std::vector<int> pages() {
    std::vector<int> out;
    for (int level : levelNumbers())
        if (out.empty() || out.back() != (level - 1) / 10 + 1) out.push_back((level - 1) / 10 + 1);
    return out;
}

class LevelReplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelReplay, StoredSolutionsClearTheLevelsOfThePage) {
    engine::LogBook::setEcho(false);
    std::string error;
    ASSERT_TRUE(tools::prepareContent(error)) << error;
    const int page = GetParam();
    for (int level : levelNumbers())
        if ((level - 1) / 10 + 1 == page) replay(level);
}

INSTANTIATE_TEST_SUITE_P(Content, LevelReplay, ::testing::ValuesIn(pages()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Page" + std::to_string(info.param);
                         });

}  // namespace
