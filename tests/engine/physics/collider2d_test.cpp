// Colliders: outlines and their errors, mass from shape and scale, orientation, and
// fixtures that come and go with enable, activation, destroy and rigidbodies.
#include <box2d/box2d.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "physics_scene.h"

using namespace physicstest;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Walks Box2D's linked list of fixtures. One collider can own several of them, so this is not a
// count of colliders.
int fixturesOn(const Rigidbody2D* body) {
    int n = 0;
    for (const b2Fixture* f = body->body()->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

// The points run counter-clockwise from (radius, 0). The product starts with a float, so dividing
// by n does not round down to whole numbers: with n = 12 the points are 30 degrees apart.
std::vector<Vec2> regular(int n, float radius) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) p.push_back({radius * std::cos(2 * kPi * i / n), radius * std::sin(2 * kPi * i / n)});
    return p;
}

}  // namespace

TEST(PolygonOutline, ConvexOutlinesPassAndOthersSayWhatIsWrong) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        std::string expected;  // "" when the outline is accepted, else part of the error
    };
    // Each refused outline breaks a different rule. The bow tie's two halves have opposite signs,
    // so its signed area adds up to 0. The star turns the same way at every point, so a check for
    // concave corners alone would accept it; only its crossing edges give it away. Point numbers
    // in the messages count from 0.
    const Case cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, ""},
        {"clockwise triangle", {{0, 0}, {0, 1}, {1, 0}}, ""},
        {"hexagon", regular(6, 1), ""},
        {"twelve points", regular(12, 1), ""},
        {"square with a point on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, ""},
        {"two points", {{0, 0}, {1, 0}}, "at least 3 points, got 2"},
        {"not a number", {{0, 0}, {nan, 0}, {0, 1}}, "point 1 is not a finite number"},
        {"repeated point", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, "point 1 and point 2 are closer than"},
        {"arrow notch", {{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, "concave at point 3"},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, "encloses no area"},
        {"all on a line", {{0, 0}, {1, 0}, {2, 0}}, "encloses no area"},
        {"five-point star",
         {{0, 1}, {0.588f, -0.809f}, {-0.951f, 0.309f}, {0.951f, 0.309f}, {-0.588f, -0.809f}},
         "crosses itself"},
    };
    for (const Case& c : cases) {
        std::string got = PolygonCollider2D::checkOutline(c.points);
        // An accepted outline must give exactly an empty string; for a refused one it is enough
        // that the message contains the expected part.
        if (c.expected.empty())
            EXPECT_EQ(got, "") << c.name;
        else
            EXPECT_NE(got.find(c.expected), std::string::npos) << c.name << ": expected \"" << c.expected
                                                               << "\", got \"" << got << "\"";
    }
}

TEST_F(PhysicsScene, RefusedOutlineIsLoggedWithTheObjectAndBuildsNothing) {
    GameObject* o = place("ramp", {0, 3, 0});
    auto* body = o->addComponent<Rigidbody2D>();
    auto* poly = o->addComponent<PolygonCollider2D>();
    // Point 3, at (1, 1), is the notch: the outline turns left at the other corners and right
    // there.
    poly->setPoints({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});

    EXPECT_FALSE(poly->hasFixtures());
    EXPECT_EQ(fixturesOn(body), 0);
    EXPECT_EQ(poly->shapeError(), "PolygonCollider2D on 'ramp': the outline is concave at point 3; split it into "
                                  "convex colliders");
    // The error is kept on the collider and also written to the log, with the same text in both
    // places.
    EXPECT_TRUE(LogBook::contains(poly->shapeError()));
    engine.runFrames(2);  // a body without fixtures still falls, and nothing breaks

    // The same component recovers when given a good outline, with no frame run in between. The
    // triangle has base 2 and height 1, so its area is 1, which at the default density makes a
    // mass of 1.
    poly->setPoints({{0, 0}, {2, 0}, {1, 1}});
    EXPECT_TRUE(poly->hasFixtures());
    EXPECT_EQ(poly->shapeError(), "");
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
}

