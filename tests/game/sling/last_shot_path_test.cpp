#include "game/sling/last_shot_path.h"

#include <gtest/gtest.h>

#include "tests/game/sling/sling_rig.h"

namespace game::testing {
namespace {

// The rig's level with the path on the ball, as the level builder adds it; no ground,
// so a launched ball flies on and never comes back to the sling unless put there.
class LastShotPathTest : public SlingRig {
public:
    void SetUp() override {
        SlingRig::SetUp();
        engine_.scenes().add("sling with path", [this](engine::Scene& s) {
            build(s);
            path = skull->gameObject().addComponent<LastShotPath>();
            path->dotTemplate = {"lastShotDot", [](engine::GameObject& o) {
                                     o.addComponent<engine::SpriteRenderer>("test/dot");
                                 }};
        });
    }
    void start() {
        engine_.loadSceneNow(1);
        engine_.runFrames(1);
    }
    void shoot(Vec2 finger) {
        press(kRest.xy());
        drag(finger);
        release();
    }
    LastShotPath* path = nullptr;
};

TEST_F(LastShotPathTest, DotsFollowTheFlightEvenlyAndStayUntilTheNextRelease) {
    start();
    EXPECT_EQ(path->shown(), 0) << "nothing before the first shot";
    shoot({-7, 0.5f});
    ASSERT_EQ(path->shown(), 1) << "the release frame marks where the ball left";
    EXPECT_NEAR(path->dotPosition(0).x, -7, 1e-5f);
    EXPECT_NEAR(path->dotPosition(0).y, 0.5f, 1e-5f);
    EXPECT_EQ(path->dotPosition(0).z, 2) << "at the aim dots' depth";
    engine_.runFrames(30);
    const int afterHalfASecond = path->shown();
    EXPECT_GT(afterHalfASecond, 5);
    for (int i = 1; i < afterHalfASecond; ++i) {
        const float step = engine::distance(path->dotPosition(i), path->dotPosition(i - 1));
        // One dot a frame at most: a dot is dropped once the ball is kSpacing past the last
        // one, and the ball flies 0.17 m a frame here.
        EXPECT_GE(step, LastShotPath::kSpacing) << "dot " << i;
        EXPECT_LT(step, LastShotPath::kSpacing + 0.2f) << "dot " << i;
    }

    // Back in the sling: the path stays as it was.
    skull->ResetPosition();
    engine_.runFrames(10);
    EXPECT_EQ(path->shown(), afterHalfASecond);

    // The next release clears it and starts again where the ball leaves.
    shoot({-6.5f, 0.2f});
    EXPECT_EQ(path->shown(), 1);
    EXPECT_NEAR(path->dotPosition(0).x, -6.5f, 1e-5f);
    EXPECT_NEAR(path->dotPosition(0).y, 0.2f, 1e-5f);
}

TEST_F(LastShotPathTest, ALongFlightKeepsItsFirstDots) {
    start();
    gc->maxPositionOfCamera = 1e6f;  // the camera follows: the ball never leaves the screen
    shoot({-7.5f, 0.f});
    engine_.runFrames(120);
    const Vec3 last = path->dotPosition(LastShotPath::kDots - 1);
    engine_.runFrames(600);
    EXPECT_EQ(path->shown(), LastShotPath::kDots);
    EXPECT_EQ(path->dotPosition(LastShotPath::kDots - 1), last) << "no dot is taken back for a later place";
}

}  // namespace
}  // namespace game::testing
