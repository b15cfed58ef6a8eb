/*
 * Checks the size and bounds a sprite renderer reports, how it finds its sprite, and which sprites
 * the library refuses. The geometry tests hand the renderer a sprite pointer and compare its world
 * box with one worked out by hand. The lookup test gives only a name and changes the library entry
 * behind it. The library outlives each test's Engine, so names left by one test are still there
 * for the next.
 */
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "render_test_util.h"

namespace engine {
namespace {

// 200 x 100 pixels at 100 per unit: 2 x 1 world units.
SpritePtr plank(Vec2 pivot) {
    // Each call replaces the entry of that name, but a renderer given the returned pointer keeps
    // its own sprite, so cases with different pivots do not disturb each other.
    return test::solidSprite("test/plank", 200, 100, {200, 120, 60, 255}, 100, pivot);
}

TEST(SpriteRenderer, BoundsFollowPivotScaleRotationAndFlip) {
    Engine engine;
    struct Case {
        const char* name;
        Vec2 pivot;
        Vec3 position;
        Vec3 scale;
        float rotation;
        bool flipX;
        Vec2 min, max;
    };
    const float d45 = 1.5f * 0.70710678f;  // half of (2 cos 45 + 1 sin 45)
    // Pivot y counts down from the top edge, so {0.5, 1} puts the whole sprite above its position.
    // Scaling works about the pivot: centred at x 1, a half width of 1 times 2 gives -1 to 3. In
    // the last case the unrotated box is x 0 to 2, y -1 to 0; a counterclockwise quarter turn
    // takes (x, y) to (-y, x), giving x 0 to 1, y 0 to 2.
    const Case cases[] = {
        {"centre pivot", {0.5f, 0.5f}, {1, 2, 0}, {1, 1, 1}, 0, false, {0, 1.5f}, {2, 2.5f}},
        {"scaled", {0.5f, 0.5f}, {1, 2, 0}, {2, 3, 1}, 0, false, {-1, 0.5f}, {3, 3.5f}},
        {"quarter turn", {0.5f, 0.5f}, {1, 2, 0}, {1, 1, 1}, 90, false, {0.5f, 1}, {1.5f, 3}},
        {"eighth turn", {0.5f, 0.5f}, {0, 0, 0}, {1, 1, 1}, 45, false, {-d45, -d45}, {d45, d45}},
        {"bottom middle pivot", {0.5f, 1}, {0, 0, 0}, {1, 1, 1}, 0, false, {-1, 0}, {1, 1}},
        {"top left pivot", {0, 0}, {0, 0, 0}, {1, 1, 1}, 0, false, {0, -1}, {2, 0}},
        {"top left pivot, flipped", {0, 0}, {0, 0, 0}, {1, 1, 1}, 0, true, {-2, -1}, {0, 0}},
        {"top left pivot, negative scale",
         {0, 0},
         {0, 0, 0},
         {-1, 1, 1},
         0,
         false,
         {-2, -1},
         {0, 0}},
        {"top left pivot, quarter turn", {0, 0}, {0, 0, 0}, {1, 1, 1}, 90, false, {0, 0}, {1, 2}},
    };
    for (const Case& c : cases) {
        GameObject* o = engine.scene().createObject(c.name);
        auto* sr = o->addComponent<SpriteRenderer>(plank(c.pivot));
        // The transform changes after the component is added, so bounds must reflect its current
        // values.
        o->transform().setPosition(c.position);
        o->transform().setLocalScale(c.scale);
        o->transform().setRotation(c.rotation);
        sr->setFlipX(c.flipX);
        Bounds b = sr->bounds();
        EXPECT_NEAR(b.min.x, c.min.x, 1e-5f) << c.name;
        EXPECT_NEAR(b.min.y, c.min.y, 1e-5f) << c.name;
        EXPECT_NEAR(b.max.x, c.max.x, 1e-5f) << c.name;
        EXPECT_NEAR(b.max.y, c.max.y, 1e-5f) << c.name;
    }
}

TEST(SpriteRenderer, ParentScaleCountsAndSizeIsAbsolute) {
    Engine engine;
    GameObject* parent = engine.scene().createObject("area");
    // Scales multiply down the tree: -1.5 times 2 is -3, and 2 units wide becomes 6. The negative
    // sign mirrors the sprite but must not make its size negative.
    parent->transform().setLocalScale({-1.5f, 2, 1});
    GameObject* child = engine.scene().createObject("touch", parent);
    auto* sr = child->addComponent<SpriteRenderer>(plank({0.5f, 0.5f}));
    child->transform().setLocalScale({2, 1, 1});
    EXPECT_EQ(sr->size(), (Vec2{6, 2}));
    EXPECT_NEAR(sr->bounds().size().x, 6.f, 1e-5f);
    EXPECT_NEAR(sr->bounds().size().y, 2.f, 1e-5f);
}

TEST(SpriteRenderer, ByNameSeesTheSpriteRegisteredAtDrawTime) {
    test::QuietLog quiet;
    Engine engine;
    // An entry left under this name would let the first lookup succeed.
    SpriteLibrary::remove("test/late");
    auto* sr = engine.scene().createObject("late")->addComponent<SpriteRenderer>("test/late");
    EXPECT_EQ(sr->sprite(), nullptr);
    EXPECT_TRUE(test::loggedError("test/late"));
    // Without a sprite the bounds have zero size, so callers still get a usable box.
    Bounds empty = sr->bounds();
    EXPECT_EQ(empty.size(), (Vec3{}));

    SpritePtr one = test::solidSprite("test/late", 50, 50, {1, 2, 3, 255});
    EXPECT_EQ(sr->sprite(), one);
    SpritePtr two = test::solidSprite("test/late", 100, 50, {1, 2, 3, 255});
    EXPECT_EQ(sr->sprite(), two);
    // A replacement has its own id even under the same name, so the id tells the two apart.
    EXPECT_NE(one->id, two->id);
    EXPECT_EQ(sr->size(), (Vec2{1, 0.5f}));

    // Held by pointer: a later replacement under the name does not change it.
    sr->setSprite(one);
    test::solidSprite("test/late", 10, 10, {1, 2, 3, 255});
    EXPECT_EQ(sr->sprite(), one);
}

TEST(SpriteLibrary, RefusesBadSpritesNamingThem) {
    test::QuietLog quiet;
    Image bad = test::solidImage(4, 4, {0, 0, 0, 255});
    // One byte short: 63 where 4 x 4 pixels need 64.
    bad.rgba.pop_back();
    struct Case {
        const char* name;
        std::string sprite;
        Image image;
        float ppu;
        Vec2 pivot;
        int border;
        const char* why;
    };
    // NaN has its own case because a check such as ppu <= 0 is false for it. A border of 2 on both
    // sides uses up all 4 pixels and leaves no middle to stretch.
    const Case cases[] = {
        {"empty name", "", test::solidImage(4, 4, {}), 100, {0.5f, 0.5f}, 0, "name is empty"},
        {"empty image", "t/empty", Image{}, 100, {0.5f, 0.5f}, 0, "image is empty"},
        {"short buffer", "t/short", bad, 100, {0.5f, 0.5f}, 0, "bytes"},
        {"zero ppu", "t/ppu0", test::solidImage(4, 4, {}), 0, {0.5f, 0.5f}, 0, "pixels per unit"},
        {"nan ppu",
         "t/ppunan",
         test::solidImage(4, 4, {}),
         std::nanf(""),
         {0.5f, 0.5f},
         0,
         "pixels per unit"},
        {"pivot outside", "t/pivot", test::solidImage(4, 4, {}), 100, {1.5f, 0.5f}, 0, "pivot"},
        {"border too wide", "t/border", test::solidImage(4, 4, {}), 100, {0.5f, 0.5f}, 2, "border"},
    };
    for (const Case& c : cases) {
        // Several cases expect the same words, so an earlier case's error could otherwise satisfy
        // this one.
        LogBook::clear();
        EXPECT_EQ(SpriteLibrary::add(c.sprite, c.image, c.ppu, c.pivot, c.border), nullptr)
            << c.name;
        // The quotes matter for the empty name: a bare empty fragment would match any error.
        EXPECT_TRUE(test::loggedError("'" + c.sprite + "'")) << c.name;
        EXPECT_TRUE(test::loggedError(c.why)) << c.name;
        EXPECT_FALSE(SpriteLibrary::has(c.sprite)) << c.name;
    }
}

}  // namespace
}  // namespace engine
