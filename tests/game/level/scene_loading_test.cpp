/*
 * Checks how load progress becomes a percentage and how the loading coroutine drives a bar and a
 * label until the next scene takes over. A small engine holds two scenes, and the coroutine runs
 * on a component of the first, so stepping frames one at a time exposes each intermediate value. A
 * missing target scene and absent widgets are covered too.
 */
#include "game/level/scene_loading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {
namespace {

// Progress is scaled so that 0.9 reads as 100, for example 0.225 / 0.9 = 25 %, and results are
// held within 0 to 100.
TEST(LoadingPercent, FollowsProgressUpToTheHold) {
    struct Case {
        float progress;
        int expected;
    } cases[] = {{0, 0}, {0.225f, 25}, {0.45f, 50}, {0.675f, 75}, {0.9f, 100}, {1, 100}, {-0.5f, 0}};
    for (const Case& c : cases) EXPECT_EQ(loadingPercent(c.progress), c.expected) << c.progress;
}

// Empty on purpose: a coroutine needs a component in the scene to run on.
class Owner : public engine::Component {};

// Loads scene 1 from scene 0 and records what the bar and text show at the end of every
// frame.
class SceneLoadingTest : public ::testing::Test {
protected:
    // Build indices follow the order of the add calls: "from" is 0, "to" is 1. The pointers are
    // set while scene 0 is built and belong to it.
    void SetUp() override {
        engine::LogBook::setEcho(false);
        engine_.scenes().add("from", [this](engine::Scene& s) {
            owner = s.createObject("owner")->addComponent<Owner>();
            bar = s.createObject("bar")->addComponent<engine::ui::Image>();
            bar->setFillAmount(0);
            label = s.createObject("text")->addComponent<engine::ui::Text>("");
        });
        engine_.scenes().add("to", [](engine::Scene& s) { s.createObject("arrived"); });
        engine_.loadSceneNow(0);
        engine_.runFrames(1);
    }
    // The echo switch is shared by the whole process, so it is put back for later tests.
    void TearDown() override { engine::LogBook::setEcho(true); }

    engine::Engine engine_;
    Owner* owner = nullptr;
    engine::ui::Image* bar = nullptr;
    engine::ui::Text* label = nullptr;
};

TEST_F(SceneLoadingTest, BarAndPercentEachFrameThenTheNewSceneAtTheHold) {
    owner->StartCoroutine(LoadSceneWithBar(1, bar, label));
    struct Shown {
        float fill;
        std::string text;
    };
    // Row 0 is the state before the coroutine's first frame; after that progress grows by 0.225 a
    // frame.
    const std::vector<Shown> expected = {
        {0, ""}, {0, "0 %"}, {0.225f, "25 %"}, {0.45f, "50 %"}, {0.675f, "75 %"},
    };
    // The scene index is asserted first, so a switch that came too early ends the test before the
    // old scene's widgets are read.
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(engine_.activeSceneIndex(), 0) << "frame " << i;
        EXPECT_FLOAT_EQ(bar->fillAmount(), expected[i].fill) << "frame " << i;
        EXPECT_EQ(label->text(), expected[i].text) << "frame " << i;
        engine_.runFrames(1);
    }
    // The frame that sees 0.9 fills the bar, shows 100 % and lets the new scene in.
    EXPECT_EQ(engine_.activeSceneIndex(), 1);
    EXPECT_NE(engine_.scene().find("arrived"), nullptr);
    EXPECT_EQ(engine_.scene().routines().size(), 0) << "the routine ended with the old scene";
}

// Thirty frames are far more than the five a successful load takes here.
TEST_F(SceneLoadingTest, MissingTargetLeavesTheBarEmptyAndTheSceneAlone) {
    owner->StartCoroutine(LoadSceneWithBar(7, bar, label));
    engine_.runFrames(30);
    EXPECT_EQ(engine_.activeSceneIndex(), 0);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
    EXPECT_EQ(label->text(), "0 %");
    EXPECT_TRUE(engine::LogBook::contains("no scene with build index 7"));
}

TEST_F(SceneLoadingTest, WorksWithoutBarOrText) {
    owner->StartCoroutine(LoadSceneWithBar(1, nullptr, nullptr));
    engine_.runFrames(6);
    EXPECT_EQ(engine_.activeSceneIndex(), 1);
}

}  // namespace
}  // namespace game
