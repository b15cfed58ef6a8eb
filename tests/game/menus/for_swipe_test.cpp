// The swipe detector of the home screen and the level map: the first touch's
// horizontal move, longer than a sixth of the screen, writes "Left" or "Right" once per
// touch, a frame later.
#include "game/menus/for_swipe.h"

#include "tests/game/menus/menus_rig.h"

namespace game::testing {
namespace {

class Swipe : public MenusRig {
protected:
    void SetUp() override {
        MenusRig::SetUp();
        giftNotDue();
        open(0);
        engine::LogBook::clear();
    }
    forSwipe* swipe() { return find<forSwipe>(); }
    int lines(const char* text) { return engine::LogBook::count(text); }
    // One frame per step of the touch. Row 240 of the home screen, between the title
    // and the play button, holds no button, so no touch here taps one.
    void down(float x, float y = 240) {
        input->touchDown({x, y});
        run(1);
    }
    void move(float x, float y = 240) {
        input->touchMove({x, y});
        run(1);
    }
    void up(float x, float y = 240) {
        input->touchUp({x, y});
        run(1);
    }
};

TEST_F(Swipe, DistanceIsASixthOfTheScreenInWholePixels) {
    // The canvas is 1280 wide: 1280 / 6 = 213 in integer arithmetic.
    EXPECT_EQ(swipe()->minSwipeDistX, 213.f);
}

TEST_F(Swipe, ExactlyTheDistanceIsNoSwipeOnePixelMoreIs) {
    const float d = swipe()->minSwipeDistX;
    struct Case {
        const char* name;
        float dx;
        int left, right;
    } cases[] = {
        {"right by exactly the distance", d, 0, 0},
        {"right by one pixel more", d + 1, 0, 1},
        {"left by exactly the distance", -d, 0, 0},
        {"left by one pixel more", -d - 1, 1, 0},
    };
    for (const Case& c : cases) {
        engine::LogBook::clear();
        down(600);
        move(600 + c.dx);
        run(2);
        up(600 + c.dx);
        EXPECT_EQ(lines("Left"), c.left) << c.name;
        EXPECT_EQ(lines("Right"), c.right) << c.name;
    }
    EXPECT_EQ(scene(), 0) << "a swipe moves nothing";
}

TEST_F(Swipe, TheLineComesOnTheFrameAfterTheMove) {
    down(300);
    input->touchMove({800, 240});
    run(1);
    EXPECT_TRUE(swipe()->isTouch);
    EXPECT_EQ(lines("Right"), 0) << "the routine waits zero seconds first";
    run(1);
    EXPECT_EQ(lines("Right"), 1);
}

TEST_F(Swipe, OncePerTouchLeftThenBackRightWritesOnlyLeft) {
    down(900);
    move(500);
    move(300);
    move(1200);
    run(2);
    EXPECT_EQ(lines("Left"), 1);
    EXPECT_EQ(lines("Right"), 0);
    up(1200);
    EXPECT_FALSE(swipe()->isTouch);
    down(200);
    move(700);
    run(1);
    EXPECT_EQ(lines("Right"), 1) << "a new touch after the lift swipes again";
}

TEST_F(Swipe, OnlyTheHorizontalPartCounts) {
    down(600, 150);
    move(600, 290);
    run(2);
    EXPECT_EQ(lines("Left") + lines("Right"), 0) << "straight down";
    up(600, 290);
    down(600, 150);
    move(820, 290);
    run(2);
    EXPECT_EQ(lines("Right"), 1) << "diagonal, 220 across";
}

TEST_F(Swipe, AfterASystemCancelTheNextTouchCannotSwipeUntilLifted) {
    down(900);
    move(300);
    input->cancelTouches();
    run(2);
    ASSERT_EQ(lines("Left"), 1);
    EXPECT_TRUE(swipe()->isTouch) << "a cancel is no lift";
    down(200);
    move(900);
    run(2);
    EXPECT_EQ(lines("Right"), 0);
    up(900);
    down(200);
    move(900);
    run(2);
    EXPECT_EQ(lines("Right"), 1);
}

TEST_F(Swipe, MouseDragsAreNotWatched) {
    input->pointerDown({100, 240});
    run(1);
    input->pointerMove({1000, 240});
    run(3);
    input->pointerUp();
    run(1);
    EXPECT_EQ(lines("Left") + lines("Right"), 0);
    EXPECT_FALSE(swipe()->isTouch);
}

TEST_F(Swipe, TheMapHasOneToo) {
    open(1);
    ASSERT_NE(swipe(), nullptr);
    // Row 160 of the map lies between the title ribbon and the first row of levels.
    down(1000, 160);
    move(400, 160);
    run(1);
    EXPECT_EQ(lines("Left"), 1);
    EXPECT_EQ(scene(), 1) << "a swipe moves nothing";
    EXPECT_EQ(find<LevelSelect>()->dot, 0);
}

}  // namespace
}  // namespace game::testing
