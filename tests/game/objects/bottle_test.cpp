// Bottle breakers: what one break does, the last bottle, a break at count 0, and what a
// breaker leaves alone.
#include "engine/core/log.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/objects/bottle.h"
#include "game/objects/bottle_breake.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

// The strip spans x from 0 to 4 with its top at y -0.6. Most cases call the contact handler
// directly, and the last one lets a bottle fall onto the strip.
class BottleTest : public ObjectsRig {
public:
    void SetUp() override {
        ObjectsRig::SetUp();
        GameObject* strip = object("breaker0", {2, -0.75f, 0});
        box(*strip, {4, 0.3f});
        breaker = strip->addComponent<Bottle>();
    }
    // The level controller, bare: enough for the decision routine to run on.
    GameManager* addGameManager() {
        // The frame lets the manager start before a test counts its routines, so that what it
        // starts by itself is not taken for the effect of a break.
        auto* manager = object("GameManager", {})->addComponent<GameManager>();
        engine_.runFrames(1);
        return manager;
    }
    Bottle* breaker = nullptr;
};

// Position and rotation carry over to the cracked bottle but scale does not: the 0.8 of the whole
// bottle becomes 1. With two bottles left, no decision routine may start.
TEST_F(BottleTest, BottleB3OnABreakerCracksOnceAndIsSwappedForB3C) {
    counters->BottleTotal = 3;
    GameObject* b3 = bottle("B3", {2.5f, 1.25f, 0.5f});
    b3->transform().setRotation(12);
    b3->transform().setLocalScale({0.8f, 0.8f, 1});

    breaker->onContactBegin(touching(b3));

    EXPECT_EQ(plays("glass_crack"), 1);
    EXPECT_EQ(counters->BottleTotal, 2);
    GameObject* cracked = scene().find("B3C");
    ASSERT_NE(cracked, nullptr);
    EXPECT_EQ(cracked->transform().position(), (Vec3{2.5f, 1.25f, 0.5f}));
    EXPECT_EQ(cracked->transform().localRotation(), 12);
    EXPECT_EQ(cracked->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(GameManager::isLevelComplate);
    EXPECT_EQ(breaker->runningRoutines(), 0);
    // The broken bottle is removed at the frame, not inside the handler, so its absence can only
    // be checked after one has run.
    engine_.runFrames(1);
    EXPECT_EQ(scene().find("B3"), nullptr);
    EXPECT_NE(scene().find("B3C"), nullptr);
}

// Goes through the whole table of names, so a new entry is checked as well. The single group under
// the root matters because other code reaches the shards through the root's first child.
TEST_F(BottleTest, EveryCrackedBottleIsARootAGroupAndShardsOfItsLook) {
    for (const CrackedBottleName& n : crackedBottleNames()) {
        const engine::ObjectTemplate* t = engine::Resources::Load(crackedBottleResource(n.name));
        ASSERT_NE(t, nullptr) << n.name;
        GameObject* root = scene().instantiate(*t, {0, 20, 0});
        ASSERT_EQ(root->transform().childCount(), 1) << n.name;
        GameObject* group = root->transform().child(0);
        const int shards = group->transform().childCount();
        EXPECT_GE(shards, 4) << n.name;
        EXPECT_LE(shards, 7) << n.name;
        for (GameObject* shard : group->transform().children()) {
            // Shards carry a tag of their own, so a breaker they fall on doesn't count them as
            // bottles.
            EXPECT_EQ(shard->tag(), "Breake") << n.name;
            auto* sprite = shard->getComponent<engine::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr) << n.name;
            // rfind with start 0 can only match at the beginning, which makes this a test that the
            // name starts with the look's folder.
            EXPECT_EQ(sprite->spriteName().rfind("shard/" + n.look + "/", 0), 0u) << sprite->spriteName();
            auto* collider = shard->getComponent<engine::PolygonCollider2D>();
            ASSERT_NE(collider, nullptr) << n.name;
            // A shard outline the physics can't use leaves the collider without fixtures, and the
            // shard would then fall through shelves. The shape error is printed to tell why.
            EXPECT_TRUE(collider->hasFixtures()) << n.name << " " << collider->shapeError();
            auto* rb = shard->getComponent<engine::Rigidbody2D>();
            ASSERT_NE(rb, nullptr) << n.name;
            EXPECT_EQ(rb->bodyType(), engine::BodyType::Dynamic) << n.name;
            EXPECT_NE(shard->getComponent<BottleBreake>(), nullptr) << n.name;
        }
        scene().destroy(root);
    }
}

