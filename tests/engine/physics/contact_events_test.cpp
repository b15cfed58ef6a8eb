// Contact and trigger events: who hears them, in what order, on which frame, and what
// handlers may do while they run.
#include "physics_scene.h"

using namespace physicstest;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kG = 9.81f;

// A fresh engine: a ball of radius 0.5 released at rest with its centre at `height`
// above the floor; the frame on which the ball hears its first contact begin.
uint64_t firstTouchFrame(float height) {
    Engine engine;
    engine.addSubsystem(std::make_unique<PhysicsWorld>());
    Journal j;
    GameObject* floor = engine.scene().createObject("floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider2D>()->setSize({20, 1});
    GameObject* ball = engine.scene().createObject("ball");
    ball->transform().setPosition({0, height, 0});
    ball->addComponent<Rigidbody2D>();
    ball->addComponent<CircleCollider2D>()->setRadius(0.5f);
    auto* log = ball->addComponent<ContactLog>(j);
    for (int i = 0; i < 300 && log->begins.empty(); ++i) engine.runFrames(1);
    return log->begins.empty() ? 0 : engine.time().frameCount;
}

}  // namespace

TEST(ContactTiming, FirstTouchOfADroppedBallIsOnTheFrameItsFallPredictsEveryRun) {
    // Box2D moves the centre down by g·dt²·n(n+1)/2 after n steps (velocity first, then
    // position). The circle touches the floor's polygon, which carries a 0.01 skin, once
    // the centre is nearer than 0.51; a contact is updated at the start of a step, but
    // continuous collision catches a step that would end deeper than 0.495 (skin minus
    // three slops) inside that same step. One step runs per headless frame. Heights 3.2
    // and 6 end their reaching step short of that depth and begin one frame later.
    struct Case {
        float height;
    };
    for (Case c : {Case{3.0f}, Case{1.2f}, Case{3.2f}, Case{6.0f}}) {
        int n = 0;
        double centre = c.height;
        while (centre >= 0.51) {
            ++n;
            centre = c.height - double(kG) * kDt * kDt * n * (n + 1) / 2;
        }
        uint64_t predicted = centre < 0.495 ? n : n + 1;
        uint64_t first = firstTouchFrame(c.height);
        EXPECT_EQ(first, predicted) << "height " << c.height;
        EXPECT_EQ(firstTouchFrame(c.height), first) << "height " << c.height << ", second run";
    }
}

TEST_F(PhysicsScene, BothSidesHearBeginThenEndOfABounce) {
    GameObject* f = floor();
    GameObject* b = ball("ball", {0, 2, 0});
    col(b)->setBounciness(1);
    ContactLog* floorLog = logOn(f);
    ContactLog* ballLog = logOn(b);
    runUntil([&] { return !journal.starting("ball:end").empty(); });

    std::vector<std::string> got = journal.lines;
    ASSERT_EQ(got.size(), 4u) << ::testing::PrintToString(got);
    // One frame for the begin, a later one for the end; on each both sides hear it.
    std::string beginFrame = "@" + std::to_string(Journal::frameOf(got[0]));
    std::string endFrame = "@" + std::to_string(Journal::frameOf(got[2]));
    EXPECT_EQ(journal.count("ball:begin:floor" + beginFrame), 1);
    EXPECT_EQ(journal.count("floor:begin:ball" + beginFrame), 1);
    EXPECT_EQ(journal.count("ball:end:floor" + endFrame), 1);
    EXPECT_EQ(journal.count("floor:end:ball" + endFrame), 1);
    EXPECT_LT(journal.indexOf("floor:begin:ball" + beginFrame), journal.indexOf("ball:end:floor" + endFrame));
    EXPECT_GT(Journal::frameOf(got[2]), Journal::frameOf(got[0]));

    // Each side sees the other and its own collider; the relative velocity is the
    // ball falling onto the floor, seen from either side.
    ASSERT_EQ(ballLog->begins.size(), 1u);
    ASSERT_EQ(floorLog->begins.size(), 1u);
    const Contact2D& ballSide = ballLog->begins[0];
    const Contact2D& floorSide = floorLog->begins[0];
    EXPECT_EQ(ballSide.other, f);
    EXPECT_EQ(ballSide.collider, col(b));
    EXPECT_EQ(ballSide.otherCollider, col(f));
    EXPECT_EQ(floorSide.other, b);
    EXPECT_LT(ballSide.relativeVelocity.y, -5.0f);
    EXPECT_EQ(floorSide.relativeVelocity, ballSide.relativeVelocity * -1.0f);
}

