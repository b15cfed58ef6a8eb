#include "game/scenes/game_content.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "game/common/global_value.h"
#include "game/scenes/level_file.h"
#include "game/sling/game_controller.h"

namespace game {
namespace {

// The source tree's content folder (CTest says where the tree is).
std::filesystem::path shippedContent() {
    const char* source = std::getenv("VELMORA_SOURCE");
    return source ? std::filesystem::path(source) / "content" : contentFolder();
}

class GameContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalValue::resetForTests();
        engine::LogBook::setEcho(false);
        setContentFolder(shippedContent());
    }
    void TearDown() override {
        engine::LogBook::setEcho(true);
        setContentFolder(shippedContent());
    }
};

TEST_F(GameContentTest, ShippedLevelsPassAndAreNumberedFromOne) {
    std::string error;
    ASSERT_TRUE(validateAllLevels(error)) << error;
    const auto& levels = contentLevels();
    ASSERT_GE(levels.size(), 3u);
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_EQ(levels[i].number, static_cast<int>(i) + 1);
}

TEST_F(GameContentTest, SceneListMapsBuildIndexNPlusOneToLevelN) {
    engine::SceneList scenes;
    addScenes(scenes);
    const auto& levels = contentLevels();
    EXPECT_EQ(scenes.size(), static_cast<int>(levels.size()) + 2);
    ASSERT_NE(scenes.at(0), nullptr);
    ASSERT_NE(scenes.at(1), nullptr);
    for (const LevelDef& level : levels) {
        const engine::SceneEntry* entry = scenes.at(level.number + 1);
        ASSERT_NE(entry, nullptr) << level.number;
        EXPECT_EQ(entry->name, "Level" + std::to_string(level.number));
    }
}

TEST_F(GameContentTest, LevelSceneBuildsItsLevelAndTheListHasItsButtons) {
    engine::Engine e;
    e.addSubsystem(std::make_unique<engine::PrefsService>());
    e.addSubsystem(std::make_unique<engine::PhysicsWorld>());
    installContent(e);
    e.loadSceneNow(2);
    ASSERT_NE(currentLevel(), nullptr);
    EXPECT_EQ(currentLevel()->number, 1);
    auto* gc = e.scene().findObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->lifeTotal, currentLevel()->lifeTotal);

    e.loadSceneNow(1);
    EXPECT_EQ(currentLevel(), nullptr);
    e.runFrames(1);
    for (const LevelDef& level : contentLevels())
        EXPECT_NE(engine::ui::findShownButton(e.scene(), std::to_string(level.number)), nullptr) << level.number;
}

TEST_F(GameContentTest, ABadLevelFileIsReportedAndNoSceneListIsMade) {
    const auto dir = std::filesystem::temp_directory_path() / "velmora_bad_content";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    std::filesystem::copy_file(shippedContent() / "levels" / "level01.json", dir / "levels" / "level01.json");
    std::ofstream(dir / "levels" / "level02.json") << R"({"lifeTotal": 3, "BottleTotal": 1, "objects": [
        {"type": "bottle", "name": "B1", "position": [1, 1]},
        {"type": "crate", "position": [2, 1]}]})";
    setContentFolder(dir);
    std::string error;
    EXPECT_FALSE(validateAllLevels(error));
    EXPECT_EQ(error, (dir / "levels" / "level02.json").string() +
                         ": objects[1].type: unknown object type \"crate\" (types: bottle, shelf, breaker, stone, "
                         "rollingStone, balloon, hole, windmill, mover, enemy, tnt, map)");
    EXPECT_TRUE(contentLevels().empty());
    engine::SceneList scenes;
    EXPECT_THROW(addScenes(scenes), LevelFileError);
    EXPECT_EQ(scenes.size(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
