/*
 * Exercises the level controller inside a scene built by the rig: the dotted aiming line, the ball
 * and enemy counts, the single registered instance, explosions and the victory panel. A test
 * normally sets preferences or counts first, then calls start(), and then works on the controller
 * through gc. The aiming tests recompute the ballistic curve on their own and compare it with
 * where the dots stand. Tests that depend on time step the engine by a fixed number of frames, so
 * a delay can be checked to the frame.
 */
#include "game/sling/game_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/physics2d.h"
#include "game/sling/map.h"
#include "game/sling/ui_manager.h"
#include "tests/game/sling/allocation_counter.h"
#include "tests/game/sling/sling_rig.h"

namespace game::testing {
namespace {

// Adds nothing to the rig; TEST_F takes the suite name from the fixture class, so this gives the
// tests their own.
class GameControllerTest : public SlingRig {};

TEST_F(GameControllerTest, StartUpMakesHiddenDotsUnderTheParentAndSetsThePullRadius) {
    start();
    // The size is asserted, not just expected, because the loop below indexes 30 entries and would
    // read past a shorter vector.
    ASSERT_EQ(gc->trajectoryPoints.size(), 30u);
    engine::Transform* parent = gc->dotsParent;
    ASSERT_EQ(parent->childCount(), 30);
    for (int i = 0; i < 30; ++i) {
        engine::SpriteRenderer* dot = gc->trajectoryPoints[static_cast<size_t>(i)];
        ASSERT_NE(dot, nullptr) << i;
        EXPECT_FALSE(dot->enabled()) << i;
        EXPECT_EQ(&dot->gameObject(), parent->child(i)) << "dot " << i << " is child " << i;
    }
    struct Case {
        int child;
        float scale;
    };
    // An even taper from the template's 0.2 at the ball to 0.065 at the last dot.
    const Case cases[] = {{0, 0.2f}, {1, 0.2f - 0.135f / 29}, {5, 0.2f - 5 * 0.135f / 29},
                          {17, 0.2f - 17 * 0.135f / 29}, {29, 0.065f}};
    // Thirty dots have 29 gaps, so each step is (0.2 - 0.065) / 29, about 0.00466. Dot 5 comes to
    // about 0.1767 and dot 17 to about 0.1209.
    for (const Case& c : cases) {
        const Vec3 got = parent->child(c.child)->transform().localScale();
        EXPECT_NEAR(got.x, c.scale, 1e-6f) << "child " << c.child;
        EXPECT_NEAR(got.y, c.scale, 1e-6f) << "child " << c.child;
    }
    for (int i = 1; i < 30; ++i)
        EXPECT_LE(parent->child(i)->transform().localScale().x, parent->child(i - 1)->transform().localScale().x)
            << "dot " << i << " is drawn no larger than the one before it";
    EXPECT_FLOAT_EQ(gc->RadiusPull(), 1.5f) << "3.6 m touch area: 3.6 * 0.5 - 0.3";
    EXPECT_EQ(gc->EnemyAmount(), 0);
    EXPECT_FLOAT_EQ(gc->GetMaxPositionOfCamera(), 0);
    EXPECT_EQ(gc->uiManager.get(), nullptr);
}

TEST_F(GameControllerTest, PlayModeComesFromThePreferenceMode) {
    struct Case {
        int stored;  // -1: absent
        int mode;
    };
    // The absent case runs first, before this loop has written the key; it expects the same mode
    // as a stored 0.
    for (const Case& c : {Case{-1, 0}, Case{0, 0}, Case{2, 2}}) {
        if (c.stored >= 0) engine::Prefs::SetInt(keys::kMode, c.stored);
        start();
        EXPECT_EQ(gc->CurrentMode(), c.mode) << "MODE stored " << c.stored;
    }
}

// With no launch speed the velocity at time t is (0, -g t), so the drop is pure gravity and the
// direction is -90 degrees at every dot, including the first, which is already at t = 0.03.
TEST_F(GameControllerTest, StillBallDropsEveryDotStraightDownPointingDown) {
    start();
    const Vec3 p{-6, 1, 0};
    gc->SetTrajectoryPoints(p, {0, 0, 0});
    const float g = engine::Physics2D::gravity().length();
    // Pins the default gravity, which the next tests write as a plain 9.81.
    ASSERT_FLOAT_EQ(g, 9.81f);
    float t = 0.03f;
    for (int i = 0; i < 30; ++i, t += 0.1f) {
        engine::SpriteRenderer* dot = gc->trajectoryPoints[static_cast<size_t>(i)];
        Vec3 at = dot->transform().position();
        EXPECT_FLOAT_EQ(at.x, p.x) << i;
        EXPECT_NEAR(at.y, p.y - 0.5f * g * t * t, 1e-4f) << i;
        EXPECT_FLOAT_EQ(at.z, 2) << i;
        EXPECT_FLOAT_EQ(dot->transform().rotation(), -90.f) << i;
        EXPECT_TRUE(dot->enabled()) << i;
    }
}

TEST_F(GameControllerTest, ThirtyDotsReachTwoPointNineThreeSeconds) {
    start();
    const Vec3 p{-6, 1, 0}, v{8, 6, 0};
    gc->SetTrajectoryPoints(p, v);
    const float g = 9.81f;
    struct Case {
        int dot;
        float t;
    };
    // Dot i stands at t = 0.03 + 0.1 i. For dot 10 that is 1.03 s: x = -6 + 8 * 1.03 = 2.24, y = 1
    // + 6.18 - 5.20 = 1.98, and the vertical speed 6 - 10.10 = -4.10 turns it to about -27
    // degrees.
    for (const Case& c : {Case{0, 0.03f}, Case{1, 0.13f}, Case{10, 1.03f}, Case{29, 2.93f}}) {
        Vec3 at = gc->trajectoryPoints[static_cast<size_t>(c.dot)]->transform().position();
        EXPECT_NEAR(at.x, p.x + v.x * c.t, 1e-4f) << "dot " << c.dot;
        EXPECT_NEAR(at.y, p.y + v.y * c.t - 0.5f * g * c.t * c.t, 1e-4f) << "dot " << c.dot;
        // Along the flight direction at that time.
        EXPECT_NEAR(gc->trajectoryPoints[static_cast<size_t>(c.dot)]->transform().rotation(),
                    std::atan2(v.y - g * c.t, v.x) * 57.29578f, 1e-3f)
            << "dot " << c.dot;
    }
}

// The line ends at the ground: a dot that would stand below it is not shown, nor any
// after it. Without a ground (the default) every dot shows.
TEST_F(GameControllerTest, TheDotsEndAtTheGround) {
    start();
    gc->groundY = -0.9f;
    const Vec3 p{-6, 1, 0}, v{8, 6, 0};
    gc->SetTrajectoryPoints(p, v);
    // y(t) = 1 + 6t - 4.905t^2 falls below -0.9 between t = 1.43 (dot 14, y -0.45) and
    // t = 1.53 (dot 15, y -1.30).
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(gc->trajectoryPoints[static_cast<size_t>(i)]->enabled(), i < 15) << "dot " << i;
    // Aimed higher, more of the line is shown; all of it again without the ground.
    gc->SetTrajectoryPoints(p, {8, 9, 0});
    // Dot 15 is now at y = 1 + 13.77 - 11.48 = 3.29, above the ground. The previous call had
    // hidden it, so this also shows that a new layout turns dots back on.
    EXPECT_TRUE(gc->trajectoryPoints[15]->enabled());
    gc->groundY = -std::numeric_limits<float>::infinity();
    gc->SetTrajectoryPoints(p, v);
    for (int i = 0; i < 30; ++i) EXPECT_TRUE(gc->trajectoryPoints[static_cast<size_t>(i)]->enabled()) << i;
}

TEST_F(GameControllerTest, DotsFollowBothGravitySettings) {
    start();
    // The two gravities differ so that a mix-up shows. At t = 0.03 the 2D value gives a drop of
    // 0.0018 where the 3D one would give 0.009, and the 3D value gives a turn of about -31 degrees
    // where the 2D one would give about -7.
    engine::Physics2D::setGravity({0, -4});
    engine::Physics2D::setGravity3D({0, -20, 0});
    gc->SetTrajectoryPoints({0, 0, 0}, {1, 0, 0});
    Vec3 at = gc->trajectoryPoints[0]->transform().position();
    EXPECT_NEAR(at.y, -0.5f * 4 * 0.03f * 0.03f, 1e-6f) << "the drop uses 2D gravity";
    EXPECT_NEAR(gc->trajectoryPoints[0]->transform().rotation(), std::atan2(-20 * 0.03f, 1.f) * 57.29578f, 1e-4f)
        << "the turn uses 3D gravity";
}

TEST_F(GameControllerTest, LayingOutTheDotsAllocatesNothing) {
    start();
    gc->SetTrajectoryPoints({-6, 1, 0}, {5, 5, 0});  // first showing may warm caches
    // Counting starts here, after the warm-up call, and covers the hiding as well. The speed
    // changes from 5 to 14 over the loop, so each call has new positions to set.
    testing_alloc::AllocationCounter counter;
    for (int frame = 0; frame < 10; ++frame) gc->SetTrajectoryPoints({-6, 1, 0}, {5.f + frame, 5, 0});
    gc->HideDots();
    EXPECT_EQ(counter.count(), 0u);
}

TEST_F(GameControllerTest, HideDotsHidesEveryDot) {
    start();
    // Dots start out disabled, so they must be shown first or the check would pass even if
    // HideDots did nothing.
    gc->SetTrajectoryPoints({-6, 1, 0}, {5, 5, 0});
    gc->HideDots();
    for (engine::SpriteRenderer* dot : gc->trajectoryPoints) EXPECT_FALSE(dot->enabled());
}

TEST_F(GameControllerTest, UpdateLifeTotalEndsTheLevelOnlyOnTheLastBallWithBottlesStanding) {
    struct Case {
        std::string name;
        int lifeTotal, bottleTotal;
        int lifeAfter;
        bool gameOver;
    };
    // The level ends when the count lands on exactly 0 with bottles standing. A call at 0 goes on
    // to -1 without ending it, so the count is not clamped and the test is not "zero or less".
    const std::vector<Case> cases = {
        {"last ball, no bottles left", 1, 0, 0, false},
        {"last ball, three bottles left", 1, 3, 0, true},
        {"balls to spare", 2, 3, 1, false},
        {"called at 0 goes below", 0, 3, -1, false},
    };
    for (const Case& c : cases) {
        // Both counts are set before start(), since the controller's own copy is read after the
        // level is built.
        lifeTotal = c.lifeTotal;
        bottleTotal = c.bottleTotal;
        start();
        gc->UpdateLifeTotal();
        EXPECT_EQ(gc->lifeTotal, c.lifeAfter) << c.name;
        EXPECT_EQ(gc->GameOver, c.gameOver) << c.name;
    }
}

TEST_F(GameControllerTest, SecondInstanceLogsAndStaysUnregistered) {
    start();
    engine::GameObject* other = engine_.scene().createObject("another");
    auto* second = other->addComponent<GameController>();
    EXPECT_EQ(engine::LogBook::count("Trying to instantiate a second instance of singleton class GameController"),
              1);
    EXPECT_EQ(GameController::Instance(), gc);
    engine_.runFrames(1);
    EXPECT_EQ(second->EnemyAmount(), 0) << "fully working";

    // The registration outlives the scene; the next level's controller still registers.
    engine::LogBook::clear();
    // The log was cleared just before, so the message counted above does not add to the check
    // after this load.
    engine_.loadSceneNow(0);
    // Needed ahead of the comparison below, which would also hold if both sides were null.
    EXPECT_NE(GameController::Instance(), nullptr);
    EXPECT_EQ(GameController::Instance(), engine_.scene().findObjectOfType<GameController>());
    EXPECT_EQ(engine::LogBook::count("Trying to instantiate a second instance of singleton class GameController"),
              0);
}

// No map has supplied an enemy count here, so it begins at 0 and the first death takes it to -1.
// The victory routine starts on reaching 0 from above, as the last test shows, and is passed by.
TEST_F(GameControllerTest, KitEnemyDeathsCountBelowZeroAndNoVictoryStarts) {
    start();
    gc->UpdateEnemyAmount();
    EXPECT_EQ(gc->EnemyAmount(), -1);
    gc->UpdateEnemyAmount();
    EXPECT_EQ(gc->EnemyAmount(), -2);
    EXPECT_EQ(gc->runningRoutines(), 0);
}

TEST_F(GameControllerTest, ExplosionsAreCopiedAtThePlaceWithoutRotation) {
    start();
    // The template turns its object by 30 degrees while building it, so a final rotation of 0
    // proves that the copy's rotation is set afterwards. The effect template has no build function
    // and still yields an object.
    gc->explosionTemplate = {"Explosion", [](engine::GameObject& o) { o.transform().setRotation(30); }};
    gc->explosionEffectTemplate = {"ExplosionEffect", {}};
    gc->CreateExplosion({2, 3, 0});
    gc->CreateExplosionEffect({4, 5, 0});
    engine::GameObject* boom = engine_.scene().find("Explosion");
    engine::GameObject* effect = engine_.scene().find("ExplosionEffect");
    ASSERT_NE(boom, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(boom->transform().position(), (Vec3{2, 3, 0}));
    EXPECT_FLOAT_EQ(boom->transform().rotation(), 0);
    EXPECT_EQ(effect->transform().position(), (Vec3{4, 5, 0}));
}

// The kit's level settings and victory display: in this game nothing runs them, but
// they do what the kit says when called.
TEST_F(GameControllerTest, KitLevelSettingsCopyTheMapObject) {
    start();
    engine::GameObject* mapObject = engine_.scene().createObject("Map");
    mapObject->setTag("Map");
    auto* map = mapObject->addComponent<Map>();
    map->maxPositionOfCamera = 4;
    map->enemyAmount = 3;
    // The map's fields are filled in before this call because it copies them; the enemy count goes
    // both to the starting number and to the running one.
    gc->OnLevelFinishedLoading(engine_.scene(), 0);
    EXPECT_FLOAT_EQ(gc->GetMaxPositionOfCamera(), 4);
    EXPECT_EQ(gc->beginEnemy, 3);
    EXPECT_EQ(gc->EnemyAmount(), 3);
}

TEST_F(GameControllerTest, KitVictoryShowsThePanelOneSecondAfterTheLastEnemy) {
    engine::Prefs::SetInt(keys::kCurrentLvl, 1);
    engine::Prefs::SetInt(keys::kMaxLvl, 3);
    start();
    engine::GameObject* ui = engine_.scene().createObject("UIManager");
    auto* manager = ui->addComponent<UIManager>();
    manager->victoryMenu = engine_.scene().createObject("victoryMenu");
    manager->nextLevelBtn = engine_.scene().createObject("nextLevelBtn");
    // Panel and button are switched off first, so finding them active later can be put down to the
    // victory routine.
    manager->victoryMenu->setActive(false);
    manager->nextLevelBtn->setActive(false);
    manager->notifyTxt = engine_.scene().createObject("notify")->addComponent<engine::ui::Text>();
    // Start-up leaves this reference null, so the test has to connect it before the victory
    // display can reach the panel.
    gc->uiManager = manager;
    engine::GameObject* mapObject = engine_.scene().createObject("Map");
    mapObject->setTag("Map");
    mapObject->addComponent<Map>()->enemyAmount = 1;
    gc->OnLevelFinishedLoading(engine_.scene(), 0);

    // The one enemy dies, the count reaches 0 and the routine is already running when the call
    // returns, before another frame.
    gc->UpdateEnemyAmount();
    EXPECT_EQ(gc->runningRoutines(), 1);
    // At 60 frames a second the panel is still hidden after 59 frames and appears on the 60th,
    // which fixes the delay at one second exactly.
    engine_.runFrames(59);
    EXPECT_FALSE(manager->victoryMenu->activeSelf());
    engine_.runFrames(1);
    EXPECT_TRUE(manager->victoryMenu->activeSelf());
    EXPECT_TRUE(manager->nextLevelBtn->activeSelf());
    EXPECT_EQ(manager->nextLvl, 2);
    EXPECT_EQ(manager->notifyTxt->text(), "Score 200 x 2 Skull(s) left");
}

}  // namespace
}  // namespace game::testing
