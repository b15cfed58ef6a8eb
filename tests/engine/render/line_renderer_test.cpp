/*
 * Checks the point list of a line renderer, its handling of bad indices and counts, and the world
 * positions and bounds derived from points, width and the object's transform.
 */
#include "engine/render/line_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "render_test_util.h"

namespace engine {
namespace {

TEST(LineRenderer, PointsReadBackAndBadIndicesAreLogged) {
    test::QuietLog quiet;
    Engine engine;
    auto* line = engine.scene().createObject("front band")->addComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    line->setPosition(0, {-0.36f, 1.86f, 0});
    line->setPosition(1, {1, 2, 0});
    EXPECT_EQ(line->position(0), (Vec3{-0.36f, 1.86f, 0}));
    EXPECT_EQ(line->position(1), (Vec3{1, 2, 0}));

    // A new line has two points, so index 2 is one past the end: the write is dropped and the log
    // names both object and index.
    line->setPosition(2, {9, 9, 9});
    EXPECT_TRUE(test::loggedError("front band"));
    EXPECT_TRUE(test::loggedError("index 2"));
    // A bad read yields a zero point, a negative count changes nothing, and a point added by
    // growing starts at zero.
    EXPECT_EQ(line->position(-1), (Vec3{}));
    line->setPositionCount(-1);
    EXPECT_EQ(line->positionCount(), 2);
    line->setPositionCount(3);
    EXPECT_EQ(line->position(2), (Vec3{}));
}

TEST(LineRenderer, LocalPointsMoveWithTheObjectAndBoundsHoldTheWidth) {
    Engine engine;
    GameObject* o = engine.scene().createObject("guide");
    o->transform().setPosition({10, 0, 0});
    auto* line = o->addComponent<LineRenderer>();
    line->setPositions({{0, 0, 0}, {2, 1, 0}});
    line->setWidth(0.5f);
    // Points are in world space by default, so the object's x of 10 is ignored.
    EXPECT_EQ(line->worldPositions()[1], (Vec3{2, 1, 0}));
    Bounds world = line->bounds();
    // Half the width, 0.25, is added on each side in x and y, but not in z.
    EXPECT_EQ(world.min, (Vec3{-0.25f, -0.25f, 0}));
    EXPECT_EQ(world.max, (Vec3{2.25f, 1.25f, 0}));

    line->setUseWorldSpace(false);
    EXPECT_EQ(line->worldPositions()[1], (Vec3{12, 1, 0}));
    // Now the object's position is added: 0 + 10 - 0.25 = 9.75.
    EXPECT_EQ(line->bounds().min, (Vec3{9.75f, -0.25f, 0}));
}

}  // namespace
}  // namespace engine
