// The ball's contacts: the hit sound, the border, hits on bottles and breaking the
// bottles that break on the ball itself.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/objects/cracked_bottles.h"
#include "game/sling/skull.h"
#include "tests/game/sling/sling_rig.h"

namespace game::testing {
namespace {

// Contacts are made by hand here: touch() calls the ball's contact handler directly with just the
// other object filled in, so what is hit, and when, does not depend on steering the ball there
// through physics.
class SkullContactTest : public SlingRig {
public:
    void SetUp() override {
        // The base comes first: it adds the subsystems and the "sling" scene that start() loads.
        // start() then builds the level and fills skull, body, gc and the bands, which the tests
        // use right away.
        SlingRig::SetUp();
        registerObjectResources(engine_.resources());
        start();
    }
    // The object gets no collider, so the physics world adds no contacts of its own to those made
    // by touch().
    engine::GameObject* thing(const std::string& name, const std::string& tag, Vec3 at = {4, 2, 0}) {
        engine::GameObject* o = engine_.scene().createObject(name);
        o->setTag(tag);
        o->transform().setPosition(at);
        return o;
    }
    void touch(engine::GameObject* other) {
        engine::Contact2D c;
        c.other = other;
        skull->onContactBegin(c);
    }
    // The ball out in the level, as after a launch, with stretched bands.
    void inFlight(Vec3 at) {
        skull->isBallThrown = true;
        skull->transform().setPosition(at);
        // Point 1 is the end of a band that follows the ball. Moving it off its place lets a test
        // see whether the bands were reset.
        front->setPosition(1, at);
        back->setPosition(1, at);
    }
    GameManager* addGameManager() {
        auto* manager = engine_.scene().createObject("GameManager")->addComponent<GameManager>();
        // One frame runs before the manager is handed back, so a count of its routines taken by
        // the caller dates from after that frame.
        engine_.runFrames(1);
        return manager;
    }
};

TEST_F(SkullContactTest, AnyContactHidesTheTrailAndPlaysTheHitAtSpeedOverTen) {
    skull->followParti->setActive(true);
    // The speed is sqrt(9 + 16) = 5, and 5 / 10 gives the volume 0.5 expected below.
    body->setVelocity({3, 4});
    touch(thing("plank", "Untagged"));
    EXPECT_FALSE(skull->followParti->activeSelf());
    EXPECT_EQ(plays("thud"), 1);
    SoundM* player = engine_.scene().findObjectOfType<SoundM>();
    EXPECT_EQ(player->aSource->volume(), 0.5f);
    EXPECT_EQ(gc->lifeTotal, 3);
    EXPECT_EQ(gc->BottleTotal, 2);
    EXPECT_EQ(GameManager::ballhit, 0);
}

TEST_F(SkullContactTest, TheBorderSendsTheBallBackUnlessTheResetIsRefusedAndResetsTheBandsEitherWay) {
    struct Case {
        const char* name;
        bool levelComplete, blocked, over;
        bool reset;
    };
    const std::vector<Case> cases = {
        {"in play", false, false, false, true},
        {"level complete", true, false, false, false},
        {"shooting blocked", false, true, false, false},
        {"level over", false, false, true, false},
    };
    for (const Case& c : cases) {
        start();
        GameManager::isLevelComplate = c.levelComplete;
        // iscanshoot blocks shooting when it is true, so the case's "blocked" goes in without
        // being negated.
        GameManager::iscanshoot = c.blocked;
        gc->GameOver = c.over;
        inFlight({5, 3, 0});
        touch(thing("OutOfMapRight", "OutOfMap"));
        const Vec3 expected = c.reset ? kRest : Vec3{5, 3, 0};
        EXPECT_EQ(skull->transform().position(), expected) << c.name;
        EXPECT_EQ(gc->lifeTotal, c.reset ? 2 : 3) << c.name;
        EXPECT_EQ(skull->isBallThrown, !c.reset) << c.name;
        EXPECT_EQ(front->position(1), skull->originalPosOfLineFront) << c.name;
        EXPECT_EQ(back->position(1), skull->originalPosOfLineBack) << c.name;
        // The next start() makes a new controller with GameOver unset, but these statics outlive
        // the scene and would leak into the next case or test.
        GameManager::isLevelComplate = GameManager::iscanshoot = false;
    }
}

// A ball that came to rest starts its settle; if the border sends it back before the
// settle ends, the throw's ball is counted once, the ball is not faded in the sling, and
// a new throw made meanwhile is not cut short by the old settle.
TEST_F(SkullContactTest, TheBorderDuringASettleCountsTheBallOnceAndEndsTheSettle) {
    struct Case {
        const char* name;
        bool throwAgain;
    };
    for (const Case& c : {Case{"back in the sling", false}, Case{"thrown again at once", true}}) {
        start();
        press(kRest.xy());
        drag({-7, 0.5f});
        release();
        // With neither gravity nor speed the launched ball hangs where it is, so the very next
        // frame finds it at rest.
        body->setGravityScale(0);
        body->setVelocity({0, 0});
        engine_.runFrames(1);
        ASSERT_TRUE(skull->isResetting) << c.name << ": at rest, the settle has begun";
        // Half a second into the 1.3 s settle: the border comes while the settle is still pending.
        engine_.runFrames(30);
        touch(thing("OutOfMapRight", "OutOfMap"));
        ASSERT_EQ(gc->lifeTotal, 2) << c.name << ": the border counted the ball";
        if (c.throwAgain) {
            press(kRest.xy());
            drag({-7, 0.5f});
            release();
            // 0.5 m/s is above the 0.1 at which a ball counts as at rest, and covers just 1 m in
            // the 120 frames, so neither a new settle nor leaving the screen ends this throw.
            body->setVelocity({0.5f, 0});  // drifting slowly on screen: still in flight
        }
        engine_.runFrames(120);  // past the old settle's 1.3 s
        EXPECT_EQ(gc->lifeTotal, 2) << c.name << ": one ball for one throw";
        EXPECT_EQ(skull->isBallThrown, c.throwAgain) << c.name;
        EXPECT_FALSE(skull->isalpha) << c.name;
        if (!c.throwAgain) {
            EXPECT_EQ(skull->transform().position(), kRest) << c.name;
            EXPECT_EQ(ballSprite->color().a, 1.f) << c.name << ": not faded in the sling";
        }
    }
}

TEST_F(SkullContactTest, HitsOnBottlesOnBreakersAreCountedPerContact) {
    engine::GameObject* b = thing("B1", "Bottle");
    touch(b);
    // The same bottle again: hits are counted by contact, not by bottle, so the total becomes 2.
    touch(b);
    EXPECT_EQ(GameManager::ballhit, 2);
    EXPECT_FALSE(b->isBeingDestroyed());
    EXPECT_EQ(gc->BottleTotal, 2);
    EXPECT_EQ(plays("glass_crack"), 0);
}

TEST_F(SkullContactTest, TheBallBreaksAnNBottleAndTheLastOneCompletesTheLevel) {
    GameManager* manager = addGameManager();
    // Taken before any bottle breaks, as the baseline for the one routine the completed level adds
    // to the manager.
    const int managerRoutines = manager->runningRoutines();
    engine::GameObject* first = thing("NB4", "NBottle", {3, 2.5f, 0});
    // A tilt and a place unlike the defaults show that the cracked bottle takes both from the
    // bottle it replaces.
    first->transform().setRotation(-8);
    touch(first);
    EXPECT_EQ(gc->BottleTotal, 1);
    EXPECT_EQ(plays("glass_crack"), 1);
    EXPECT_TRUE(first->isBeingDestroyed());
    engine::GameObject* cracked = engine_.scene().find("NB4C");
    ASSERT_NE(cracked, nullptr);
    EXPECT_EQ(cracked->transform().position(), (Vec3{3, 2.5f, 0}));
    EXPECT_EQ(cracked->transform().localRotation(), -8);
    EXPECT_EQ(GameManager::ballhit, 0) << "only bottles on breakers count as hits";
    EXPECT_FALSE(GameManager::isLevelComplate);
    EXPECT_FALSE(engine::LogBook::contains("Level is Complate"));

    touch(thing("B2", "NBottle"));
    EXPECT_EQ(gc->BottleTotal, 0);
    EXPECT_EQ(engine::LogBook::count("Level is Complate"), 1);
    EXPECT_TRUE(GameManager::isLevelComplate);
    EXPECT_EQ(skull->runningRoutines(), 1);  // decisionWaiter, on the ball
    engine_.runFrames(1);
    EXPECT_EQ(skull->runningRoutines(), 0);
    EXPECT_EQ(manager->runningRoutines(), managerRoutines + 1);  // isWaitForLevelClear

    // More bottles than the count: the count stays 0 and the level completes again.
    GameManager::isLevelComplate = false;
    // With the flag cleared by hand, finding it true again proves a second completion. The total
    // is held at 0 instead of going to -1.
    touch(thing("B3", "NBottle"));
    EXPECT_EQ(gc->BottleTotal, 0);
    EXPECT_EQ(engine::LogBook::count("Level is Complate"), 2);
    EXPECT_TRUE(GameManager::isLevelComplate);
    EXPECT_EQ(skull->runningRoutines(), 1);
}

TEST_F(SkullContactTest, AnNBottleWithoutACrackedBottleIsStillCountedAndRemoved) {
    // The cracked bottle is looked up under the bottle's name plus "C". Nothing is found for
    // "JarC", so the gap is logged, yet the total still drops from 2 to 1 and the bottle goes.
    engine::GameObject* odd = thing("Jar", "NBottle");
    touch(odd);
    EXPECT_EQ(gc->BottleTotal, 1);
    EXPECT_TRUE(odd->isBeingDestroyed());
    EXPECT_TRUE(engine::LogBook::contains("no cracked bottle \"Cracke/JarC\" for the bottle \"Jar\""));
}

}  // namespace
}  // namespace game::testing
