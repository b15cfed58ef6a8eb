// The shelf sound: one clink when a bottle stops touching the shelf, none when it
// starts, none for anything else.
#include "game/objects/bb.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

class ShelfSoundTest : public ObjectsRig {};

TEST_F(ShelfSoundTest, ABottleLeavingTheShelfClinksOnceAndLandingIsSilent) {
    GameObject* shelf = object("shelf", {0, 0, 0});
    box(*shelf, {3, 0.24f});
    shelf->addComponent<BB>();
    GameObject* b = bottle("B1", {0, 0.53f, 0});
    engine_.runFrames(30);  // standing on it
    EXPECT_EQ(plays("bottle_clink"), 0);

    b->transform().setPosition({0, 3, 0});  // lifted clear
    engine_.runFrames(2);
    EXPECT_EQ(plays("bottle_clink"), 1);
}

TEST_F(ShelfSoundTest, OnlyBottlesClink) {
    auto* sound = object("shelf", {})->addComponent<BB>();
    struct Case {
        std::string tag;
        int clinks;
    };
    const std::vector<Case> cases = {{"Bottle", 1}, {"NBottle", 0}, {"Breake", 0}, {"Skull", 0}, {"Untagged", 0}};
    for (const Case& c : cases) {
        engine_.runFrames(700);  // the previous clink has finished
        GameObject* o = object("thing", {}, c.tag);
        sound->onContactBegin(touching(o));
        EXPECT_EQ(plays("bottle_clink"), 0) << c.tag << ": the start of a touch";
        sound->onContactEnd(touching(o));
        EXPECT_EQ(plays("bottle_clink"), c.clinks) << c.tag;
        scene().destroy(o);
    }
}

}  // namespace
}  // namespace game::testing