TEST_F(PhysicsScene, OutlineOfManyPointsIsSplitIntoAFanThatKeepsItsArea) {
    GameObject* o = place("wheel", {0, 3, 0});
    auto* body = o->addComponent<Rigidbody2D>();
    auto* poly = o->addComponent<PolygonCollider2D>();
    // Box2D allows at most 8 points in a polygon, so 12 points need more than one fixture. The
    // first piece takes 8 of them, and the second reuses points 0 and 7 so that no gap is left
    // between the pieces.
    poly->setPoints(regular(12, 1));
    // Density is set after the outline was built; the mass below must follow it without adding
    // further fixtures.
    poly->setDensity(2);
    EXPECT_EQ(fixturesOn(body), 2);  // points 0..7 and 0, 7..11
    EXPECT_NEAR(body->mass(), 2 * 3.0f, 1e-4f);  // a regular 12-gon of radius 1 has area 3
}

TEST_F(PhysicsScene, ShapesThatCannotBeBuiltSayWhyAndStayOutOfTheWorld) {
    struct Case {
        const char* name;
        std::function<Collider2D*(GameObject*)> make;
        std::string expected;
    };
    const Case cases[] = {
        {"flat box", [](GameObject* o) { auto* c = o->addComponent<BoxCollider2D>(); c->setSize({1, 0}); return c; },
         "size must be positive in both directions, got (1, 0)"},
        {"nan box",
         [](GameObject* o) {
             auto* c = o->addComponent<BoxCollider2D>();
             c->setSize({std::numeric_limits<float>::quiet_NaN(), 1});
             return c;
         },
         "size must be positive"},
        {"no radius", [](GameObject* o) { auto* c = o->addComponent<CircleCollider2D>(); c->setRadius(0); return c; },
         "radius must be a positive number, got 0"},
        {"box scaled flat",
         [](GameObject* o) {
             // The scale is set before the collider is added because the shape is built with the
             // scale it finds at that moment. The box's own size is valid here; only the scaled
             // one is flat.
             o->transform().setLocalScale({1, 0, 1});
             return o->addComponent<BoxCollider2D>();
         },
         "an edge is shorter than 0.005 after scale (scale 1, 0)"},
    };
    for (const Case& c : cases) {
        GameObject* o = place(c.name, {0, 0, 0});
        Collider2D* collider = c.make(o);
        EXPECT_FALSE(collider->hasFixtures()) << c.name;
        // Both searches give the same position when the first mention of the name is directly
        // followed by a quote, which is how the message encloses the object's name.
        EXPECT_EQ(collider->shapeError().find(std::string(c.name) + "'"), collider->shapeError().find(c.name))
            << c.name;
        EXPECT_NE(collider->shapeError().find(c.expected), std::string::npos)
            << c.name << ": got \"" << collider->shapeError() << "\"";
    }
    // Steps the world with the refused colliders still on their objects, to show that they do not
    // upset it.
    engine.runFrames(2);
}

TEST_F(PhysicsScene, MassComesFromDensityAreaAndScale) {
    struct Case {
        const char* name;
        Vec3 scale;
        std::function<void(GameObject*)> build;
        float expected;
    };
    // Expected mass is density times the area after scaling. A circle cannot become an ellipse, so
    // under a 2 x 1 scale the radius 0.5 takes the factor 2 and the area is pi. The box and circle
    // together are the sum of both areas; the offset moves the circle without changing its mass.
    const Case cases[] = {
        {"circle r 0.5", {1, 1, 1}, [](GameObject* o) { o->addComponent<CircleCollider2D>(); }, kPi * 0.25f},
        {"box 2x1 density 2", {1, 1, 1},
         [](GameObject* o) {
             auto* c = o->addComponent<BoxCollider2D>();
             c->setSize({2, 1});
             c->setDensity(2);
         },
         4},
        {"unit box scaled 2x3", {2, 3, 1}, [](GameObject* o) { o->addComponent<BoxCollider2D>(); }, 6},
        {"circle scaled 2x1 takes the larger", {2, 1, 1}, [](GameObject* o) { o->addComponent<CircleCollider2D>(); },
         kPi},
        {"box and circle together", {1, 1, 1},
         [](GameObject* o) {
             o->addComponent<BoxCollider2D>();
             o->addComponent<CircleCollider2D>()->setOffset({2, 0});
         },
         1 + kPi * 0.25f},
    };
    for (const Case& c : cases) {
        GameObject* o = place(c.name, {0, 5, 0});
        o->transform().setLocalScale(c.scale);
        // The body is added before any collider, so its mass has to be updated as each one
        // arrives.
        auto* body = o->addComponent<Rigidbody2D>();
        c.build(o);
        EXPECT_NEAR(body->mass(), c.expected, 1e-5f) << c.name;
        // Box2D itself gives a body that is not dynamic a mass of zero, yet mass() must go on
        // reporting the figure worked out from the shapes.
        body->setKinematic(true);
        EXPECT_NEAR(body->mass(), c.expected, 1e-5f) << c.name << ", kinematic";
        // A mass set by hand overrides density, and it must survive the switch back to dynamic
        // even though it was set while kinematic.
        body->setMass(7);
        EXPECT_FLOAT_EQ(body->mass(), 7) << c.name << ", explicit";
        body->setKinematic(false);
        EXPECT_FLOAT_EQ(body->mass(), 7) << c.name << ", explicit after the switch";
        // Drops the mass of 7 and returns to the sum over the shapes, which has not changed in the
        // meantime.
        body->useAutoMass();
        EXPECT_NEAR(body->mass(), c.expected, 1e-5f) << c.name << ", back to density";
        scene.destroy(o);
    }
    engine.runFrames(1);
}

