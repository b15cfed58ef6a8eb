// Movers: their three speeds, the start from a bound and the turn at the other.
#include "game/objects/objrct_move.h"
#include "tests/game/objects/objects_rig.h"

namespace game::testing {
namespace {

class MoverTest : public ObjectsRig {
public:
    // The fields are set straight after the component is added and before a frame runs, so the
    // mover's first frame already sees the case's bounds and flags.
    objrct_move* mover(Vec3 at, float starty, float endy, bool zpos, bool horizontal) {
        GameObject* o = object("mover", at);
        auto* m = o->addComponent<objrct_move>();
        m->starty = starty;
        m->endy = endy;
        m->zpos = zpos;
        m->ishorizontal = horizontal;
        return m;
    }
    static float coordinate(objrct_move* m, bool alongX) {
        const Vec3 p = m->transform().localPosition();
        return alongX ? p.x : p.y;
    }
};

// The first frame only picks the heading; the moving starts on the second. That is why each case
// runs 1 frame and then 60 more for one full second: from 1 at 1.8 a second the coordinate reaches
// 2.8, far from the bound at 100.
TEST_F(MoverTest, SpeedsAreSlowVerticalFastVerticalAndHorizontal) {
    struct Case {
        const char* name;
        bool zpos, horizontal;
        bool alongX;
        float speed;
    };
    const std::vector<Case> cases = {
        {"neither: vertical at 0.6", false, false, false, 0.6f},
        {"zpos: vertical at 1.8", true, false, false, 1.8f},
        {"ishorizontal: horizontal at 1.8", false, true, true, 1.8f},
        {"zpos wins over ishorizontal", true, true, false, 1.8f},
    };
    for (const Case& c : cases) {
        objrct_move* m = mover({1, 1, 0.5f}, 1, 100, c.zpos, c.horizontal);  // on starty
        engine_.runFrames(1);
        EXPECT_EQ(coordinate(m, c.alongX), 1) << c.name << ": still on its first frame";
        EXPECT_TRUE(m->headingToEnd()) << c.name;
        engine_.runFrames(60);
        EXPECT_NEAR(coordinate(m, c.alongX), 1 + c.speed, 1e-4f) << c.name << ": one second of moving";
        const Vec3 p = m->transform().localPosition();
        // Both x and y start at 1, so the axis that is not driven must still read exactly 1.
        EXPECT_EQ(c.alongX ? p.y : p.x, 1) << c.name << ": the other axis stays";
        EXPECT_EQ(p.z, 0.5f) << c.name;
        scene().destroy(&m->gameObject());
    }
}

TEST_F(MoverTest, FromStartyToEndyAndStraightBack) {
    // 1.8 m/s between 0 and 0.9: 0.03 a frame, 30 frames each way.
    objrct_move* m = mover({0, 0, 0}, 0, 0.9f, true, false);
    engine_.runFrames(1);
    float y = 0;
    int frame = 1;
    // The heading flips on the frame that reaches endy, so the last y read in the loop is the
    // turning point. The limit of 100 frames ends the loop should the mover never turn.
    while (m->headingToEnd() && frame < 100) {
        engine_.runFrames(1);
        ++frame;
        const float now = coordinate(m, false);
        ASSERT_GT(now, y) << "frame " << frame;
        y = now;
    }
    // Compared exactly, because the last step is cut short at endy instead of running past it.
    EXPECT_EQ(y, 0.9f) << "turns on the frame it reaches endy";
    // 30 steps of 0.03 from frame 2, and one more sliver where 32-bit rounding leaves one.
    EXPECT_GE(frame, 31);
    EXPECT_LE(frame, 32);
    engine_.runFrames(1);
    EXPECT_LT(coordinate(m, false), 0.9f) << "and moves back on the next";
    EXPECT_TRUE(m->headingToStart());
}

TEST_F(MoverTest, WhereItIsPlacedDecidesWhetherAndWhereItSetsOff) {
    struct Case {
        const char* name;
        float at, starty, endy;
        float after;  // y after 31 frames at 0.6 m/s (0.01 a frame from frame 2)
    };
    // In 31 frames there are 30 steps of 0.01, so 0.5 becomes 0.8 and 3.5 becomes 3.2. In the last
    // case the mover is below starty and heads for endy, which lies under it: 2 reaches 1.9 after
    // 10 steps and stops there.
    const std::vector<Case> cases = {
        {"below starty: up towards endy", 0.5f, 1, 3, 0.8f},
        {"above endy: down towards starty", 3.5f, 1, 3, 3.2f},
        {"strictly between: stays", 2, 1, 3, 2},
        {"starty above endy: ends at endy", 2, 3, 1.9f, 1.9f},
    };
    for (const Case& c : cases) {
        objrct_move* m = mover({0, c.at, 0}, c.starty, c.endy, false, false);
        engine_.runFrames(31);
        EXPECT_NEAR(coordinate(m, false), c.after, 1e-4f) << c.name;
        engine_.runFrames(600);
        // Of these cases only the one with its bounds the wrong way round is checked again after
        // 600 more frames; the movers that set off between ordered bounds are by then somewhere on
        // their way.
        if (c.starty >= c.endy) {
            EXPECT_EQ(coordinate(m, false), c.endy) << c.name << ": stays at endy";
        }
        scene().destroy(&m->gameObject());
    }
}

TEST_F(MoverTest, APausedGameHoldsItStill) {
    objrct_move* m = mover({0, 0, 0}, 0, 5, true, false);
    engine_.runFrames(10);
    // By now the mover has made 9 steps of 0.03 and is well short of 5, so standing still
    // afterwards is due to the time scale and not to a bound.
    const float y = coordinate(m, false);
    engine_.time().timeScale = 0;
    engine_.runFrames(30);
    EXPECT_EQ(coordinate(m, false), y);
    engine_.time().timeScale = 1;
}

}  // namespace
}  // namespace game::testing
