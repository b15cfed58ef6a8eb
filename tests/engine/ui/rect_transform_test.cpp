/*
 * Checks where UI rectangles end up, from anchors, pivots, offsets and scale down to pixels on a
 * 1280 by 720 canvas. Tables of layouts are built with the UI builder and compared with rectangles
 * worked out by hand, first on the canvas, then inside a parent, then under scaling and paging. y
 * grows downwards, and the layout rectangle and the one on screen are checked apart because scale
 * changes only the second.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_builder.h"

namespace engine::ui {
namespace {

// Compares with the small rounding tolerance of EXPECT_FLOAT_EQ, field by field, so a failure
// names both the case and the side that is off.
void expectRect(Rect got, Rect want, const std::string& name) {
    EXPECT_FLOAT_EQ(got.x, want.x) << name;
    EXPECT_FLOAT_EQ(got.y, want.y) << name;
    EXPECT_FLOAT_EQ(got.w, want.w) << name;
    EXPECT_FLOAT_EQ(got.h, want.h) << name;
}

TEST(RectTransform, AnchoredLayoutsOnTheCanvas) {
    Engine engine;
    GameObject* canvas = createCanvas(engine.scene(), "Canvas");
    struct Case {
        const char* name;
        Layout layout;
        Rect want;
    };
    // Size is the span between the anchors plus the size given, and the pivot of that box goes to
    // the anchor point plus the offset. For the top bar: 1280 - 40 = 1240 wide, and 640 - 1240 / 2
    // = 20 from the left. Layout::at without a pivot uses the anchor as pivot: 1280 - 20 - 100 =
    // 1160. The pager case shows that rectangles are not cut off at the canvas.
    const Case cases[] = {
        {"centred", Layout::centred({0, 0}, {200, 100}), {540, 310, 200, 100}},
        {"centred, moved", Layout::centred({30, -40}, {200, 100}), {570, 270, 200, 100}},
        {"top left corner", Layout::at({0, 0}, {20, 30}, {100, 50}), {20, 30, 100, 50}},
        {"bottom right corner", Layout::at({1, 1}, {-20, -10}, {100, 50}), {1160, 660, 100, 50}},
        {"top right, centre pivot",
         Layout::at({1, 0}, {-70, 60}, {100, 80}, {0.5f, 0.5f}),
         {1160, 20, 100, 80}},
        {"whole canvas", Layout::fill(), {0, 0, 1280, 720}},
        {"margins", Layout::fill(10, 20, 30, 40), {10, 20, 1240, 660}},
        {"top bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 80}}, {20, 0, 1240, 80}},
        {"pivot at bottom left",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}},
         {640, 260, 100, 100}},
        {"pager on page two", Layout::centred({-1300, 0}, {200, 100}), {-760, 310, 200, 100}},
    };
    for (const Case& c : cases) {
        GameObject* o = createUiObject(*canvas, c.name, c.layout);
        expectRect(o->getComponent<RectTransform>()->rect(), c.want, c.name);
        expectRect(o->getComponent<RectTransform>()->screenRect(), c.want, c.name);
    }
}

TEST(RectTransform, ChildrenLayOutInsideTheirParent) {
    Engine engine;
    GameObject* canvas = createCanvas(engine.scene(), "Canvas");
    GameObject* card = createUiObject(*canvas, "card", Layout::at({0, 0}, {100, 100}, {400, 300}));
    struct Case {
        const char* name;
        Layout layout;
        Rect want;
    };
    // The card spans 100 to 500 across and 100 to 400 down, so a 50 pixel box in its far corner
    // starts at 450, 350.
    const Case cases[] = {
        {"corner of the card", Layout::at({1, 1}, {0, 0}, {50, 50}), {450, 350, 50, 50}},
        {"inside with margins", Layout::fill(10, 10, 10, 10), {110, 110, 380, 280}},
        {"left half", {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {100, 100, 200, 300}},
    };
    for (const Case& c : cases) {
        GameObject* o = createUiObject(*card, c.name, c.layout);
        expectRect(o->getComponent<RectTransform>()->rect(), c.want, c.name);
    }
    // A plain grouping object without a RectTransform is its parent's rectangle.
    GameObject* group = engine.scene().createObject("group", card);
    GameObject* inGroup = createUiObject(*group, "in group", Layout::at({1, 1}, {0, 0}, {50, 50}));
    expectRect(layoutRectOf(*group), {100, 100, 400, 300}, "group");
    expectRect(inGroup->getComponent<RectTransform>()->rect(), {450, 350, 50, 50}, "in group");
}

TEST(RectTransform, ScaleGrowsAboutThePivotAndCarriesTheChildren) {
    Engine engine;
    GameObject* canvas = createCanvas(engine.scene(), "Canvas");
    GameObject* popup = createUiObject(*canvas, "popup", Layout::centred({0, 0}, {200, 100}));
    GameObject* corner = createUiObject(*popup, "corner", Layout::at({0, 0}, {0, 0}, {50, 50}));
    // The pivot is the canvas centre (640, 360), so the left edge goes from 100 to 200 pixels away
    // from it: 640 - 200 = 440. The child's corner moves the same way and its 50 pixels become
    // 100.
    popup->getComponent<RectTransform>()->setScale({2, 2});
    expectRect(popup->getComponent<RectTransform>()->rect(), {540, 310, 200, 100},
               "layout keeps its size");
    expectRect(screenRectOf(*popup), {440, 260, 400, 200}, "popup on screen");
    expectRect(screenRectOf(*corner), {440, 260, 100, 100}, "child on screen");

    // The pressed look is drawn, not hit-tested.
    auto* rt = corner->getComponent<RectTransform>();
    // Shrinks about the middle of the box, not its top left pivot: 440 + 25 = 465. The second
    // argument of screenRectOf asks for the drawn rectangle; without it a button would slip from
    // under the finger as it shrinks.
    rt->setPressScale(0.5f);
    expectRect(screenRectOf(*corner), {440, 260, 100, 100}, "hit area");
    expectRect(screenRectOf(*corner, true), {465, 285, 50, 50}, "drawn pressed");
}

TEST(RectTransform, PagerMovesContentByAnchoredX) {
    Engine engine;
    GameObject* canvas = createCanvas(engine.scene(), "Canvas");
    GameObject* content = createUiObject(*canvas, "Level", Layout::fill());
    GameObject* page2 = createUiObject(*content, "page 2", Layout::centred({1300, 0}, {1200, 600}));
    auto* rt = content->getComponent<RectTransform>();
    // The page starts at 640 + 1300 - 600 = 1340, off the canvas, and moving its parent by -1300
    // brings it to 40.
    rt->setAnchoredPosition({rt->anchoredPosition().x - 1300, 0});
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{-1300, 0}));
    expectRect(screenRectOf(*page2), {40, 60, 1200, 600}, "second page in view");
}

}  // namespace
}  // namespace engine::ui
