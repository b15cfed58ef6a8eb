// Windmills turn at their speed in game time, the way DirectRight says.
#include "game/objects/wind_mill.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

class WindMillTest : public ObjectsRig {};

TEST_F(WindMillTest, TurnsAtItsSpeedClockwiseWhenNotDirectRightAndStopsWhenPaused) {
    struct Case {
        const char* name;
        bool directRight;
        float speed;
        float timeScale;
        float perFrame;  // degrees, counter-clockwise positive
    };
    // At 60 frames a second a speed of 40 gives two thirds of a degree a frame, so 60 frames turn
    // the mill from 10 to 50 degrees. The time scale multiplies this: at 0.5 it makes 20 degrees,
    // at 0 none.
    const std::vector<Case> cases = {
        {"default: counter-clockwise", true, 40, 1, 40.f / 60.f},
        {"DirectRight false: clockwise", false, 40, 1, -40.f / 60.f},
        {"faster", true, 90, 1, 90.f / 60.f},
        {"half speed time", false, 40, 0.5f, -20.f / 60.f},
        {"paused", true, 40, 0, 0},
    };
    for (const Case& c : cases) {
        engine_.time().timeScale = 1;
        GameObject* o = object("windmill", {0, 5, 0});
        o->transform().setRotation(10);
        auto* mill = o->addComponent<WindMill>();
        mill->DirectRight = c.directRight;
        mill->speed = c.speed;
        engine_.time().timeScale = c.timeScale;
        // Starting from 10 shows that the mill adds to the rotation it was given. The first frame
        // already counts as a turn.
        float expected = 10;
        for (int k = 0; k < 60; ++k) {
            engine_.runFrames(1);
            expected += c.perFrame;
            ASSERT_NEAR(o->transform().localRotation(), expected, 1e-3f) << c.name << " frame " << k + 1;
        }
        // For clockwise the mill negates its own speed field, and does so just once: 40 reads -40
        // after 60 frames.
        EXPECT_EQ(mill->speed, c.directRight ? c.speed : -c.speed) << c.name;
        scene().destroy(o);
    }
    engine_.time().timeScale = 1;
}

}  // namespace
}  // namespace game::testing