TEST_F(PhysicsScene, BoxTurnsWithItsObject) {
    // A 4 x 0.2 shelf stood on end is a post: a ball beside it falls past, one above
    // it lands on its top.
    floor();
    place("post", {0, 1, 0}, 90)->addComponent<BoxCollider2D>()->setSize({4, 0.2f});
    // At x = 1.5 the ball is beyond the thin post but would be above a shelf that had not turned,
    // which reaches from -2 to 2. It would then rest at 1.6 and not at 0.5.
    GameObject* beside = ball("beside", {1.5f, 2, 0});
    GameObject* above = ball("above", {0, 4, 0});
    engine.runFrames(150);
    EXPECT_NEAR(beside->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(above->transform().position().y, 3.5f, 0.02f);  // post top at 1 + 2
}

TEST_F(PhysicsScene, ColliderOnAChildSitsWhereTheChildIsOnTheParentsBody) {
    // A turned parent carries a child box offset along its own x: in the world the box
    // stands above the parent.
    floor();
    GameObject* parent = place("arm", {0, 1, 0}, 90);
    // Static keeps the arm in place, so the pad's position depends only on the parent's pose and
    // the child's offset.
    parent->addComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
    GameObject* child = scene.createObject("pad", parent);
    // Turned by 90 degrees, the local offset (2, 0) points up, which puts the child at (0, 3) in
    // the world. The box's 0.2 x 2 size turns with it and becomes 2 wide and 0.2 high.
    child->transform().setLocalPosition({2, 0, 0});
    child->addComponent<BoxCollider2D>()->setSize({0.2f, 2});  // 2 wide across the arm
    // Off centre at x = 0.5, the ball is still well over the turned pad, which reaches from -1 to
    // 1. A pad that had not turned would reach only from -0.1 to 0.1 and could not hold it there.
    GameObject* b = ball("ball", {0.5f, 5, 0});
    engine.runFrames(150);
    EXPECT_NEAR(b->transform().position().y, 3.6f, 0.02f);  // pad top at 3 + 0.1
}

TEST_F(PhysicsScene, FixturesFollowActivationAndDestroysAtRunTime) {
    floor();
    GameObject* s = box("shelf", {0, 1, 0}, {4, 0.2f}, false);
    GameObject* b = ball("ball", {0, 3, 0});
    // The floor, the shelf and the ball have one body each.
    EXPECT_EQ(world.bodyCount(), 3);
    // Deactivation takes the shelf's fixtures and body away at once: the checks below run before
    // the next frame.
    s->setActive(false);
    EXPECT_FALSE(col(s)->hasFixtures());
    EXPECT_EQ(world.bodyCount(), 2);
    engine.runFrames(120);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);  // fell through where it was

    s->setActive(true);
    EXPECT_TRUE(col(s)->hasFixtures());
    // Moves the ball back above the shelf. Its top is at 1.1, so the ball now comes to rest at
    // 1.6.
    b->transform().setPosition({0, 3, 0});
    engine.runFrames(120);
    EXPECT_NEAR(b->transform().position().y, 1.6f, 0.02f);

    scene.destroy(col(s));
    // Removal through destroy is checked after a frame has run, whereas activation was checked at
    // once.
    engine.runFrames(1);
    EXPECT_EQ(world.bodyCount(), 2);
    // The ball has lain still long enough for Box2D to put it to sleep, so losing its support must
    // also wake it, or it would hang in the air at 1.6.
    engine.runFrames(120);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsScene, CollidersMoveBetweenStaticAndRigidBodiesAsRigidbodiesComeAndGo) {
    floor();
    GameObject* o = place("crate", {0, 3, 0});
    auto* collider = o->addComponent<BoxCollider2D>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);  // static on a body of its own
    engine.runFrames(10);
    // Compared exactly, since a static collider must not move at all, not even by a rounding
    // error.
    EXPECT_EQ(o->transform().position().y, 3.0f);

    auto* body = o->addComponent<Rigidbody2D>();
    // The collider that was there first joins the new body at once, without being added again.
    EXPECT_EQ(collider->attachedRigidbody(), body);
    EXPECT_EQ(world.bodyCount(), 2);  // the static body gave way to the rigidbody's
    EXPECT_FLOAT_EQ(body->mass(), 1);
    engine.runFrames(120);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f);

    // A collider added later joins the same body, and its area of pi / 4 is added to the box's 1.
    o->addComponent<CircleCollider2D>()->setOffset({0, 1});
    EXPECT_FLOAT_EQ(body->mass(), 1 + kPi * 0.25f);

    scene.destroy(body);
    // The colliders outlive the rigidbody. Once it is gone, each gets a static body of its own,
    // which makes three with the floor.
    engine.runFrames(1);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    EXPECT_TRUE(collider->hasFixtures());
    EXPECT_EQ(world.bodyCount(), 3);  // floor and the crate's two static colliders
    o->transform().setPosition({0, 4, 0});
    engine.runFrames(30);
    EXPECT_EQ(o->transform().position().y, 4.0f);  // static now: stays where code put it
}

