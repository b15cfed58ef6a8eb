// Shards of a cracked bottle: what they pass through and what they land on, the push
// they get, the fade counted in frame ticks and the removal of the cracked bottle.
#include <cmath>

#include "engine/physics/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/objects/bottle.h"
#include "game/objects/bottle_breake.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

class ShardTest : public ObjectsRig {
public:
    // Breaks a bottle named `name` at `at` the way a breaker does.
    GameObject* crack(const std::string& name, Vec3 at) {
        GameObject* b = bottle(name, at);
        breakBottle(*b);
        return scene().find(name + "C");
    }
    static std::vector<GameObject*> shardsOf(GameObject* cracked) {
        return cracked->transform().child(0)->transform().children();
    }
    static engine::Collider2D* collider(GameObject* o) { return o->getComponent<engine::Collider2D>(); }
};

TEST_F(ShardTest, ShardsPassThroughBallBottlesStonesAndShardsButLandOnAShelf) {
    // Everything stands in the shards' way between the break and the shelf below.
    GameObject* shelf = object("shelf", {0, 0, 0});
    box(*shelf, {10, 0.24f});
    GameObject* standing = object("B6", {0, 1.2f, 0}, "Bottle");
    box(*standing, {3, 0.8f});
    GameObject* stone = object("stone", {0, 2.2f, 0}, "RollerStone");
    stone->addComponent<engine::CircleCollider2D>()->setRadius(1.2f);
    GameObject* ball = object("Skull", {0, 3.4f, 0}, "Skull");
    ball->addComponent<engine::CircleCollider2D>()->setRadius(1.2f);

    GameObject* first = crack("B1", {0, 5, 0});
    engine_.runFrames(20);
    GameObject* second = crack("B2", {0, 5, 0});  // falls through the first one's pieces
    engine_.runFrames(150);

    std::vector<GameObject*> all = shardsOf(first);
    for (GameObject* s : shardsOf(second)) all.push_back(s);
    const float shelfTop = 0.12f;
    for (GameObject* s : all) {
        const Vec3 p = s->transform().position();
        EXPECT_GT(p.y, shelfTop) << s->name() << " fell through the shelf";
        EXPECT_LT(p.y, shelfTop + 0.25f) << s->name() << " is resting on something else";
        for (GameObject* o : {standing, stone, ball})
            EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(collider(s), collider(o))) << s->name() << " " << o->name();
        for (GameObject* other : all) {
            if (other == s) continue;
            EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(collider(s), collider(other)));
        }
        EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(collider(s), collider(shelf)));
    }
}

TEST_F(ShardTest, WithoutRollingStonesTheStoneListStaysEmpty) {
    GameObject* cracked = crack("B3", {0, 5, 0});
    for (GameObject* s : shardsOf(cracked)) {
        auto* shard = s->getComponent<BottleBreake>();
        EXPECT_TRUE(shard->stonesIgnored().empty());
        // The bottle being broken is still standing while its pieces are made.
        EXPECT_EQ(shard->bottlesIgnored().size(), 1u);
        // Every piece of its own bottle, itself included, made as one unit.
        EXPECT_EQ(shard->shardsIgnored().size(), shardsOf(cracked).size());
    }
}

TEST_F(ShardTest, EachShardIsPushedOnceByAForceInsideTheThrowBox) {
    BottleBreake::seedPushes(7);
    GameObject* cracked = crack("B4", {0, 5, 0});
    std::vector<Vec2> before;
    for (GameObject* s : shardsOf(cracked)) {
        Vec2 push = s->getComponent<BottleBreake>()->push();
        EXPECT_GE(push.x, -165.f);
        EXPECT_LE(push.x, 165.f);
        EXPECT_GE(push.y, 15.f);
        EXPECT_LE(push.y, 165.f);
    }
    // One step: the velocity changes by force / mass × 1/60 s, on top of gravity.
    engine_.runFrames(1);
    const Vec2 g = engine::Physics2D::gravity();
    const float dt = 1.f / 60.f;
    for (GameObject* s : shardsOf(cracked)) {
        Vec2 push = s->getComponent<BottleBreake>()->push();
        Vec2 v = s->getComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, dt * (g.x + push.x / kShardMass), 1e-4f) << s->name();
        EXPECT_NEAR(v.y, dt * (g.y + push.y / kShardMass), 1e-4f) << s->name();
    }
    // And no more: the next step adds gravity only.
    std::vector<Vec2> v1;
    for (GameObject* s : shardsOf(cracked)) v1.push_back(s->getComponent<engine::Rigidbody2D>()->velocity());
    engine_.runFrames(1);
    size_t i = 0;
    for (GameObject* s : shardsOf(cracked)) {
        Vec2 v = s->getComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_NEAR(v.x, v1[i].x + dt * g.x, 1e-4f);
        EXPECT_NEAR(v.y, v1[i].y + dt * g.y, 1e-4f);
        ++i;
    }
}

TEST_F(ShardTest, PushesCoverTheWholeBoxBoundsIncluded) {
    // Many draws: they stay inside and reach close to every edge of it.
    BottleBreake::seedPushes(1);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int k = 0; k < 60; ++k) {
        GameObject* cracked = crack("B2", {0, 30, 0});
        for (GameObject* s : shardsOf(cracked)) {
            Vec2 p = s->getComponent<BottleBreake>()->push() / BottleBreake::kPush;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        scene().destroy(cracked);
    }
    EXPECT_GE(minX, -1.1f);
    EXPECT_LE(maxX, 1.1f);
    EXPECT_GE(minY, 0.1f);
    EXPECT_LE(maxY, 1.1f);
    EXPECT_LT(minX, -1.0f);
    EXPECT_GT(maxX, 1.0f);
    EXPECT_LT(minY, 0.15f);
    EXPECT_GT(maxY, 1.05f);
}

// Frame ticks, not time: the same at 1/60 s and at 1/20 s a frame.
TEST_F(ShardTest, OpacityIsOneLessFiveThousandthsPerTickAndTheBottleGoesOnTick201) {
    struct Case {
        const char* name;
        float frameTime;
    };
    const std::vector<Case> cases = {{"60 fps", 1.f / 60.f}, {"20 fps", 1.f / 20.f}};
    for (const Case& c : cases) {
        GameObject* cracked = crack("B1", {0, 40, 0});
        ASSERT_NE(cracked, nullptr);
        const engine::Handle<GameObject> root(cracked);
        std::vector<engine::SpriteRenderer*> sprites;
        for (GameObject* s : shardsOf(cracked)) sprites.push_back(s->getComponent<engine::SpriteRenderer>());
        float expected = 1.0f;
        for (int k = 1; k <= 200; ++k) {
            engine_.Frame(c.frameTime);
            expected -= 0.005f;
            for (engine::SpriteRenderer* sprite : sprites)
                ASSERT_EQ(sprite->color(), (engine::Color{1, 1, 1, expected})) << c.name << " tick " << k;
            ASSERT_NEAR(expected, 1 - 0.005 * k, 1e-5) << c.name;
            ASSERT_TRUE(root) << c.name << " gone on tick " << k;
        }
        EXPECT_GT(expected, 0.f) << c.name;  // the 200th step leaves a little
        engine_.Frame(c.frameTime);
        EXPECT_FALSE(root) << c.name << " still there after tick 201";
    }
}

}  // namespace
}  // namespace game::testing