TEST_F(BottleTest, TheLastBottleMarksTheLevelCompleteAndStartsTheDecisionOnce) {
    GameManager* manager = addGameManager();
    counters->BottleTotal = 1;
    // Taken before the break, so the last check measures only the routine that the decision adds
    // to the manager.
    const int managerRoutines = manager->runningRoutines();

    breaker->onContactBegin(touching(bottle("B1", {1, 0, 0})));

    EXPECT_EQ(counters->BottleTotal, 0);
    EXPECT_TRUE(GameManager::isLevelComplate);
    EXPECT_EQ(breaker->runningRoutines(), 1);  // decisionWaiter, on the breaker
    // Already true before a frame has run, so the routine's first step happens within the contact
    // call itself.
    EXPECT_TRUE(GameManager::iscanshoot);      // its first step: no bottle left
    engine_.runFrames(1);                      // 0.0167 s: past its 0.01 s wait
    EXPECT_EQ(breaker->runningRoutines(), 0);
    EXPECT_EQ(manager->runningRoutines(), managerRoutines + 1);  // isWaitForLevelClear
}

// The total stops at zero instead of going to -1, and every break at zero starts the decision
// again.
TEST_F(BottleTest, ABreakAtCountZeroKeepsZeroAndCompletesTheLevelAgain) {
    addGameManager();
    counters->BottleTotal = 0;
    breaker->onContactBegin(touching(bottle("B2", {1, 0, 0})));
    EXPECT_EQ(counters->BottleTotal, 0);
    EXPECT_TRUE(GameManager::isLevelComplate);
    EXPECT_EQ(breaker->runningRoutines(), 1);
    EXPECT_NE(scene().find("B2C"), nullptr);

    // Cleared by hand, since otherwise the flag left by the first break would hide whether the
    // second one sets it.
    GameManager::isLevelComplate = false;
    breaker->onContactBegin(touching(bottle("B4", {1, 0, 0})));
    EXPECT_EQ(counters->BottleTotal, 0);
    EXPECT_TRUE(GameManager::isLevelComplate);
    // No frame has run between the two breaks, so the first routine is still in its wait when the
    // second joins it.
    EXPECT_EQ(breaker->runningRoutines(), 2);
}

// The objects are named B1, which does have a cracked bottle, so the tag is the only thing that
// keeps them whole.
TEST_F(BottleTest, OnlyObjectsTaggedBottleBreak) {
    struct Case {
        std::string tag;
    };
    const std::vector<Case> cases = {{"NBottle"}, {"Breake"}, {"Skull"}, {"RollerStone"}, {"Untagged"}};
    for (const Case& c : cases) {
        GameObject* o = bottle("B1", {1, 0, 0}, c.tag);
        breaker->onContactBegin(touching(o));
        EXPECT_EQ(plays("glass_crack"), 0) << c.tag;
        EXPECT_EQ(counters->BottleTotal, 3) << c.tag;
        EXPECT_FALSE(o->isBeingDestroyed()) << c.tag;
        EXPECT_EQ(scene().find("B1C"), nullptr) << c.tag;
        scene().destroy(o);
        // Lets the destroyed object go before the next case makes another with the same name.
        engine_.runFrames(1);
    }
}

// The cracked bottle is looked up by the bottle's name plus C. A failed lookup only costs the
// shards: the total still goes from 3 to 2, so such a bottle can't keep a level from ending.
TEST_F(BottleTest, ABottleWithoutACrackedBottleIsCountedLoggedAndRemoved) {
    GameObject* odd = bottle("Vase", {1, 0, 0});
    breaker->onContactBegin(touching(odd));
    EXPECT_EQ(counters->BottleTotal, 2);
    EXPECT_TRUE(odd->isBeingDestroyed());
    EXPECT_TRUE(engine::LogBook::contains("no cracked bottle \"Cracke/VaseC\" for the bottle \"Vase\""));
}

// The real thing: a bottle dropped onto the strip breaks in the step it lands, once.
TEST_F(BottleTest, ABottleFallingOntoTheStripBreaksInThePhysicsStepItLands) {
    GameObject* b = bottle("B5", {2, 1, 0});
    int frames = 0;
    // The limit of 120 frames, two seconds, turns a bottle that never breaks into a failed check
    // instead of an endless loop.
    while (scene().find("B5") && frames < 120) {
        engine_.runFrames(1);
        ++frames;
    }
    ASSERT_LT(frames, 120);
    // A second contact report for the same landing would show here as a total of 1 or as two
    // cracks.
    EXPECT_EQ(counters->BottleTotal, 2);
    EXPECT_EQ(plays("glass_crack"), 1);
    EXPECT_NE(scene().find("B5C"), nullptr);
    (void)b;
}

}  // namespace
}  // namespace game::testing
