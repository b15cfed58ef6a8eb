/*
 * Plays shots in the hand-built sling level and checks what the ball does from the press to its
 * return to rest. press(), drag() and release() feed the scripted pointer and run one frame
 * apiece; the tests then read the ball, its body, the bands, the dots, the camera and the
 * controller. Time is counted in frames of 1/60 s. start() loads the scene afresh and refills
 * pointers such as skull, gc and body, so it has to come before anything that uses them. Stored
 * preferences, GameManager's statics and the time scale outlive a reload, so tests with several
 * cases must allow for them.
 */
#include "game/sling/skull.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/box_collider2d.h"
#include "tests/game/sling/sling_rig.h"

namespace game::testing {
namespace {

class SkullTest : public SlingRig {
protected:
    // No gravity on the ball: a ball let go without a pull is still at once, so the
    // settle-and-reset timing can be counted from a known frame.
    void floatingBall() { body->setGravityScale(0); }

    // Press on the ball and let go without pulling: launched, at rest from the next frame.
    void deadShot() {
        // The ball is let go on its rest point, so the pull and with it the impulse are zero. The
        // ASSERT below leaves just this helper when it fails; the calling test runs on.
        press(kRest.xy());
        release();
        ASSERT_TRUE(skull->isBallThrown);
    }
};

TEST_F(SkullTest, StartUpRestsTheBallInTheSlingWithoutCountingABall) {
    start();
    EXPECT_EQ(skull->center, kRest);
    EXPECT_EQ(skull->slingpos, kRest);
    EXPECT_EQ(skull->gameController.get(), gc);
    EXPECT_NE(skull->insideCol, nullptr);
    // The reset at start-up goes through the same path as later ones but is free: it clears this
    // flag and leaves the total at 3.
    EXPECT_FALSE(skull->gameJustStart) << "used up by the start-up reset";
    EXPECT_EQ(gc->lifeTotal, 3);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(skull->circleCol2D->isTrigger());
    ASSERT_NE(skull->followParti, nullptr);
    EXPECT_FALSE(skull->followParti->activeSelf());
    EXPECT_EQ(skull->followParti->transform().parent(), &skull->gameObject());
    EXPECT_EQ(skull->followParti->transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(front->sortingOrder(), 5);
    EXPECT_EQ(back->sortingOrder(), 2);
    // The originals are the bands' point 1 as the rig laid them out; every later return to rest is
    // measured against them.
    EXPECT_EQ(skull->originalPosOfLineFront, (Vec3{-6.3f, 1, 0}));
    EXPECT_EQ(skull->originalPosOfLineBack, (Vec3{-5.7f, 1, 0}));
    EXPECT_FLOAT_EQ(skull->mass, 1);
}

TEST_F(SkullTest, BallShowsTheChosenLookByNumber) {
    // Sprites exist for 0 to 9, so the stored 12 finds none and the ball keeps the "test/ball" it
    // was built with.
    for (int look = 0; look < 10; ++look) addTestSprite("ball/" + std::to_string(look), 8, 8);
    struct Case {
        int stored;  // -1: absent, which reads 1
        std::string sprite;
    };
    // The absent case has to come first: a number stored by one case stays stored for the cases
    // after it.
    for (const Case& c : {Case{-1, "ball/1"}, Case{0, "ball/0"}, Case{7, "ball/7"}, Case{12, "test/ball"}}) {
        if (c.stored >= 0) engine::Prefs::SetInt(keys::kBallNo, c.stored);
        start();
        ASSERT_NE(ballSprite->sprite(), nullptr);
        EXPECT_EQ(ballSprite->sprite()->name, c.sprite) << "Ballno " << c.stored;
    }
    // The sprite library is shared beyond this test, so the looks added above are taken out again.
    for (int look = 0; look < 10; ++look) engine::SpriteLibrary::remove("ball/" + std::to_string(look));
}

TEST_F(SkullTest, PressGrabsOnTheEdgesOfTheSquareAndNotOutside) {
    struct Case {
        std::string name;
        Vec2 at;
        bool grabs;
    };
    // The touch area is a square whose half side equals the pull radius, so its corner, 1.5 *
    // sqrt(2) = 2.12 m from the centre, still grabs. The edges fall on whole pixels (left: 640 -
    // 7.5 * 72 = 100), which lets one pixel decide between a grab and a miss.
    const float r = kRadius;
    const float step = 1 / kPxPerMetre;  // one pixel
    const std::vector<Case> cases = {
        {"centre", {-6, 1}, true},
        {"left edge", {-6 - r, 1}, true},
        {"right edge", {-6 + r, 1}, true},
        {"top edge", {-6, 1 + r}, true},
        {"bottom edge", {-6, 1 - r}, true},
        {"corner, outside the pull circle", {-6 - r, 1 + r}, true},
        {"a pixel left of the square", {-6 - r - step, 1}, false},
        {"a pixel right of the square", {-6 + r + step, 1}, false},
        {"a pixel above the square", {-6, 1 + r + step}, false},
        {"a pixel below the square", {-6, 1 - r - step}, false},
    };
    for (const Case& c : cases) {
        start();
        press(c.at);
        EXPECT_EQ(skull->isPressed, c.grabs) << c.name;
        release();
        EXPECT_EQ(skull->isBallThrown, c.grabs) << c.name << ": the release launches only a grabbed ball";
    }
}

TEST_F(SkullTest, PullStaysOnThePullCircleInThePointersDirection) {
    start();
    press(kRest.xy());
    // The offset (-3, -4) is cut from length 5 to 1.5, which gives (-0.9, -1.2) and puts the ball
    // at (-6.9, -0.2). That is left of the fork's window, so no lift alters the result.
    drag({-6 - 3, 1 - 4});  // 5 m away, direction (-0.6, -0.8)
    Vec3 at = skull->transform().position();
    EXPECT_NEAR(at.x, -6 - 0.9f, 1e-6f);
    EXPECT_NEAR(at.y, 1 - 1.2f, 1e-6f);
    EXPECT_FLOAT_EQ(at.z, 0);
    EXPECT_FLOAT_EQ(engine::distance(at, kRest), kRadius);
    drag({-6.5f, 1.5f});  // within the radius: the ball is where the finger is
    at = skull->transform().position();
    EXPECT_FLOAT_EQ(at.x, -6.5f);
    EXPECT_FLOAT_EQ(at.y, 1.5f);
}

TEST_F(SkullTest, BallDraggedDownIntoTheForkIsLiftedToCpoint) {
    start();
    press(kRest.xy());
    struct Case {
        Vec2 finger;
        Vec2 ball;
    };
    // The fork marker is at (-6, 0.1): the window is x - (-6) in (-0.4, 0.44), y < 1.
    const Case cases[] = {
        {{-5.8f, 0.5f}, {-5.8f, 1}},   // inside: lifted to cpoint (1)
        {{-6.3f, 0.2f}, {-6.3f, 1}},   // inside, left part
        {{-6.5f, 0.5f}, {-6.5f, 0.5f}}, // left of the window: stays
        {{-5.5f, 0.5f}, {-5.5f, 0.5f}}, // right of the window: stays
    };
    // One press holds through all four drags. The lift changes y alone: x stays under the finger,
    // inside the window as well as beside it.
    for (const Case& c : cases) {
        drag(c.finger);
        Vec3 at = skull->transform().position();
        EXPECT_FLOAT_EQ(at.x, c.ball.x) << c.finger.x << ", " << c.finger.y;
        EXPECT_FLOAT_EQ(at.y, c.ball.y) << c.finger.x << ", " << c.finger.y;
    }
    // The fork marker's y, 0.1, plus 0.9 gives 1, the height under which the lift applies.
    EXPECT_FLOAT_EQ(skull->yDif, 0.1f + 0.9f);
}

TEST_F(SkullTest, PullTurnsTheBallToTheAimAndLaysOutTheDots) {
    start();
    press(kRest.xy());
    // The launch is the pull reversed and multiplied by magMultiplier, 9. With a mass of 1 the
    // impulse is also the speed in m/s, so the dots can be worked out from it directly.
    drag({-7, 0.5f});  // pull (-1, -0.5): launch (9, 4.5)
    EXPECT_NEAR(skull->transform().rotation(), std::atan2(4.5f, 9.f) * 57.29578f, 1e-4f);
    engine::SpriteRenderer* first = gc->trajectoryPoints[0];
    EXPECT_TRUE(first->enabled());
    // The first dot shows the flight 0.03 s after launch: x = -7 + 0.27 = -6.73 and y = 0.5 +
    // 0.135 - 0.0044 = 0.6306.
    Vec3 at = first->transform().position();
    EXPECT_NEAR(at.x, -7 + 9 * 0.03f, 1e-5f);
    EXPECT_NEAR(at.y, 0.5f + 4.5f * 0.03f - 0.5f * 9.81f * 0.03f * 0.03f, 1e-5f);
    // The bands tie on at the ball's centre (its trail).
    EXPECT_EQ(front->position(1), skull->transform().position());
    EXPECT_EQ(back->position(1), skull->transform().position());
}

TEST_F(SkullTest, PullLeavingTheBallOnItsRestPointAimsNowhere) {
    start();
    press(kRest.xy());
    // A pull of zero length has no direction. The angle must come out as 0, and the dots describe
    // a plain fall: x unchanged, y below the rest point. First, middle and last of the 30 dots are
    // sampled.
    drag(kRest.xy());
    EXPECT_FLOAT_EQ(skull->transform().rotation(), 0);
    for (int i : {0, 15, 29}) {
        Vec3 at = gc->trajectoryPoints[static_cast<size_t>(i)]->transform().position();
        EXPECT_FLOAT_EQ(at.x, kRest.x) << i;
        EXPECT_LT(at.y, kRest.y) << i;
    }
}

TEST_F(SkullTest, OtherPlayModesPullWithoutTurningOrDots) {
    // Stored before start(), so the mode is in place by the time the level is built.
    engine::Prefs::SetInt(keys::kMode, 1);
    start();
    press(kRest.xy());
    drag({-7, 0.5f});
    EXPECT_FLOAT_EQ(skull->transform().rotation(), 0);
    for (engine::SpriteRenderer* dot : gc->trajectoryPoints) EXPECT_FALSE(dot->enabled());
    EXPECT_EQ(front->position(1), skull->transform().position()) << "the bands still follow";
}

TEST_F(SkullTest, StretchSoundPlaysOncePerStretchBeyondPointEight) {
    // Sound is switched on before the level starts; the counts below rely on the clips being
    // played.
    soundOn();
    start();
    press(kRest.xy());
    struct Step {
        Vec2 finger;
        int plays;
    };
    const Step steps[] = {
        {{-6.7f, 1}, 0},   // 0.7 m
        {{-6.75f, 1}, 0},  // still within
        {{-6.9f, 1}, 1},   // beyond: plays
        {{-7.4f, 1}, 1},  // still the same stretch
        {{-6.5f, 1}, 1},  // back within 0.8: armed again
        {{-7.0f, 1}, 2},  // a new stretch
    };
    for (const Step& s : steps) {
        drag(s.finger);
        // drag() already ran the frame that moved the ball, but the sound in that frame still saw
        // the old place. Without this extra frame the count would lag one step behind the table.
        engine_.runFrames(1);  // the sound reacts to where the ball was at the frame's start
        EXPECT_EQ(plays("rubber_stretch"), s.plays) << "finger at x " << s.finger.x;
    }
}

TEST_F(SkullTest, ReleaseLaunchesByImpulse) {
    soundOn();
    start();
    press(kRest.xy());
    drag({-7, 0.5f});
    release();
    EXPECT_TRUE(skull->isBallThrown);
    EXPECT_FALSE(skull->isPressed);
    EXPECT_EQ(plays("whoosh"), 1);
    EXPECT_EQ(body->bodyType(), engine::BodyType::Dynamic);
    EXPECT_TRUE(skull->followParti->activeSelf());
    EXPECT_FALSE(front->enabled());
    EXPECT_FALSE(back->enabled());
    for (engine::SpriteRenderer* dot : gc->trajectoryPoints) EXPECT_FALSE(dot->enabled());
    // Impulse (9, 4.5) on 1 kg; one physics step of gravity follows in the next frame.
    Vec2 v = body->velocity();
    EXPECT_FLOAT_EQ(v.x, 9);
    EXPECT_FLOAT_EQ(v.y, 4.5f);
}

TEST_F(SkullTest, LaunchedBallIsATriggerUntilItsYReachesZero) {
    start();
    press(kRest.xy());
    // The offset (-1, -1.1) is 1.49 m long, just inside the pull radius, so the ball sits exactly
    // at y = -0.1. It leaves at (9, 9.9) m/s and climbs through zero almost at once.
    drag({-7, -0.1f});  // down and to the left, clear of the fork
    ASSERT_LT(skull->transform().position().y, 0);
    release();
    int frames = 0;
    // The cap of 60 frames turns a ball that fails to rise into a failed test instead of an
    // endless loop.
    while (skull->transform().position().y < 0 && frames < 60) {
        EXPECT_TRUE(skull->circleCol2D->isTrigger()) << "frame " << frames;
        engine_.runFrames(1);
        ++frames;
    }
    ASSERT_LT(frames, 60);
    EXPECT_FALSE(skull->circleCol2D->isTrigger()) << "solid from the first frame at y >= 0";
}

TEST_F(SkullTest, SettledBallFadesAndReturnsOneThreeSecondsLaterCountingOneBall) {
    start();
    floatingBall();
    deadShot();  // launched in this frame; still from the next one
    // The frame counts below start here: 1 s of waiting is 60 frames, the 0.3 s fade is 18 more,
    // and the ball returns on frame 78.
    engine_.runFrames(1);
    EXPECT_TRUE(skull->isResetting) << "the first frame at speed <= 0.1 starts the sequence";
    engine_.runFrames(60);
    EXPECT_TRUE(skull->isalpha) << "1 s later the fade begins";
    EXPECT_FLOAT_EQ(skull->alphavalue, 1) << "the first fade step comes in the next frame";
    engine_.runFrames(1);
    // The fade takes 0.08 off the alpha per frame, and the sprite's colour follows alphavalue in
    // the same frame.
    EXPECT_FLOAT_EQ(skull->alphavalue, 0.92f);
    EXPECT_FLOAT_EQ(ballSprite->color().a, 0.92f);
    engine_.runFrames(16);
    EXPECT_EQ(gc->lifeTotal, 3) << "1.3 s minus a frame";
    EXPECT_TRUE(skull->isBallThrown);
    engine_.runFrames(1);
    EXPECT_EQ(gc->lifeTotal, 2) << "78 frames = 1.3 s after it came to rest";
    EXPECT_FALSE(skull->isBallThrown);
    EXPECT_FALSE(skull->isalpha);
    EXPECT_FLOAT_EQ(ballSprite->color().a, 1);
    EXPECT_EQ(skull->transform().position(), kRest);
    EXPECT_TRUE(front->enabled());
    EXPECT_EQ(front->position(1), skull->originalPosOfLineFront);

    // The next shot counts one more.
    deadShot();
    // One frame to notice that the ball is at rest, then the 78 of the settle.
    engine_.runFrames(79);
    EXPECT_EQ(gc->lifeTotal, 1);
}

TEST_F(SkullTest, ResetIsRefusedInFourCasesAndTheBallStaysFaded) {
    struct Case {
        std::string name;
        std::function<void(SkullTest&)> refuse;
    };
    const std::vector<Case> cases = {
        {"level over", [](SkullTest& t) { t.gc->GameOver = true; }},
        {"level complete", [](SkullTest&) { GameManager::isLevelComplate = true; }},
        {"shooting blocked", [](SkullTest&) { GameManager::iscanshoot = true; }},
        {"no ball left", [](SkullTest& t) { t.gc->lifeTotal = 0; }},
    };
    for (const Case& c : cases) {
        // These statics survive start(), unlike GameOver and lifeTotal, which a new controller
        // brings back to their starting values.
        GameManager::isLevelComplate = GameManager::iscanshoot = false;
        start();
        floatingBall();
        deadShot();
        // 0.05 m/s is under the 0.1 limit, so the settle runs, while 2 s of creeping moves the
        // ball 0.1 m. A ball that was put back could not be mistaken for one that stayed.
        body->setVelocity({0.05f, 0});  // creeping: at rest, but it moves away from the sling
        // The refusal is set after the shot because some of these states also block the press or
        // the release, and the ball would not get launched.
        c.refuse(*this);
        // Read after the refusal, since the last case itself sets the total to 0.
        const int balls = gc->lifeTotal;
        engine_.runFrames(120);
        EXPECT_EQ(gc->lifeTotal, balls) << c.name;
        EXPECT_TRUE(skull->isBallThrown) << c.name << ": stays launched";
        EXPECT_NE(skull->transform().position(), kRest) << c.name;
        // Thirteen steps of 0.08 take the alpha from 1 to -0.04, well within the 120 frames. A
        // reset would have brought it back to 1.
        EXPECT_LT(skull->alphavalue, 0) << c.name << ": faded out and left so";
        EXPECT_EQ(skull->runningRoutines(), 0) << c.name << ": no new settle-and-reset";
    }
}

TEST_F(SkullTest, RefusedFirstResetLeavesTheNextOneFree) {
    // A controller that starts with the level over refuses the start-up reset.
    start(0);
    // start(0) has built the level without running a frame, so the controller can be marked as
    // over before the ball's start-up reset is tried.
    gc->GameOver = true;
    engine_.runFrames(1);
    EXPECT_TRUE(skull->gameJustStart);
    gc->GameOver = false;
    // The refused reset did not use up gameJustStart, so this one is the free one and the total
    // stays at 3; the call after it costs a ball.
    skull->ResetPosition();
    EXPECT_FALSE(skull->gameJustStart);
    EXPECT_EQ(gc->lifeTotal, 3);
    skull->ResetPosition();
    EXPECT_EQ(gc->lifeTotal, 2);
}

// The system takes the touch away mid-aim (a browser's touchcancel, a system gesture, the
// window's focus lost): the ball goes back to rest, nothing flies, no ball is used, and
// the lift the browser reports afterwards is no release.
TEST_F(SkullTest, ACancelledPullPutsTheBallBackWithoutAShot) {
    soundOn();
    start();
    // Touch calls are used in place of press() and drag() because it is touches that get cancelled
    // here.
    input_->touchDown(px(kRest));
    engine_.runFrames(1);
    input_->touchMove(px(Vec2{-7, 0.5f}));
    engine_.runFrames(1);
    ASSERT_TRUE(skull->isPressed);
    ASSERT_TRUE(gc->trajectoryPoints[0]->enabled());

    input_->cancelTouches();
    // The late lift is queued with the cancel, before another frame runs, so the ball has to tell
    // the two apart.
    input_->touchUp(px(Vec2{-7, 0.5f}));
    // Two seconds outlast a whole settle, so a shot that slipped out would show up as a lost ball
    // below.
    engine_.runFrames(120);
    EXPECT_FALSE(skull->isPressed);
    EXPECT_FALSE(skull->isBallThrown);
    EXPECT_EQ(skull->transform().position(), kRest);
    EXPECT_EQ(skull->transform().rotation(), 0);
    EXPECT_EQ(body->bodyType(), engine::BodyType::Kinematic);
    EXPECT_EQ(front->position(1), front->position(0)) << "the bands at rest";
    for (engine::SpriteRenderer* dot : gc->trajectoryPoints) EXPECT_FALSE(dot->enabled());
    EXPECT_EQ(gc->lifeTotal, 3);
    EXPECT_EQ(plays("whoosh"), 0);

    // The next touch aims and shoots as any other.
    input_->touchDown(px(kRest));
    engine_.runFrames(1);
    input_->touchMove(px(Vec2{-7, 0.5f}));
    engine_.runFrames(1);
    input_->touchUp(px(Vec2{-7, 0.5f}));
    engine_.runFrames(1);
    EXPECT_TRUE(skull->isBallThrown);
    EXPECT_EQ(plays("whoosh"), 1);
}

TEST_F(SkullTest, BlockedShootingIgnoresTheReleaseButThePullFollows) {
    start();
    press(kRest.xy());
    // Set to true, iscanshoot blocks shooting. It is set after the press so that the ball is
    // already held when the release is ignored.
    GameManager::iscanshoot = true;
    drag({-7, 1});
    EXPECT_FLOAT_EQ(skull->transform().position().x, -7);
    release();
    EXPECT_TRUE(skull->isPressed);
    EXPECT_FALSE(skull->isBallThrown);
    // The ignored release left isPressed true, so the ball goes on following the pointer though
    // nothing holds it down.
    drag({-6.5f, 1});
    EXPECT_FLOAT_EQ(skull->transform().position().x, -6.5f);
}

TEST_F(SkullTest, NoInputWhileTheGameIsPausedOrOver) {
    struct Case {
        std::string name;
        std::function<void(SkullTest&)> block;
    };
    const std::vector<Case> cases = {
        {"time scale 0", [](SkullTest& t) { t.engine_.time().timeScale = 0; }},
        {"level over", [](SkullTest& t) { t.gc->GameOver = true; }},
        {"level complete", [](SkullTest&) { GameManager::isLevelComplate = true; }},
    };
    for (const Case& c : cases) {
        GameManager::isLevelComplate = false;
        // The time scale belongs to the engine, not the scene. Left at 0 by the first case, it
        // would block the later ones for the wrong reason.
        engine_.time().timeScale = 1;
        start();
        c.block(*this);
        press(kRest.xy());
        EXPECT_FALSE(skull->isPressed) << c.name;
    }
    engine_.time().timeScale = 1;
}

TEST_F(SkullTest, CameraFollowsTheBallRightOfZeroUpToTheLimit) {
    start();
    floatingBall();
    press(kRest.xy());
    drag({-7.5f, 1});
    release();  // (13.5, 0) m/s to the right
    // The pull of 1.5 m gives 13.5 m/s, or 0.225 m a frame, and without gravity the flight is
    // level. The ball therefore passes x = 1 well short of this limit and is compared there, then
    // again once it is beyond the limit.
    gc->maxPositionOfCamera = 3;
    while (skull->transform().position().x < 1) engine_.runFrames(1);
    engine_.runFrames(1);
    EXPECT_FLOAT_EQ(camera->transform().position().x, skull->transform().position().x);
    while (skull->transform().position().x < 4) engine_.runFrames(1);
    // The ball is now past 4 while the limit is 3, so the camera must have stopped short of it.
    engine_.runFrames(1);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 3);
    EXPECT_FLOAT_EQ(camera->transform().position().y, 0);
}

TEST_F(SkullTest, CameraLimitZeroHoldsTheCameraAtZero) {
    start();
    floatingBall();
    press(kRest.xy());
    drag({-7.5f, 1});
    release();
    engine_.runFrames(60);
    // In 60 frames the ball goes from -7.5 to about 6, right of zero where the camera would
    // follow, so a camera at 0 is held there by its limit.
    ASSERT_GT(skull->transform().position().x, 0);
    EXPECT_FLOAT_EQ(camera->transform().position().x, 0);
}

TEST_F(SkullTest, TouchingTheBorderBringsTheBallBackAtOnce) {
    start();
    engine::GameObject* border = engine_.scene().createObject("border");
    border->setTag("OutOfMap");
    border->transform().setPosition({0, 1, 0});
    // A real collider, so the contact comes from the physics world. Its face is at x = -0.25 and
    // the ball meets it at about -0.55, some 31 frames into the flight and far from the screen's
    // edge, so no other way back can be at work.
    border->addComponent<engine::BoxCollider2D>()->setSize({0.5f, 10});
    floatingBall();
    press(kRest.xy());
    drag({-7.5f, 1});
    release();
    int frames = 0;
    while (skull->isBallThrown && frames < 120) {
        engine_.runFrames(1);
        ++frames;
    }
    EXPECT_LT(frames, 120);
    EXPECT_EQ(skull->transform().position(), kRest);
    EXPECT_EQ(gc->lifeTotal, 2);
    EXPECT_TRUE(front->enabled());
}

// A ball with nothing left to do fades at once, without the 1 s wait, and is back in the
// slingshot 0.3 s later with one ball counted off: wholly off screen and moving away, or
// rolling on the ground with every piece behind it. The screen is 17.8 m wide (camera at
// x = 0, half width 8.889 m); the ball's radius is 0.3 m.
TEST_F(SkullTest, SpentBallFadesAtOnceAndIsBackThreeTenthsLater) {
    // Runs until the ball fades, giving the frames that took, or -1.
    auto untilFade = [this](int limit) {
        // Returning in the very frame the fade begins lets the callers check where the ball was
        // then and count the 18 frames from there.
        for (int f = 1; f <= limit; ++f) {
            engine_.runFrames(1);
            if (skull->isalpha) return f;
        }
        return -1;
    };
    auto expectBackIn18Frames = [this] {
        // 0.3 s is 18 frames: the ball must still be out after 17 and back after one more, so a
        // return that is early fails as well as a late one.
        engine_.runFrames(17);
        EXPECT_TRUE(skull->isBallThrown) << "0.3 s minus a frame";
        engine_.runFrames(1);
        EXPECT_FALSE(skull->isBallThrown);
        EXPECT_EQ(skull->transform().position(), kRest);
        EXPECT_EQ(gc->lifeTotal, 2);
    };
    auto ground = [this] {
        engine::GameObject* g = engine_.scene().createObject("Ground");
        g->transform().setPosition({0, -1, 0});
        g->addComponent<engine::BoxCollider2D>()->setSize({60, 2});  // top at y = 0
    };
    auto shelf = [this](float left, float right, float y) {
        engine::GameObject* o = engine_.scene().createObject("Shelf");
        // y is the middle of a slab 0.2 m thick, so its faces lie 0.1 m above and below it.
        o->transform().setPosition({(left + right) * 0.5f, y, 0});
        o->addComponent<engine::BoxCollider2D>()->setSize({right - left, 0.2f});
    };

    {
        SCOPED_TRACE("off screen to the right, moving away");
        start();
        floatingBall();
        press(kRest.xy());
        drag({-7.5f, 1});
        release();  // (13.5, 0) m/s
        const int f = untilFade(200);
        ASSERT_GT(f, 0);
        const float x = skull->transform().position().x;
        EXPECT_GT(x - 0.3f, 8.889f) << "wholly off screen";
        // Taking off one frame's travel, 13.5 / 60 = 0.225 m, gives the trailing edge a frame
        // earlier, which must still have been on screen.
        EXPECT_LT(x - 0.3f - 13.5f / 60, 8.889f) << "in the first frame it is";
        expectBackIn18Frames();
    }
    {
        SCOPED_TRACE("the border sends it back while it fades: one ball, no fade left");
        start();
        engine::GameObject* border = engine_.scene().createObject("border");
        border->setTag("OutOfMap");
        // The border's face is at x = 10, so the ball touches it with its centre at 9.7. The fade
        // begins between about 9.19 and 9.41, which leaves just two or three frames of it before
        // the contact.
        border->transform().setPosition({10.5f, 1, 0});
        border->addComponent<engine::BoxCollider2D>()->setSize({1, 10});
        floatingBall();
        press(kRest.xy());
        drag({-7.5f, 1});
        release();
        ASSERT_GT(untilFade(200), 0);
        for (int f = 0; f < 18 && skull->isBallThrown; ++f) engine_.runFrames(1);
        EXPECT_FALSE(skull->isBallThrown) << "the border, within the fade";
        EXPECT_FALSE(skull->isalpha);
        // Long enough for the interrupted fade's 0.3 s to run out, so a second count or a late
        // fade would show.
        engine_.runFrames(30);
        EXPECT_EQ(gc->lifeTotal, 2) << "counted once";
        EXPECT_FLOAT_EQ(ballSprite->color().a, 1);
        EXPECT_EQ(skull->transform().position(), kRest);
    }
    {
        SCOPED_TRACE("off screen but coming back is not spent");
        start();
        floatingBall();
        press(kRest.xy());
        drag({-7.5f, 1});
        release();
        while (skull->transform().position().x < 10) engine_.runFrames(1);
        body->setVelocity({-13.5f, 0});  // turned back (a bounce off something out there)
        // By x = 10 the fade has already begun, at about 9.2, so its marks are cleared by hand to
        // see whether the returning ball sets them again.
        skull->isResetting = false;
        skull->isalpha = false;
        EXPECT_EQ(untilFade(20), -1) << "it will cross the screen again";
    }
    {
        SCOPED_TRACE("rolling on the ground past every piece");
        start();
        ground();
        // The shelf's underside is at 1.9 and the rolling ball's top at 0.6, so they do not touch;
        // the shelf matters just as a piece that has to be left behind.
        shelf(-2, 2, 2);  // a shelf the ball rolls under
        press(kRest.xy());
        // The pull (-1, 0.5) launches the ball at (9, -4.5) m/s with gravity on, so it reaches the
        // ground left of the shelf and rolls beneath it.
        drag({-7, 1.5f});
        release();  // up and to the right; it lands and rolls on
        const int f = untilFade(600);
        ASSERT_GT(f, 0);
        const engine::Vec3 at = skull->transform().position();
        EXPECT_NEAR(at.y, 0.3f, 0.06f) << "on the ground";
        EXPECT_GT(at.x - 0.3f, 2) << "its trailing edge past the shelf's end";
        EXPECT_LT(at.x, 4) << "well on screen, not faded for leaving it";
        EXPECT_GT(body->velocity().x, 0.05f) << "still rolling away";
        expectBackIn18Frames();
    }
    {
        SCOPED_TRACE("rolling on a flat strip along the floor past every piece");
        start();
        ground();
        // The strip reaches far beyond the ball on both sides and can't be left behind. Being what
        // the ball rolls on, it must not hold the fade back.
        shelf(-30, 30, 0.1f);  // a strip wall to wall, 0.2 m high, that the ball rolls on
        shelf(-2, 2, 2);
        press(kRest.xy());
        drag({-7, 1.5f});
        release();
        ASSERT_GT(untilFade(600), 0);
        EXPECT_NEAR(skull->transform().position().y, 0.5f, 0.06f) << "on the strip";
        EXPECT_GT(skull->transform().position().x - 0.3f, 2) << "past the shelf";
        EXPECT_LT(skull->transform().position().x, 4) << "well on screen, not faded for leaving it";
        expectBackIn18Frames();
    }
    {
        SCOPED_TRACE("rolling towards a piece is not spent");
        start();
        ground();
        // The slab spans y from 0.35 to 0.55 and the rolling ball from 0 to 0.6, so the ball runs
        // into its end near x = 6.
        shelf(6, 8, 0.45f);  // low on the screen's right: the ball runs into it
        press(kRest.xy());
        drag({-7, 1.5f});
        release();
        int frames = 0;
        // A speed turned negative is the sign of the bounce. The fade is checked in every frame up
        // to it, since a brief one would be missed at the end.
        while (body->velocity().x >= 0 && frames < 240) {
            engine_.runFrames(1);
            ++frames;
            ASSERT_FALSE(skull->isalpha) << "faded on its way to the shelf, frame " << frames;
        }
        EXPECT_LT(frames, 240) << "it reached the shelf";
        EXPECT_GT(skull->transform().position().x, 5);
    }
}

}  // namespace
}  // namespace game::testing