TEST_F(PhysicsScene, RefreshRebuildsAfterAScaleChange) {
    GameObject* b = ball("ball", {0, 5, 0});
    b->transform().setLocalScale({2, 2, 1});
    // Changing the scale does not rebuild the shape by itself, so the mass still belongs to radius
    // 0.5.
    EXPECT_FLOAT_EQ(rb(b)->mass(), kPi * 0.25f);  // built before the scale
    // The rebuild reads the current scale: the radius becomes 0.5 x 2 = 1, and the area grows
    // fourfold from pi / 4 to pi.
    col(b)->refresh();
    EXPECT_FLOAT_EQ(rb(b)->mass(), kPi);
}

TEST_F(PhysicsScene, SceneSwitchTakesTheOldScenesBodiesAndPendingEventsAlong) {
    // Objects touching when their scene goes: their contact ends are recorded while
    // they are destroyed and must be dropped, not delivered to freed objects.
    engine.scenes().add("pile", [this](Scene&) {
        logOn(floor());
        // The centres are 1.1 apart and the balls are 1 wide, so they touch the floor but not each
        // other. That gives five begins on the floor's side.
        for (int i = 0; i < 5; ++i) logOn(ball("ball" + std::to_string(i), {i * 1.1f - 2, 0.5f, 0}));
    });
    engine.scenes().add("empty", [this](Scene&) { ball("lone", {0, 5, 0}); });
    engine.loadSceneNow(0);
    engine.runFrames(30);
    EXPECT_EQ(journal.starting("floor:begin:").size(), 5u);
    // Taken after all contacts have begun, so any line added later would have to come from the
    // objects being destroyed.
    size_t before = journal.lines.size();

    // Asks for the switch, which takes place by the end of the next frame; loadSceneNow above
    // needed no frame for it.
    engine.loadScene(1);
    engine.runFrames(1);
    // The physics world is the same one as before the switch, so a count of 1 means that the floor
    // and the five balls have left it and only the lone ball remains.
    EXPECT_EQ(world.bodyCount(), 1);
    engine.runFrames(30);
    // The lone ball has no logger and nothing to land on, so the new scene cannot add lines of its
    // own.
    EXPECT_EQ(journal.lines.size(), before) << ::testing::PrintToString(journal.lines);
    EXPECT_EQ(world.pendingEvents(), 0);
}
