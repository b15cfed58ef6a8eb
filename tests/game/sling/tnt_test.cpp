// The kit's TNT crate: set off by the ball's solid collider only.
#include <gtest/gtest.h>

#include "engine/physics/physics2d.h"
#include "game/sling/end_explosion_effect.h"
#include "game/sling/explosion.h"
#include "game/sling/tnt.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

// Puts a resting crate at x = 2 and the ball at x = -2 on the same height without gravity, so a
// ball given a velocity along x flies straight at the crate.
class TntTest : public ObjectsRig {
public:
    void SetUp() override {
        ObjectsRig::SetUp();
        // Gravity is set through a static call and so is not tied to this fixture's engine;
        // TearDown puts the usual value back for the tests that follow.
        engine::Physics2D::setGravity({0, 0});
        counters->explosionTemplate = explosionTemplate();
        counters->explosionEffectTemplate = explosionEffectTemplate();
        // Standing fast, so the explosions' place is known to the digit.
        GameObject* c = object("tnt", {2, 0, 0});
        box(*c, {0.7f, 0.7f});
        crate = c->addComponent<TNT>();
        ball = object("Skull", {-2, 0, 0}, "Skull");
        ballBody = body(*ball, engine::BodyType::Dynamic);
        ballCollider = ball->addComponent<engine::CircleCollider2D>();
        ballCollider->setRadius(0.29f);
        engine_.runFrames(1);
    }
    void TearDown() override {
        engine::Physics2D::setGravity({0, -9.81f});
        ObjectsRig::TearDown();
    }
    TNT* crate = nullptr;
    GameObject* ball = nullptr;
    engine::Rigidbody2D* ballBody = nullptr;
    engine::CircleCollider2D* ballCollider = nullptr;
};

TEST_F(TntTest, TheBallPassingThroughAsATriggerDoesNotSetItOff) {
    // The handle turns false once the crate is destroyed, so the test can ask about it without
    // touching the raw crate pointer.
    const engine::Handle<TNT> kept(crate);
    ballCollider->setTrigger(true);
    ballBody->setVelocity({8, 0});
    // 60 frames at 8 m/s carry the ball 8 m, from -2 to about 6, well past the crate's far side at
    // 2.35.
    engine_.runFrames(60);  // through the crate and out the far side
    EXPECT_GT(ball->transform().position().x, 4.f);
    EXPECT_TRUE(kept);
    EXPECT_EQ(scene().find("Explosion"), nullptr);
    EXPECT_EQ(plays("explosion"), 0);
}

TEST_F(TntTest, TheSolidBallSetsItOffOnceWithBothExplosionsAtTheCrate) {
    const engine::Handle<TNT> kept(crate);
    ballBody->setVelocity({8, 0});
    int frames = 0;
    // The ball's edge meets the crate when its centre is at 1.65 - 0.29 = 1.36, about 25 frames
    // in; the limit of 60 only ends a run in which nothing goes off.
    while (kept && frames < 60) {
        engine_.runFrames(1);
        ++frames;
    }
    ASSERT_FALSE(kept);
    EXPECT_EQ(plays("explosion"), 1);
    GameObject* blast = scene().find("Explosion");
    GameObject* puff = scene().find("ExplosionEffect");
    ASSERT_NE(blast, nullptr);
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(blast->transform().position(), (Vec3{2, 0, 0}));
    EXPECT_EQ(blast->transform().position(), puff->transform().position());
    EXPECT_EQ(blast->transform().rotation(), 0);

    // The effect goes 0.1 s after its first frame (the frame after it was made).
    const engine::Handle<GameObject> effect(puff);
    // 0.1 s is 6 frames, counted from the effect's own first frame, so it still exists after 6 and
    // is gone after the 7th.
    engine_.runFrames(6);
    EXPECT_TRUE(effect);
    engine_.runFrames(1);
    EXPECT_FALSE(effect);
}

TEST_F(TntTest, AnythingButTheBallDoesNothing) {
    for (const char* tag : {"Bottle", "Breake", "Untagged", "RollerStone"}) {
        GameObject* o = object("thing", {}, tag);
        // The contact is handed to the crate directly, so the tag alone decides and no flight or
        // collider plays a part.
        crate->onContactBegin(touching(o));
        EXPECT_FALSE(crate->gameObject().isBeingDestroyed()) << tag;
        scene().destroy(o);
    }
    EXPECT_EQ(plays("explosion"), 0);
}

}  // namespace
}  // namespace game::testing
