// The app going to the background during play pauses the level as the pause button
// does, and nothing of the touch that was under way, or of the tap that resumes, fires
// the ball.
#include <gtest/gtest.h>

#include "level_rig.h"

namespace game::testing {
namespace {

class GameManagerBackground : public LevelRig {
protected:
    void SetUp() override {
        LevelRig::SetUp();
        startLevel({.lifeTotal = 3, .bottleTotal = 2, .ball = true});
        play();
        run(1);
    }
    // A resume button on the pause panel, right over the ball in its sling.
    void resumeButtonOverTheBall() {
        engine::GameObject* pause = object("LevelPausepop");
        const Vec2 at = px(kRest);
        engine::ui::Button* b = engine::ui::addButton(*pause, "Onreume", "", engine::ui::Layout::at({0, 0}, at, {160, 160}, {0.5f, 0.5f}));
        b->addListener([this] { gm->Onreume(); });
    }
    void tap(Vec2 at) {
        input->touchDown(at);
        run(1);
        input->touchUp(at);
        run(1);
    }
    void expectBallAtRest(const char* when) {
        EXPECT_FALSE(skull->isPressed) << when;
        EXPECT_FALSE(skull->isBallThrown) << when;
        EXPECT_EQ(skull->transform().position(), kRest) << when;
        EXPECT_EQ(gc->lifeTotal, 3) << when;
    }
};

TEST_F(GameManagerBackground, LeavingWhileAimingPausesAndDropsTheAim) {
    resumeButtonOverTheBall();
    input->touchDown(px(kRest));
    run(1);
    input->touchMove(px(kRest + Vec3{-1, -0.5f, 0}));
    run(2);
    ASSERT_TRUE(skull->isPressed);
    ASSERT_NE(skull->transform().position(), kRest);

    platform->simulateGoingToBackground();
    EXPECT_TRUE(shown("LevelPausepop"));
    EXPECT_EQ(engine::GameTime().timeScale, 0);
    EXPECT_TRUE(GameManager::iscanshoot);
    EXPECT_EQ(text("LevelPausetxt"), "LEVEL3");
    input->cancelTouches();
    run(30);
    expectBallAtRest("in the background");
    EXPECT_EQ(plays("tap"), 1) << "only the play button tapped; leaving is no tap";

    platform->simulateComingBack();
    run(5);
    EXPECT_TRUE(shown("LevelPausepop")) << "the level waits for the player";

    // The tap over the ball is the resume button's; it resumes and fires nothing.
    tap(px(kRest));
    EXPECT_FALSE(shown("LevelPausepop"));
    EXPECT_EQ(engine::GameTime().timeScale, 1);
    run(120);
    expectBallAtRest("after the resuming tap");

    // The next touch is a shot as any other.
    input->touchDown(px(kRest));
    run(1);
    input->touchMove(px(kRest + Vec3{-1, -0.5f, 0}));
    run(1);
    input->touchUp(px(kRest + Vec3{-1, -0.5f, 0}));
    run(1);
    EXPECT_TRUE(skull->isBallThrown);
}

TEST_F(GameManagerBackground, OnlyALevelInPlayPauses) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    } cases[] = {
        {"info panel up", [this] { object("Levelinfopop")->setActive(true); }},
        {"last bottle gone", [] { GameManager::isLevelComplate = true; }},
        {"level over", [this] { gc->GameOver = true; }},
        {"continue offer up", [this] { object("LevelContinue")->setActive(true); }},
        {"cleared", [this] { object("LevelComplete")->setActive(true); }},
    };
    for (const Case& c : cases) {
        startLevel({.ball = true});
        play();
        c.arrange();
        platform->simulateGoingToBackground();
        EXPECT_FALSE(shown("LevelPausepop")) << c.name;
        EXPECT_EQ(engine::GameTime().timeScale, 1) << c.name;
        platform->simulateComingBack();
    }
}

TEST_F(GameManagerBackground, APausedLevelStaysAsItIs) {
    gm->OnLevelPause();
    const int taps = plays("tap");
    platform->simulateGoingToBackground();
    platform->simulateComingBack();
    EXPECT_TRUE(shown("LevelPausepop"));
    EXPECT_EQ(engine::GameTime().timeScale, 0);
    EXPECT_EQ(plays("tap"), taps);
}

TEST_F(GameManagerBackground, TheHookGoesWithTheLevel) {
    engine_.loadSceneNow(0);
    run(1);
    platform->simulateGoingToBackground();  // must not reach the level that is gone
    EXPECT_EQ(engine::GameTime().timeScale, 1);
}

}  // namespace
}  // namespace game::testing
