// Rigidbody2D: impulses and forces, body types, rotation, and the sync between
// transforms and bodies in both directions.
#include <numbers>

#include "physics_scene.h"

using namespace physicstest;

namespace {
// The expected values below treat one frame as one physics step of this length, so 60 frames are
// one simulated second.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

TEST_F(PhysicsScene, ImpulseAfterKinematicToDynamicChangesVelocityAtOnceByImpulseOverMass) {
    // The launch of the ball: kinematic at rest, made dynamic, pushed by an impulse.
    struct Case {
        const char* name;
        float explicitMass;  // 0: from density
        float density;
        float gravityScale;
        // A ball of radius 0.5 has area pi * 0.25, about 0.785. Density multiplies that, while an
        // explicit mass replaces it.
        float expectedMass;
    };
    const Case cases[] = {
        {"density 1", 0, 1, 1, kPi * 0.25f},
        {"density 3", 0, 3, 1, 3 * kPi * 0.25f},
        {"explicit mass 2", 2, 1, 1, 2},
        {"half gravity", 0, 1, 0.5f, kPi * 0.25f},
    };
    for (const Case& c : cases) {
        GameObject* b = ball(c.name, {0, 5, 0});
        Rigidbody2D* body = rb(b);
        col(b)->setDensity(c.density);
        if (c.explicitMass > 0) body->setMass(c.explicitMass);
        body->setGravityScale(c.gravityScale);
        body->setKinematic(true);
        // Gravity must not touch a kinematic body during this frame. A nonzero velocity here would
        // be added to the impulse checked below.
        engine.runFrames(1);
        ASSERT_EQ(body->velocity(), Vec2(0, 0)) << c.name;
        // Box2D itself gives a non-dynamic body zero mass, so this value has to come from the
        // settings.
        EXPECT_FLOAT_EQ(body->mass(), c.expectedMass) << c.name << ": read while kinematic";

        body->setKinematic(false);
        const Vec2 impulse{3, 4};
        body->addForce(impulse, ForceMode::Impulse);
        float m = body->mass();
        EXPECT_FLOAT_EQ(m, c.expectedMass) << c.name;
        EXPECT_FLOAT_EQ(body->velocity().x, impulse.x / m) << c.name << ": right after the call";
        EXPECT_FLOAT_EQ(body->velocity().y, impulse.y / m) << c.name << ": right after the call";
        EXPECT_FLOAT_EQ(body->speed(), impulse.length() / m) << c.name;

        // The step may add gravity but must not apply the impulse a second time. With mass 2, y
        // goes from 4 / 2 = 2 to 2 - 9.81 / 60 = 1.8365, and x stays at 1.5.
        engine.runFrames(1);
        EXPECT_FLOAT_EQ(body->velocity().x, impulse.x / m) << c.name << ": after one step";
        EXPECT_FLOAT_EQ(body->velocity().y, impulse.y / m - 9.81f * c.gravityScale * kDt)
            << c.name << ": after one step";
        // The next case puts its ball at the same point, so this one has to be gone first or the
        // two would push each other apart.
        scene.destroy(b);
        engine.runFrames(1);
    }
}

TEST_F(PhysicsScene, ForceActsOverTheNextStepOnly) {
    GameObject* b = ball("ball", {0, 5, 0});
    Rigidbody2D* body = rb(b);
    body->setGravityScale(0);
    // With no mode given, the push is a continuous force: it waits for the step, unlike an
    // impulse, which changes the velocity inside the call.
    body->addForce({6, -3});
    EXPECT_EQ(body->velocity(), Vec2(0, 0));
    engine.runFrames(1);
    float m = body->mass();
    EXPECT_FLOAT_EQ(body->velocity().x, 6 / m * kDt);
    EXPECT_FLOAT_EQ(body->velocity().y, -3 / m * kDt);
    // No new force is added before this step. If the old one were kept, x would double to 12 / m *
    // kDt.
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(body->velocity().x, 6 / m * kDt);
}

TEST_F(PhysicsScene, ForceAndVelocityGivenBeforeTheBodyExistsAreKept) {
    // A creation hook may push a body that has not been made yet (a shard's throw).
    GameObject* o = place("shard", {0, 5, 0});
    // Deactivating the object before adding components keeps the body from being made, so the
    // calls below have only the component to store their values in.
    o->setActive(false);
    auto* body = o->addComponent<Rigidbody2D>();
    o->addComponent<BoxCollider2D>()->setSize({0.5f, 0.5f});
    body->setGravityScale(0);
    body->addForce({60, 0});
    body->setVelocity({0, 1});
    EXPECT_FALSE(body->hasBody());
    o->setActive(true);
    engine.runFrames(1);
    // The stored force acts for exactly one step after activation; with a mass of 0.25 that is 60
    // / 0.25 / 60 = 4. The stored velocity is kept beside it rather than replaced.
    EXPECT_FLOAT_EQ(body->velocity().x, 60 / body->mass() * kDt);
    EXPECT_FLOAT_EQ(body->velocity().y, 1);
}

TEST_F(PhysicsScene, RotationKeepsCountingPastFullTurns) {
    struct Case {
        float degreesPerSecond;
        int frames;
        // Degrees per second times frames / 60, never wrapped to one turn: -400 for 90 frames is
        // -400 * 1.5 = -600.
        float expected;
    };
    for (Case c : {Case{720, 60, 720}, Case{-400, 90, -600}, Case{30, 120, 60}}) {
        GameObject* o = box("spinner", {0, 5, 0}, {1, 0.2f});
        Rigidbody2D* body = rb(o);
        body->setGravityScale(0);
        // Drag would slow the spin at every step, and the expected angles assume a constant rate.
        body->setAngularDrag(0);
        body->setAngularVelocity(c.degreesPerSecond);
        engine.runFrames(c.frames);
        EXPECT_NEAR(body->rotation(), c.expected, 0.01f) << c.degreesPerSecond << " deg/s";
        EXPECT_FLOAT_EQ(o->transform().rotation(), body->rotation()) << c.degreesPerSecond << " deg/s";
        scene.destroy(o);
        engine.runFrames(1);
    }
}

TEST_F(PhysicsScene, LockSetRotationUnlockLeavesTheBodyUnturnedAndStill) {
    // The ball's reset: lock the rotation, set it to none, unlock.
    GameObject* b = ball("ball", {0, 5, 0});
    Rigidbody2D* body = rb(b);
    body->setGravityScale(0);
    body->setAngularVelocity(500);
    engine.runFrames(30);
    // Half a second at 500 degrees per second is at most 250, so the limit of 200 leaves room for
    // angular drag.
    ASSERT_GT(body->rotation(), 200.0f);

    // Locking also has to clear the spin, and unlocking must not bring it back. A surviving 500
    // degrees per second would turn the body by about 8.3 degrees in the next frame.
    body->setFreezeRotation(true);
    b->transform().setRotation(0);
    body->setFreezeRotation(false);
    EXPECT_EQ(body->angularVelocity(), 0.0f);
    engine.runFrames(1);
    EXPECT_EQ(body->rotation(), 0.0f);
    EXPECT_EQ(b->transform().rotation(), 0.0f);
    EXPECT_FLOAT_EQ(body->mass(), kPi * 0.25f);  // the lock left the mass alone
}

TEST_F(PhysicsScene, ObjectMovedByCodeTeleportsItsBodyAndKeepsItsVelocity) {
    GameObject* b = ball("ball", {0, 5, 0});
    Rigidbody2D* body = rb(b);
    engine.runFrames(10);
    Vec2 v = body->velocity();
    // The new pose must reach the body before the step, or the write-back would put the object
    // back on its old path. Velocity is updated before position: after ten frames it is -1.635,
    // the next step makes it -1.7985, and y ends at 8 - 1.7985 / 60, about 7.97.
    b->transform().setPosition({3, 8, 1.5f});
    engine.runFrames(1);
    EXPECT_FLOAT_EQ(body->velocity().y, v.y - 9.81f * kDt);
    EXPECT_FLOAT_EQ(body->position().x, 3);
    EXPECT_FLOAT_EQ(body->position().y, 8 + body->velocity().y * kDt);
    EXPECT_EQ(b->transform().position(), Vec3(body->position(), 1.5f));
}

TEST_F(PhysicsScene, KinematicBodyFollowsItsObjectExactly) {
    // The pulled ball: code places it every frame, the body is exactly there.
    GameObject* b = ball("ball", {0, 0, 0});
    rb(b)->setKinematic(true);
    for (int i = 1; i <= 5; ++i) {
        Vec3 at{-0.37f * i, 0.11f * i, 0};
        b->transform().setPosition(at);
        engine.runFrames(1);
        // The comparison is exact because the body takes over the object's position instead of
        // moving towards it.
        EXPECT_EQ(rb(b)->position(), at.xy()) << "frame " << i;
        EXPECT_EQ(b->transform().position(), at) << "frame " << i;
    }
}

TEST_F(PhysicsScene, BodiesWriteTheirPoseToTheirObjectAndKeepItsDepth) {
    struct Case {
        const char* name;
        bool underParent;
    };
    for (Case c : {Case{"root", false}, Case{"child", true}}) {
        // The turned and shifted parent makes local and world poses differ, so a write-back that
        // stored the body's world pose as a local one would fail. World (0, 0) is local (2, 10)
        // under this parent.
        GameObject* parent = place("parent", {10, -2, 1});
        parent->transform().setRotation(90);
        GameObject* o = c.underParent ? scene.createObject("mover", parent) : scene.createObject("mover");
        o->transform().setPosition({0, 0, 2});
        o->addComponent<Rigidbody2D>()->setKinematic(true);
        o->addComponent<CircleCollider2D>();
        rb(o)->setVelocity({1, 0.5f});
        rb(o)->setAngularVelocity(-45);
        float startRotation = o->transform().rotation();  // the parent's 90 for the child
        engine.runFrames(60);
        Vec3 p = o->transform().position();
        EXPECT_NEAR(p.x, 1, 1e-4f) << c.name;
        EXPECT_NEAR(p.y, 0.5f, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(p.z, 2) << c.name;
        EXPECT_NEAR(o->transform().rotation(), startRotation - 45, 1e-3f) << c.name;
        scene.destroy(parent);
        scene.destroy(o);
        engine.runFrames(1);
    }
}

TEST_F(PhysicsScene, BodyThatFallsAsleepLeavesItsObjectExactlyWhereItLies) {
    // Sleeping bodies are skipped by the write-back, but the step in which one falls
    // asleep still moved it. A drift below Box2D's sleep speed (0.01 units/s) goes on
    // for half a second and then stops mid-way, the last step included.
    GameObject* b = ball("drifter", {0, 5, 0});
    rb(b)->setGravityScale(0);
    rb(b)->setVelocity({0.005f, 0});
    // The count starts at frame 0, so 30 frames of 1/60 s make the half second. A body that never
    // sleeps returns 0 and fails the assertion too.
    uint64_t slept = runUntil([&] { return !rb(b)->isAwake(); });
    ASSERT_EQ(slept, 30u);  // b2_timeToSleep: 0.5 s
    EXPECT_GT(rb(b)->position().x, 0.0f);
    // Exact equality catches a write-back that tests for sleep after the step and so drops the
    // last movement.
    EXPECT_EQ(b->transform().position().xy(), rb(b)->position());
}

TEST_F(PhysicsScene, StaticPlatformMovedAwayWakesTheBallAsleepOnIt) {
    floor();
    GameObject* s = box("shelf", {0, 1, 0}, {4, 0.2f}, false);
    GameObject* b = ball("ball", {0, 2, 0});
    engine.runFrames(120);
    ASSERT_FALSE(rb(b)->isAwake());
    ASSERT_NEAR(b->transform().position().y, 1.6f, 0.02f);
    // A sleeping body is not simulated, so unless moving the shelf wakes the ball it would hang at
    // y = 1.6, which is the shelf's top at 1.1 plus the radius.
    s->transform().setPosition({10, 1, 0});
    engine.runFrames(120);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);

    // Moved back under the ball's path it holds again: the static body went with it.
    s->transform().setPosition({0, 1, 0});
    b->transform().setPosition({0, 2, 0});
    engine.runFrames(120);
    EXPECT_NEAR(b->transform().position().y, 1.6f, 0.02f);
}

TEST_F(PhysicsScene, BodyTypeSwitchesChangeWhatMovesIt) {
    floor();
    GameObject* b = ball("ball", {0, 3, 0});
    Rigidbody2D* body = rb(b);
    body->setBodyType(BodyType::Static);
    engine.runFrames(30);
    EXPECT_EQ(b->transform().position().y, 3.0f);
    body->setKinematic(true);
    body->setVelocity({0, -1});
    engine.runFrames(60);
    EXPECT_NEAR(b->transform().position().y, 2.0f, 1e-4f);
    // Leaving kinematic leads to Dynamic, not back to the Static type the body had before.
    body->setKinematic(false);
    EXPECT_EQ(body->bodyType(), BodyType::Dynamic);
    engine.runFrames(120);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsScene, GravitySettingsAreReadAndWrittenThroughPhysics2D) {
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    EXPECT_EQ(Physics2D::gravity3D(), Vec3(0, -9.81f, 0));
    Physics2D::setGravity({0, -5});
    Physics2D::setGravity3D({0, -20, 0});
    EXPECT_EQ(world.gravity(), Vec2(0, -5));
    EXPECT_EQ(Physics2D::gravity3D().length(), 20.0f);
    GameObject* b = ball("ball", {0, 5, 0});
    engine.runFrames(1);
    // The 2D setting gives -5 / 60, about -0.083; the 3D one would have given -20 / 60, about
    // -0.333.
    EXPECT_FLOAT_EQ(rb(b)->velocity().y, -5 * kDt);  // only the 2D one moves bodies
}

// This is a plain TEST without the fixture, so no PhysicsWorld is added to the engine and the
// components have only their own settings to work with.
TEST(PhysicsWithoutWorld, ComponentsWorkAsSettingsAndNothingCrashes) {
    LogBook::setEcho(false);
    Engine engine;
    GameObject* o = engine.scene().createObject("ball");
    auto* body = o->addComponent<Rigidbody2D>();
    auto* circle = o->addComponent<CircleCollider2D>();
    GameObject* other = engine.scene().createObject("wall");
    auto* wall = other->addComponent<BoxCollider2D>();

    EXPECT_FALSE(body->hasBody());
    EXPECT_FALSE(circle->hasFixtures());
    // The mass is worked out from the collider's default radius and density, without a body to
    // ask.
    EXPECT_FLOAT_EQ(body->mass(), kPi * 0.25f);
    body->addForce({1, 2}, ForceMode::Impulse);
    // Even without a body the impulse changes the stored velocity at once: 1 / 0.785 is about
    // 1.27.
    EXPECT_FLOAT_EQ(body->velocity().x, 1 / (kPi * 0.25f));
    body->setKinematic(true);
    circle->setTrigger(true);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(circle->isTrigger());
    // With no world to hold it, the new gravity is dropped and the getters keep answering with the
    // defaults.
    Physics2D::setGravity({0, -1});
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.81f));
    EXPECT_EQ(Physics2D::gravity3D(), Vec3(0, -9.81f, 0));
    // Ignored pairs are recorded without any fixtures, and the lookup works in either order.
    Physics2D::IgnoreCollision(circle, wall);
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(wall, circle));

    engine.runFrames(5);
    EXPECT_EQ(o->transform().position(), Vec3(0, 0, 0));
    engine.scene().destroy(other);
    engine.runFrames(1);
    // The surviving collider must drop its entry for the destroyed wall, or it would go on
    // counting a collider that no longer exists.
    EXPECT_EQ(circle->ignoredCount(), 0);
}