TEST_F(PhysicsScene, TriggerIsEnteredOnceAndRaisesNoContactEvents) {
    floor();
    GameObject* z = zone("zone", {0, 1.5f, 0}, {4, 1});
    GameObject* b = ball("ball", {0, 4, 0});
    logOn(z);
    logOn(b);
    engine.runFrames(240);  // through the zone, onto the floor, at rest

    EXPECT_EQ(journal.starting("zone:").size(), 1u) << ::testing::PrintToString(journal.lines);
    ASSERT_EQ(journal.starting("zone:trigger:ball").size(), 1u);
    EXPECT_EQ(journal.starting("ball:trigger:zone").size(), 1u);
    EXPECT_TRUE(journal.starting("ball:begin:zone").empty());
    EXPECT_TRUE(journal.starting("ball:end:zone").empty());
    // Both sides on the same frame; the floor below is still solid.
    EXPECT_EQ(Journal::frameOf(journal.starting("zone:trigger:ball")[0]),
              Journal::frameOf(journal.starting("ball:trigger:zone")[0]));
    EXPECT_EQ(journal.starting("ball:begin:floor").size(), 1u);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsScene, ObjectDestroyedByOneHandlerHearsNoMoreOfThatStep) {
    // The ball starts overlapping both the floor and a trigger zone, so both contacts
    // begin in the first step; whichever handler runs first destroys the ball and the
    // other event about it vanishes.
    int destroys = 0;
    auto destroyer = [&](OnTouch& self, const Contact2D& c) {
        ++destroys;
        self.scene().destroy(c.other);
    };
    GameObject* f = floor();
    f->addComponent<OnTouch>(destroyer);
    GameObject* z = zone("zone", {0, 0.5f, 0}, {2, 2});
    z->addComponent<OnTouch>(destroyer);
    GameObject* b = ball("ball", {0, 0.45f, 0});
    logOn(b);
    engine.runFrames(1);

    EXPECT_EQ(destroys, 1);
    EXPECT_LE(journal.lines.size(), 1u) << ::testing::PrintToString(journal.lines);
    EXPECT_EQ(scene.find("ball"), nullptr);
    engine.runFrames(5);
    EXPECT_EQ(destroys, 1);
}

TEST_F(PhysicsScene, HandlersMayReshapeTheWorldWhileEventsAreDispatched) {
    GameObject* f = floor();
    GameObject* b = ball("ball", {0, 1.5f, 0});
    GameObject* crate = box("crate", {-4, 2, 0}, {1, 1});
    rb(crate)->setKinematic(true);
    logOn(f);
    logOn(b);
    GameObject* spawned = nullptr;
    f->addComponent<OnTouch>([&](OnTouch& self, const Contact2D& c) {
        if (spawned || c.other != b) return;
        // A new object with a body, a solid collider turned trigger, a body type switch.
        spawned = self.scene().createObject("spawned");
        spawned->transform().setPosition({4, 2, 0});
        spawned->addComponent<Rigidbody2D>();
        spawned->addComponent<CircleCollider2D>()->setRadius(0.25f);
        spawned->addComponent<ContactLog>(journal);
        col(b)->setTrigger(true);
        rb(crate)->setKinematic(false);
    });
    uint64_t touched = runUntil([&] { return spawned != nullptr; });
    ASSERT_NE(touched, 0u);
    std::string at = "@" + std::to_string(touched);
    // The switch to a trigger ends the touching contact within the same dispatch.
    EXPECT_EQ(journal.count("ball:end:floor" + at), 1) << ::testing::PrintToString(journal.lines);
    EXPECT_EQ(journal.count("floor:end:ball" + at), 1);

    engine.runFrames(90);
    // Now a trigger, the ball has entered the floor as one and fallen through it.
    EXPECT_EQ(journal.count("ball:trigger:floor@" + std::to_string(touched + 1)), 1);
    EXPECT_LT(b->transform().position().y, -1.0f);
    EXPECT_EQ(journal.starting("spawned:begin:floor").size(), 1u);
    EXPECT_NEAR(spawned->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsScene, ColliderUnderARigidbodyReportsToBothObjects) {
    // The collider's object and the rigidbody's object both hear the contact; the
    // collider in the event is the child's.
    logOn(floor());
    GameObject* parent = place("cart", {0, 2, 0});
    parent->addComponent<Rigidbody2D>();
    GameObject* wheel = scene.createObject("wheel", parent);
    wheel->transform().setLocalPosition({0.5f, -0.5f, 0});
    auto* wheelCollider = wheel->addComponent<CircleCollider2D>();
    wheelCollider->setRadius(0.25f);
    ContactLog* cartLog = logOn(parent);
    logOn(wheel);
    runUntil([&] { return !cartLog->begins.empty(); });

    EXPECT_EQ(journal.starting("cart:begin:floor").size(), 1u) << ::testing::PrintToString(journal.lines);
    EXPECT_EQ(journal.starting("wheel:begin:floor").size(), 1u);
    EXPECT_EQ(journal.starting("floor:begin:wheel").size(), 1u);
    EXPECT_EQ(cartLog->begins[0].collider, wheelCollider);
    EXPECT_EQ(wheelCollider->attachedRigidbody(), rb(parent));
    // One body: the wheel rides on the cart's.
    EXPECT_EQ(world.bodyCount(), 2);
}

TEST_F(PhysicsScene, EventsOfDisabledAndInactiveComponentsAreNotDelivered) {
    floor();
    GameObject* b = ball("ball", {0, 1, 0});
    ContactLog* log = logOn(b);
    log->setEnabled(false);
    engine.runFrames(60);
    EXPECT_TRUE(journal.lines.empty()) << ::testing::PrintToString(journal.lines);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsScene, HandlerThatSwitchesSceneAtOnceEndsTheDispatchSafely) {
    // The harshest thing a handler can do: free every object the event is about while
    // other events of the step still wait.
    int switches = 0;
    engine.scenes().add("drop", [&](Scene&) {
        GameObject* f = floor();
        f->addComponent<OnTouch>([&](OnTouch&, const Contact2D&) {
            ++switches;
            Engine::current().loadSceneNow(1);
        });
        logOn(f);
        for (int i = 0; i < 3; ++i) logOn(ball("ball" + std::to_string(i), {i * 1.5f, 0.45f, 0}));
    });
    engine.scenes().add("after", [&](Scene&) { ball("next", {0, 5, 0}); });
    engine.loadSceneNow(0);
    engine.runFrames(1);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    engine.runFrames(10);
    EXPECT_EQ(world.bodyCount(), 1);
    EXPECT_LT(scene.find("next")->transform().position().y, 5.0f);
}
