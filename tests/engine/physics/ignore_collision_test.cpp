// Per-pair contact ignoring: before, during and after a touch, and in bulk.
#include "physics_scene.h"

using namespace physicstest;

namespace {

// A static shelf 4 wide whose top is at y = 1.1.
GameObject* shelf(PhysicsScene& s) { return s.box("shelf", {0, 1, 0}, {4, 0.2f}, false); }

}  // namespace

TEST_F(PhysicsScene, IgnoredPairPassesThroughWithoutEvents) {
    floor();
    GameObject* s = shelf(*this);
    GameObject* b = ball("ball", {0, 3, 0});
    logOn(s);
    logOn(b);
    Physics2D::IgnoreCollision(col(b), col(s));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(col(b), col(s)));
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(col(s), col(b)));
    engine.runFrames(180);

    EXPECT_TRUE(journal.starting("shelf:").empty()) << ::testing::PrintToString(journal.lines);
    EXPECT_EQ(journal.starting("ball:begin:floor").size(), 1u);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsScene, IgnoringATouchingPairEndsTheContactThenTheyPassThrough) {
    floor();
    GameObject* s = shelf(*this);
    GameObject* b = ball("ball", {0, 2, 0});
    logOn(s);
    logOn(b);
    engine.runFrames(120);
    ASSERT_EQ(journal.lines.size(), 2u) << ::testing::PrintToString(journal.lines);  // both begins
    ASSERT_NEAR(b->transform().position().y, 1.6f, 0.02f);
    ASSERT_FALSE(rb(b)->isAwake());  // resting: asleep on the shelf

    Physics2D::IgnoreCollision(col(s), col(b));
    engine.runFrames(1);
    std::string at = "@" + std::to_string(engine.time().frameCount);
    EXPECT_EQ(journal.count("ball:end:shelf" + at), 1) << ::testing::PrintToString(journal.lines);
    EXPECT_EQ(journal.count("shelf:end:ball" + at), 1);
    float y = b->transform().position().y;
    engine.runFrames(1);
    EXPECT_LT(b->transform().position().y, y);  // already falling through

    engine.runFrames(120);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(journal.starting("shelf:").size(), 2u);  // its begin and its end, nothing after
}

TEST_F(PhysicsScene, PairCollidesAgainOnceNoLongerIgnored) {
    floor();
    GameObject* s = shelf(*this);
    GameObject* b = ball("ball", {0, 3, 0});
    logOn(b);
    Physics2D::IgnoreCollision(col(b), col(s));
    engine.runFrames(10);
    Physics2D::IgnoreCollision(col(b), col(s), false);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(col(b), col(s)));
    engine.runFrames(120);
    EXPECT_EQ(journal.starting("ball:begin:shelf").size(), 1u) << ::testing::PrintToString(journal.lines);
    EXPECT_NEAR(b->transform().position().y, 1.6f, 0.02f);
}

TEST_F(PhysicsScene, ShardsIgnoringEachOtherPairwiseFallTogetherUndisturbed) {
    // Shards of one bottle start on top of each other; ignoring every pair keeps them
    // from blowing apart, while each still lands on the floor.
    constexpr int kShards = 40;
    floor();
    std::vector<GameObject*> shards;
    for (int i = 0; i < kShards; ++i) {
        shards.push_back(box("shard" + std::to_string(i), {0, 2, 0}, {0.2f, 0.2f}));
        logOn(shards.back());
    }
    for (int i = 0; i < kShards; ++i)
        for (int k = 0; k < kShards; ++k) Physics2D::IgnoreCollision(col(shards[i]), col(shards[k]));
    Physics2D::IgnoreCollision(col(shards[0]), nullptr);
    for (GameObject* s : shards) EXPECT_EQ(col(s)->ignoredCount(), kShards - 1) << s->name();
    engine.runFrames(120);

    for (GameObject* s : shards) {
        EXPECT_NEAR(s->transform().position().x, 0.0f, 1e-3f) << s->name();
        EXPECT_NEAR(s->transform().position().y, 0.1f, 0.02f) << s->name();
        EXPECT_EQ(journal.starting(s->name() + ":begin:").size(), 1u) << s->name();  // the floor only
    }

    // A destroyed shard's pairs are forgotten by the others.
    scene.destroy(shards[0]);
    engine.runFrames(1);
    EXPECT_EQ(col(shards[1])->ignoredCount(), kShards - 2);
}

TEST_F(PhysicsScene, PairIgnoredWhileInactiveHoldsOnceActive) {
    floor();
    GameObject* s = shelf(*this);
    GameObject* b = ball("ball", {0, 3, 0});
    b->setActive(false);
    EXPECT_FALSE(col(b)->hasFixtures());
    Physics2D::IgnoreCollision(col(b), col(s));
    b->setActive(true);
    engine.runFrames(180);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}
