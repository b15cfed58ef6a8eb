#include "game/scenes/game_content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "engine/audio/audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "game/audio/clips.h"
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

// A good level of the tests' own, next to which a bad one is put.
std::filesystem::path fixtureLevel() {
    const char* source = std::getenv("VELMORA_SOURCE");
    return std::filesystem::path(source ? source : ".") / "tests/game/scenes/fixtures/shot/levels/level01.json";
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
    ASSERT_NE(scenes.at(0), nullptr);
    EXPECT_EQ(scenes.at(0)->name, "Home");
    ASSERT_NE(scenes.at(1), nullptr);
    EXPECT_EQ(scenes.at(1)->name, "LevelMap");
    std::set<int> levelIndices;
    for (const LevelDef& level : levels) {
        const engine::SceneEntry* entry = scenes.at(level.number + 1);
        ASSERT_NE(entry, nullptr) << level.number;
        EXPECT_EQ(entry->name, "Level" + std::to_string(level.number));
        levelIndices.insert(level.number + 1);
    }
    // Every other index a level could have (2 .. 81) is empty: a level scene exists
    // exactly for each level file present.
    for (int index = 2; index <= 81; ++index)
        if (!levelIndices.count(index)) {
            EXPECT_EQ(scenes.at(index), nullptr) << "index " << index;
        }

    // The kit's scenes are found by name, past every level, so no build index of theirs
    // reads as a level number and no level's "next" leads into them.
    for (const char* kit : {"Main", "Menu"}) {
        std::optional<int> index = scenes.indexOf(kit);
        ASSERT_TRUE(index.has_value()) << kit;
        EXPECT_GT(*index, 81) << kit;
    }
    int present = 0;
    for (int index = 0; index < scenes.size(); ++index) present += scenes.at(index) != nullptr;
    EXPECT_EQ(present, static_cast<int>(levels.size()) + 4) << "home, map, the levels, Main and Menu; nothing else";
}

TEST_F(GameContentTest, LevelSceneBuildsItsLevelAndTheMapHasItsButtons) {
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
    // The map is paged: every level has its button "n", shown or on a later page.
    for (const LevelDef& level : contentLevels()) {
        engine::GameObject* button = e.scene().find(std::to_string(level.number));
        ASSERT_NE(button, nullptr) << level.number;
        EXPECT_NE(button->getComponent<engine::ui::Button>(), nullptr) << level.number;
    }
    EXPECT_NE(engine::ui::findShownButton(e.scene(), "1"), nullptr) << "the first page is shown";
}

// On the null device every clip is there with its length; its samples are made only
// when something asks for them, and are then the recipe's.
TEST_F(GameContentTest, SilentSoundsKnowTheirLengthsAndMakeTheirSamplesOnRequest) {
    engine::Engine e;
    auto& device = e.addSubsystem(std::make_unique<engine::AudioDevice>());
    device.open(/*silent=*/true);
    installAssets(e);
    for (std::string_view name : clipNames()) {
        engine::AudioClip* clip = device.library().get(std::string(name));
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->length(), clipSeconds(name)) << name;
    }
    engine::AudioClip* tap = device.library().get("tap");
    EXPECT_EQ(tap->pcm().samples, makeClip("tap").samples);
    EXPECT_EQ(tap->length(), tap->pcm().seconds());
}

TEST_F(GameContentTest, ABadLevelFileIsReportedAndNoSceneListIsMade) {
    const auto dir = std::filesystem::temp_directory_path() / ("velmora_bad_content_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "levels");
    std::filesystem::copy_file(fixtureLevel(), dir / "levels" / "level01.json");
    std::ofstream(dir / "levels" / "level02.json") << R"({"lifeTotal": 3, "BottleTotal": 1, "objects": [
        {"type": "bottle", "name": "B1", "position": [1, 1]},
        {"type": "crate", "position": [2, 1]}]})";
    setContentFolder(dir);
    std::string error;
    EXPECT_FALSE(validateAllLevels(error));
    std::string types;
    for (std::string_view t : levelObjectTypes()) types += (types.empty() ? "" : ", ") + std::string(t);
    EXPECT_EQ(error, (dir / "levels" / "level02.json").string() +
                         ": objects[1].type: unknown object type \"crate\" (types: " + types + ")");
    EXPECT_TRUE(contentLevels().empty());
    engine::SceneList scenes;
    EXPECT_THROW(addScenes(scenes), LevelFileError);
    EXPECT_EQ(scenes.size(), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
