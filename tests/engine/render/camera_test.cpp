/*
 * Checks how an orthographic camera converts between canvas pixels and world units, and how one
 * camera is chosen as the main one. Each test builds its own Engine and puts cameras in its scene
 * through makeCamera. The expected numbers rest on a 1280x720 canvas and a default size of 5,
 * which is half the view height: 720 px over 10 units gives 72 px a unit. Screen y grows downwards
 * and world y upwards, so the sign flips between the two.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "render_test_util.h"

namespace engine {
namespace {

Camera* makeCamera(Scene& scene, Vec3 at, const std::string& name = "Main Camera") {
    GameObject* o = scene.createObject(name);
    o->transform().setPosition(at);
    return o->addComponent<Camera>();
}

TEST(Camera, ScreenAndWorldMapBothWaysAcrossTheCanvas) {
    Engine engine;
    Camera* cam = makeCamera(engine.scene(), {0, 0, -10});
    // Half the canvas width in units: 640 / 72 is about 8.89, which has no exact float, so the
    // corner cases are compared with a tolerance.
    const float left = -640.f / 72.f;
    struct Case {
        const char* name;
        Vec2 screen;
        Vec3 world;
        bool exact;  // the numbers are exact in binary floating point
    };
    const Case cases[] = {
        {"centre", {640, 360}, {0, 0, -10}, true},
        {"top left", {0, 0}, {left, 5, -10}, false},
        {"top right", {1280, 0}, {-left, 5, -10}, false},
        {"bottom left", {0, 720}, {left, -5, -10}, false},
        {"bottom right", {1280, 720}, {-left, -5, -10}, false},
        {"one unit up right", {712, 288}, {1, 1, -10}, true},
        {"half unit down left", {604, 396}, {-0.5f, -0.5f, -10}, true},
        {"top middle", {640, 0}, {0, 5, -10}, true},
    };
    for (const Case& c : cases) {
        Vec3 w = cam->screenToWorld(c.screen);
        Vec2 back = cam->worldToScreen(w);
        if (c.exact) {
            EXPECT_EQ(w, c.world) << c.name;
            EXPECT_EQ(back, c.screen) << c.name;
        } else {
            EXPECT_NEAR(w.x, c.world.x, 1e-5f) << c.name;
            EXPECT_NEAR(w.y, c.world.y, 1e-5f) << c.name;
            EXPECT_EQ(w.z, c.world.z) << c.name;
            // The pixel tolerance is wider because a world error is scaled by 72 on the way back:
            // 1e-5 units become about 7e-4 px.
            EXPECT_NEAR(back.x, c.screen.x, 1e-3f) << c.name;
            EXPECT_NEAR(back.y, c.screen.y, 1e-3f) << c.name;
        }
    }
}

TEST(Camera, FollowsItsTransformAndSize) {
    Engine engine;
    Camera* cam = makeCamera(engine.scene(), {3, -2, -10});
    EXPECT_EQ(cam->screenToWorld({640, 360}), (Vec3{3, -2, -10}));
    // One unit right of and above the camera at (3, -2): 640 + 72 = 712 and 360 - 72 = 288.
    EXPECT_EQ(cam->worldToScreen({4, -1, 0}), (Vec2{712, 288}));
    // The second argument is a distance in front of the camera, so z is -10 + 10 = 0; without it
    // the point keeps the camera's own z.
    EXPECT_EQ(cam->screenToWorld({640, 360}, 10).z, 0.f);

    cam->setOrthographicSize(2.5f);  // zoomed in twice: 144 px a unit
    EXPECT_EQ(cam->pixelsPerUnit(), 144.f);
    EXPECT_EQ(cam->worldToScreen({4, -1, 0}), (Vec2{784, 216}));
    Rect view = cam->viewRect();
    EXPECT_EQ(view.h, 5.f);
    EXPECT_NEAR(view.w, 5.f * 16 / 9, 1e-5f);
    EXPECT_NEAR(view.x + view.w / 2, 3.f, 1e-5f);
}

TEST(Camera, RefusesASizeThatIsNotPositive) {
    test::QuietLog quiet;
    Engine engine;
    Camera* cam = makeCamera(engine.scene(), {});
    cam->setOrthographicSize(0);
    cam->setOrthographicSize(-3);
    // Both refused calls leave the default size in place.
    EXPECT_EQ(cam->orthographicSize(), 5.f);
    EXPECT_TRUE(test::loggedError("Main Camera"));
}

TEST(Camera, MainPrefersTheTaggedShownCamera) {
    Engine engine;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = makeCamera(engine.scene(), {}, "first");
    EXPECT_EQ(Camera::main(), first);
    Camera* tagged = makeCamera(engine.scene(), {}, "tagged");
    tagged->gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    tagged->setEnabled(false);
    // A lone untagged camera is good enough as a fallback, but a disabled component or an inactive
    // object rules a camera out, tagged or not.
    EXPECT_EQ(Camera::main(), first);
    tagged->setEnabled(true);
    tagged->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
