// Balloons: the ball pops them, leaving the burst one unit to its left for 0.3 s. Their
// collider is a trigger, so popping one does not push the ball back.
#include "engine/render/sprite_renderer.h"
#include "game/objects/balloon_hit.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

// Handlers are called directly with a made-up touch, so a pop happens at a known moment without a
// physics step.
class BalloonTest : public ObjectsRig {
public:
    void SetUp() override {
        ObjectsRig::SetUp();
        // The tag, not the name, picks the burst: BurstBlue leads to the blue picture.
        balloon = object("bl7", {3, 4, 0}, "BurstBlue");
        balloon->addComponent<engine::CircleCollider2D>()->setRadius(0.38f);
        pop = balloon->addComponent<BalloonHit>();
        // The ball stands off the balloon's centre and is turned by 35 degrees, so a burst placed
        // from the balloon instead of the ball would fail the checks.
        ball = object("Skull", {2.7f, 3.6f, 0}, "Skull");
        ball->transform().setRotation(35);
    }
    GameObject* balloon = nullptr;
    GameObject* ball = nullptr;
    BalloonHit* pop = nullptr;
};

TEST_F(BalloonTest, TheBallPopsItAndTheBurstShowsLeftOfTheBallFor0_3s) {
    pop->onTriggerEnter(touching(ball));
    EXPECT_TRUE(balloon->isBeingDestroyed());
    EXPECT_EQ(plays("balloon_pop"), 1);
    GameObject* burst = scene().find("bl7");  // the copy, named like the balloon
    ASSERT_NE(burst, nullptr);
    EXPECT_NE(burst, balloon);
    // One unit left of the ball at 2.7 gives 1.7. Height and rotation are the ball's too.
    EXPECT_EQ(burst->transform().position(), (Vec3{1.7f, 3.6f, 0}));
    EXPECT_EQ(burst->transform().localRotation(), 35);
    EXPECT_EQ(burst->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(burst->getComponent<engine::SpriteRenderer>()->spriteName(), "level/balloon_pop_blue");

    // A handle turns false once its object is gone, whereas the raw pointer could not be tested
    // after that.
    const engine::Handle<GameObject> shown(burst);
    engine_.runFrames(17);  // 0.283 s
    EXPECT_TRUE(shown);
    engine_.runFrames(1);   // 0.3 s
    EXPECT_FALSE(shown);
    EXPECT_EQ(scene().find("bl7"), nullptr);
}

// The visitor's tag alone decides, so each case repeats the same touch with a different tag.
TEST_F(BalloonTest, AnythingButTheBallLeavesItAlone) {
    for (const char* tag : {"Bottle", "Breake", "NBottle", "Untagged"}) {
        GameObject* o = object("thing", {3, 3, 0}, tag);
        pop->onTriggerEnter(touching(o));
        EXPECT_FALSE(balloon->isBeingDestroyed()) << tag;
        EXPECT_EQ(plays("balloon_pop"), 0) << tag;
        scene().destroy(o);
    }
}

// The ball is still tagged Skull, so the pop goes ahead. Only the balloon's own tag finds no
// burst, which costs the picture but neither the sound nor the removal.
TEST_F(BalloonTest, ATagWithoutABurstStillPopsAndIsLogged) {
    balloon->setTag("Confetti");
    pop->onTriggerEnter(touching(ball));
    EXPECT_TRUE(balloon->isBeingDestroyed());
    EXPECT_EQ(plays("balloon_pop"), 1);
    EXPECT_TRUE(engine::LogBook::contains("no balloon burst \"Confetti\" for the balloon \"bl7\""));
}

}  // namespace
}  // namespace game::testing
