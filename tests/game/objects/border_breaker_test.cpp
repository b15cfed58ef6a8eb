// The "OutOfMap" border breaks a target bottle of either kind that reaches it, counted as
// any break, and leaves everything else alone; the last one completes the level.
#include "game/objects/border_breaker.h"
#include "game/objects/standing_bottles.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

class BorderBreakerTest : public ObjectsRig {
public:
    // The base set-up goes first because it loads the scene the wall is created in. The wall is 1
    // wide and centred on 9.39, so its inner face is at x = 8.89, and a bottle placed at 8.9
    // already overlaps it.
    void SetUp() override {
        ObjectsRig::SetUp();
        GameObject* wall = object("OutOfMapRight", {9.39f, 10, 0});
        wall->setTag("OutOfMap");
        box(*wall, {1, 30});
        border = wall->addComponent<BorderBreaker>();
    }
    BorderBreaker* border = nullptr;
};

TEST_F(BorderBreakerTest, EitherKindOfBottleBreaksThereAndNothingElseDoes) {
    struct Case {
        const char* name;
        const char* tag;
        bool breaks;
    };
    const Case cases[] = {
        {"B3", "Bottle", true}, {"NB4", "NBottle", true}, {"B1", "Breake", false}, {"B2", "RollerStone", false},
        {"Skull", "Skull", false}, {"B5", "Untagged", false},
    };
    for (const Case& c : cases) {
        // Set back to 2 on each pass, so a break leaves 1 and never reaches the 0 that completes a
        // level.
        counters->BottleTotal = 2;
        GameObject* thing = bottle(c.name, {8.9f, 0.4f, 0}, c.tag);
        // Earlier cracks still count, as their 10 s clips are playing, so only the difference
        // belongs to this case.
        const int cracksBefore = plays("glass_crack");
        border->onContactBegin(touching(thing));
        EXPECT_EQ(counters->BottleTotal, c.breaks ? 1 : 2) << c.tag;
        EXPECT_EQ(plays("glass_crack") - cracksBefore, c.breaks ? 1 : 0) << c.tag;
        EXPECT_EQ(scene().find(std::string(c.name) + "C") != nullptr, c.breaks) << c.tag << ": its cracked bottle";
        // Count, sound and cracked bottle are checked straight after the contact; the bottle's own
        // removal is checked a frame later.
        engine_.runFrames(1);
        EXPECT_EQ(scene().find(c.name) == nullptr, c.breaks) << c.tag;
        // Only a survivor is destroyed here: a broken bottle is already gone and the pointer to it
        // is stale.
        if (!c.breaks) scene().destroy(thing);
        engine_.runFrames(1);
    }
    EXPECT_FALSE(GameManager::isLevelComplate) << "one bottle of two each time";
}

TEST_F(BorderBreakerTest, TheLastBottleBrokenThereCompletesTheLevel) {
    object("GameManager", {})->addComponent<GameManager>();
    engine_.runFrames(1);
    counters->BottleTotal = 1;
    // No frame runs after this contact, so the count, the flag and the routine all come from the
    // call itself.
    border->onContactBegin(touching(bottle("NB4", {8.9f, 0.4f, 0}, "NBottle")));
    EXPECT_EQ(counters->BottleTotal, 0);
    EXPECT_TRUE(GameManager::isLevelComplate);
    EXPECT_EQ(border->runningRoutines(), 1) << "the decision routine, owned by the border";
}

// What the state dump and the refused continue read: standing bottles, on screen or not.
TEST_F(BorderBreakerTest, StandingBottlesSayWhereTheyAreAndWhetherOnScreen) {
    bottle("B3", {2, 1, 0});
    bottle("NB4", {9.2f, 1, 0}, "NBottle");
    GameObject* gone = bottle("B5", {3, 1, 0});
    // Destroyed with no frame run afterwards, yet the dump below must already leave it out.
    scene().destroy(gone);
    EXPECT_TRUE(bottleOutOfReach(scene()));
    const nlohmann::json dump = standingBottlesJson(scene());
    ASSERT_EQ(dump.size(), 2u) << dump.dump();
    EXPECT_EQ(dump[0], (nlohmann::json{{"name", "B3"}, {"position", {2.f, 1.f}}, {"onScreen", true}}));
    EXPECT_EQ(dump[1]["name"], "NB4");
    EXPECT_EQ(dump[1]["onScreen"], false);
    // B3 still stands on screen, so NB4 at x = 9.2 was the only bottle out of reach.
    scene().destroy(scene().find("NB4"));
    EXPECT_FALSE(bottleOutOfReach(scene()));
}

}  // namespace
}  // namespace game::testing
