// Holes: where the ball comes out and how fast, by the first set flag.
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"
#include "game/objects/in_hole.h"
#include "game/sling/ball_trail.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

// Velocities as set, without a physics step in between.
class HoleTest : public ObjectsRig {
public:
    // The rig's SetUp asks this before it adds the PhysicsWorld. With none there, neither gravity
    // nor a collision callback touches the ball, so the tests call onTriggerEnter themselves and
    // can compare velocities exactly.
    bool withPhysics() const override { return false; }
    void SetUp() override {
        ObjectsRig::SetUp();
        // The exit's z of 3 and the ball's own 1.5 both differ from the 0 expected after a
        // passage, so a z copied from the exit or kept from the ball would fail.
        GameObject* exit = object("h2", {5, 6, 3});
        hole = object("h1", {-2, 4, 0}, "InHole")->addComponent<InHole>();
        hole->outHole = exit;
        ball = object("Skull", {-2.1f, 4.2f, 1.5f}, "Skull");
        ballBody = body(*ball, engine::BodyType::Dynamic);
    }
    // Writes all four flags each time, so none is left over from the case before. The parameters
    // stand in the order in which the flags win.
    void setFlags(bool left, bool right, bool down, bool up) {
        hole->isleft = left;
        hole->isright = right;
        hole->isDown = down;
        hole->isup = up;
    }
    InHole* hole = nullptr;
    GameObject* ball = nullptr;
    engine::Rigidbody2D* ballBody = nullptr;
};

// Only the x of the entry velocity counts, with its sign: {4, -3} leaves at 4, not at its length
// 5. Entering at x -2.5 with "up" therefore leaves downwards at -2.5, and a ball falling straight
// down has x 0 and comes out at rest.
TEST_F(HoleTest, FlagsChooseTheWayOutAndTheFirstSetFlagWins) {
    struct Case {
        const char* name;
        bool left, right, down, up;
        Vec2 entry;
        bool passed;
        Vec2 exit;
    };
    const std::vector<Case> cases = {
        {"up", false, false, false, true, {4, -3}, true, {0, 4}},
        {"down", false, false, true, false, {4, -3}, true, {0, -4}},
        {"left", true, false, false, false, {4, -3}, true, {-4, 0}},
        {"right", false, true, false, false, {4, -3}, true, {4, 0}},
        {"left beats right", true, true, false, false, {4, -3}, true, {-4, 0}},
        {"right beats down", false, true, true, false, {4, -3}, true, {4, 0}},
        {"down beats up", false, false, true, true, {4, -3}, true, {0, -4}},
        {"all four", true, true, true, true, {4, -3}, true, {-4, 0}},
        {"entering leftwards, up", false, false, false, true, {-2.5f, 1}, true, {0, -2.5f}},
        {"straight down, any flag", false, true, false, false, {0, -6}, true, {0, 0}},
        {"no flag", false, false, false, false, {4, -3}, false, {4, -3}},
    };
    for (const Case& c : cases) {
        // A passage leaves the ball at the exit, so each case puts it back, a little off the
        // hole's centre; a ball that did not pass must keep exactly this place and its z.
        ball->transform().setPosition({-2.1f, 4.2f, 1.5f});
        ballBody->setVelocity(c.entry);
        setFlags(c.left, c.right, c.down, c.up);
        hole->onTriggerEnter(touching(ball));
        // The entry velocity is recorded even when no flag is set and the ball stays where it is.
        EXPECT_EQ(hole->VelosityValue, c.entry) << c.name;
        const Vec3 expected = c.passed ? Vec3{5, 6, 0} : Vec3{-2.1f, 4.2f, 1.5f};
        EXPECT_EQ(ball->transform().position(), expected) << c.name;
        EXPECT_EQ(ballBody->velocity(), c.exit) << c.name;
    }
}

TEST_F(HoleTest, OnlyTheBallIsSwallowed) {
    // With a flag set the hole would pass a ball on, so what holds the bottle back is that it is
    // not the ball.
    setFlags(false, false, false, true);
    GameObject* bottleObject = object("B1", {-2, 4, 0}, "Bottle");
    auto* rb = body(*bottleObject, engine::BodyType::Dynamic);
    rb->setVelocity({4, -3});
    hole->onTriggerEnter(touching(bottleObject));
    EXPECT_EQ(bottleObject->transform().position(), (Vec3{-2, 4, 0}));
    EXPECT_EQ(rb->velocity(), (Vec2{4, -3}));
    // Still zero: the hole is new in this test, so the bottle's {4, -3} was not even recorded.
    EXPECT_EQ(hole->VelosityValue, (Vec2{0, 0}));
}

// The ball's trail through a hole passage, with physics: the trail is drawn behind the
// ball from the exit on, never as a streak from the entry across the level to the exit.
TEST_F(ObjectsRig, TheTrailRestartsAtTheExitHole) {
    GameObject* exit = object("h2", {5, 6, 0});
    GameObject* entry = object("h1", {-2, 4, 0}, "InHole");
    auto* trigger = entry->addComponent<engine::CircleCollider2D>();
    // Ball and hole touch when their centres are 0.6 apart. From x -4 that is 1.4 units of flight,
    // about 14 frames at 6 units a second, enough for the trail to grow first.
    trigger->setRadius(0.3f);
    trigger->setTrigger(true);
    auto* hole = entry->addComponent<InHole>();
    hole->outHole = exit;
    hole->isright = true;

    GameObject* ball = object("Skull", {-4, 4, 0}, "Skull");
    auto* ballBody = body(*ball, engine::BodyType::Dynamic);
    ball->addComponent<engine::CircleCollider2D>()->setRadius(0.3f);
    ballBody->setGravityScale(0);
    ballBody->setVelocity({6, 0});
    GameObject* trail = scene().instantiate(followTemplate(), ball->transform().position());
    trail->transform().setParent(ball, /*keepWorld=*/true);
    auto* line = trail->getComponent<engine::LineRenderer>();
    engine_.runFrames(1);

    int framesBefore = 0;
    // Flying straight on, the ball would be near x 2 after 60 frames, so getting past 4 within the
    // limit takes the passage.
    while (ball->transform().position().x < 4 && framesBefore < 60) {
        engine_.runFrames(1);
        ++framesBefore;
    }
    ASSERT_GE(ball->transform().position().x, 5) << "passed on to the exit";
    ASSERT_GT(framesBefore, 10) << "the trail had a flight behind it";
    // The points are checked before the next frame runs, so the frame of the passage itself is
    // covered. The ball leaves the exit at x 5 to the right, so a point below 5 would date from
    // before the passage.
    for (int frame = 0; frame < BallTrail::kPoints; ++frame) {
        for (int i = 0; i < line->positionCount(); ++i)
            ASSERT_GE(line->position(i).x, 5) << "frame " << frame << " after the passage, point " << i;
        engine_.runFrames(1);
    }
}

}  // namespace
}  // namespace game::testing
