/*
 * Follows the registration of a singleton component through creation, duplication and destruction.
 * Each test makes Keeper components on new objects in an empty scene and asks Keeper::Instance()
 * which one is registered. The first one keeps the place until it is destroyed; a second made
 * meanwhile is reported in the log and stays unregistered.
 */
#include "game/common/singleton.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace game {
namespace {

// The base takes the class itself as its argument, so Instance() returns a Keeper.
class Keeper : public Singleton<Keeper> {};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::LogBook::clear();
        // The log book is static and outlives the fixture, so it is emptied here and TearDown
        // turns its echo on again.
        engine::LogBook::setEcho(false);
        engine_.scenes().add("s", [](engine::Scene&) {});
        engine_.loadSceneNow(0);
    }
    void TearDown() override { engine::LogBook::setEcho(true); }
    Keeper* make(const char* name) { return engine_.scene().createObject(name)->addComponent<Keeper>(); }

    engine::Engine engine_;
};

TEST_F(SingletonTest, SecondInstanceLogsItsClassAndStaysUnregistered) {
    Keeper* first = make("first");
    EXPECT_EQ(Keeper::Instance(), first);
    Keeper* second = make("second");
    EXPECT_EQ(Keeper::Instance(), first);
    const auto& lines = engine::LogBook::lines();
    // An ASSERT, because lines[0] is read next and must exist.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLine::Level::Error);
    EXPECT_EQ(lines[0].text, "Trying to instantiate a second instance of singleton class Keeper");
    EXPECT_FALSE(second->isBeingDestroyed()) << "stays in the scene";
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsAbsentAndTheNextOneRegisters) {
    Keeper* first = make("first");
    engine_.scene().destroy(&first->gameObject());
    // The destruction is given a frame to take effect before the registration is looked at.
    engine_.runFrames(1);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    Keeper* next = make("next");
    EXPECT_EQ(Keeper::Instance(), next);
    EXPECT_TRUE(engine::LogBook::lines().empty());
}

// A component that goes away may clear the registration only if it is the registered one.
TEST_F(SingletonTest, UnregisteredCopyGoingAwayLeavesTheRegistrationAlone) {
    Keeper* first = make("first");
    Keeper* second = make("second");
    engine_.scene().destroy(&second->gameObject());
    engine_.runFrames(1);
    EXPECT_EQ(Keeper::Instance(), first);
}

}  // namespace
}  // namespace game
