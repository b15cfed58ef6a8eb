// The kit's enemy: what kills it, what does not, and that it dies once.
#include <gtest/gtest.h>

#include "game/sling/end_explosion_effect.h"
#include "game/sling/enemy.h"
#include "game/sling/explosion.h"
#include "game/sling/kit/sound_manager.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

// Contacts are handed to the enemy by calling onContactBegin directly, so each test decides what
// touches it, how fast and in what order, with no physics step in between.
class EnemyTest : public ObjectsRig {
public:
    // Bodies keep what they are given without a world: angles and speeds exactly as set.
    bool withPhysics() const override { return false; }
    void SetUp() override {
        ObjectsRig::SetUp();
        // Both templates go on the counters before an enemy can die, because a death copies its
        // explosion from there.
        counters->explosionTemplate = explosionTemplate();
        counters->explosionEffectTemplate = explosionEffectTemplate();
        sounds = createSoundManager(scene())->getComponent<SoundManager>();
    }
    Enemy* enemy(float angle) {
        GameObject* o = object("enemy", {3, 0.5f, 0});
        o->transform().setRotation(angle);
        auto* e = o->addComponent<Enemy>();
        // The body is wired by hand and before the frame below, so the enemy has it from its first
        // frame on.
        e->rigid2D = body(*o, engine::BodyType::Dynamic);
        engine_.runFrames(1);  // its first frame finds the counters and the sounds
        return e;
    }
    GameObject* mover(const std::string& tag, float speed) {
        GameObject* o = object("thing", {2, 0.5f, 0}, tag);
        // The speed is signed and runs along x, so a negative value is a thing moving left.
        body(*o, engine::BodyType::Dynamic)->setVelocity({speed, 0});
        return o;
    }
    int explosions() {
        int n = 0;
        // An object marked for destruction can still be in the scene's list until the frame ends,
        // so those are left out of the count.
        for (const auto& o : scene().objects())
            if (o->name() == "Explosion" && !o->isBeingDestroyed()) ++n;
        return n;
    }
    SoundManager* sounds = nullptr;
};

TEST_F(EnemyTest, WhatKillsItAndWhatDoesNot) {
    struct Case {
        const char* name;
        float angle;
        std::string tag;
        float speed;
        bool dies;
    };
    // Both limits are inclusive: speed 0.7 kills and 0.69 does not, 30 degrees kills and 29.9 does
    // not. The angle is taken as the body reports it, without wrapping, so 370 kills although it
    // stands only 10 degrees off upright.
    const std::vector<Case> cases = {
        {"the ball, upright and slow", 0, "Skull", 0, true},
        {"a slow thing, upright", 0, "Untagged", 0.5f, false},
        {"just below the deadly speed", 0, "Untagged", 0.69f, false},
        {"at the deadly speed", 0, "Untagged", 0.7f, true},
        {"fast the other way", 0, "Bottle", -2, true},
        {"tipped to 30", 30, "Untagged", 0, true},
        {"tipped to -30", -30, "Untagged", 0, true},
        {"leaning 29.9", 29.9f, "Untagged", 0, false},
        {"leaning -29.9", -29.9f, "Untagged", 0, false},
        {"a full turn and a bit: 370 as the body says", 370, "Untagged", 0, true},
        {"a full turn back: -350 as the body says", -350, "Untagged", 0, true},
    };
    for (const Case& c : cases) {
        Enemy* e = enemy(c.angle);
        // The counters live on through the whole table and each death lowers them, so every case
        // compares with the amount just before its own contact.
        const int before = counters->enemyAmount;
        e->onContactBegin(touching(mover(c.tag, c.speed)));
        EXPECT_EQ(e->isDead, c.dies) << c.name;
        EXPECT_EQ(e->gameObject().isBeingDestroyed(), c.dies) << c.name;
        EXPECT_EQ(counters->enemyAmount, before - (c.dies ? 1 : 0)) << c.name;
        engine_.runFrames(40);  // explosions over, the dead gone
        // An enemy that died is gone after the 40 frames and e must not be used for it; a survivor
        // is removed here so that the next case starts without it.
        if (!c.dies) scene().destroy(&e->gameObject());
        engine_.runFrames(1);
    }
}

TEST_F(EnemyTest, ADeathPlaysTheKillSoundCountsOffLeavesOneExplosionAndHappensOnce) {
    Enemy* e = enemy(0);
    EXPECT_EQ(e->gameController.get(), counters);
    EXPECT_EQ(e->soundManager.get(), sounds);
    GameObject* ball = mover("Skull", 0);
    e->onContactBegin(touching(ball));
    EXPECT_TRUE(sounds->kill->isPlaying());
    // No map has set a number of enemies, so the count starts at 0 and the first death takes it to
    // -1.
    EXPECT_EQ(counters->enemyAmount, -1);
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(scene().find("Explosion")->transform().position(), (Vec3{3, 0.5f, 0}));

    // A second contact in the same step, a fast one from a tipped body at that.
    e->onContactBegin(touching(ball));
    e->onContactBegin(touching(mover("Untagged", 5)));
    EXPECT_EQ(counters->enemyAmount, -1);
    EXPECT_EQ(explosions(), 1);

    // Destruction takes effect with the frame. Until then the dead enemy can still be handed
    // contacts, which is why it has to remember that it is dead.
    engine_.runFrames(1);
    EXPECT_EQ(scene().find("enemy"), nullptr);
    Enemy* next = enemy(0);
    next->onContactBegin(touching(ball));
    EXPECT_EQ(counters->enemyAmount, -2) << "each death one lower, from 0 at the start";
}

TEST_F(EnemyTest, TheExplosionRemovesItselfAtTheEndOfItsAnimation) {
    enemy(0)->onContactBegin(touching(mover("Skull", 0)));
    // The handle turns false once its object is gone, so it can still be asked after the
    // destruction, where a plain pointer would dangle.
    const engine::Handle<GameObject> blast(scene().find("Explosion"));
    ASSERT_TRUE(blast);
    engine_.runFrames(29);  // 0.483 s of its 0.5 s
    EXPECT_TRUE(blast);
    // The thirtieth frame at 60 per second reaches 30 / 60 = 0.5 s, the end of the animation.
    engine_.runFrames(1);
    EXPECT_FALSE(blast);
}

}  // namespace
}  // namespace game::testing
