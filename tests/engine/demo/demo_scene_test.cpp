// The engine's demo scene, run headless frame by frame: contact order, the trigger,
// ignoring a touching pair, the kinematic launch, the camera's mapping and its picture.
// Set VELMORA_KEEP_SHOTS to a folder to keep the picture for a look.
#include "engine/demo/demo_scene.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/demo/demo_director.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"

namespace engine::demo {
namespace {

namespace fs = std::filesystem;

// Loads the demo scene with physics but no window, and turns its "demo: " log lines into a journal
// such as "Ball begin Ground@57". Tests act through director, run frames, then read the journal
// and the bodies.
class DemoScene : public ::testing::Test {
  protected:
    void SetUp() override {
        LogBook::setEcho(false);
        LogBook::clear();
        // Physics is in place before the scene with its bodies is built.
        engine.addSubsystem(std::make_unique<PhysicsWorld>());
        engine.scenes().add(kSceneName, buildDemoScene);
        engine.loadSceneNow(0);
        director = DemoDirector::in(engine.scene());
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so tests use
        // director without checking it.
        ASSERT_NE(director, nullptr);
    }
    // The echo switch is static and would otherwise stay off for later tests in the same process.
    void TearDown() override { LogBook::setEcho(true); }

    // Runs frames, noting every new "demo: ..." log line as "line@frame", frames counted
    // from the scene's load.
    void run(int frames) {
        // Goes one frame at a time so that a line is stamped with the frame that logged it; a
        // single runFrames(frames) would give them all the last number. A line logged between two
        // runs, as by launch(), gets the first frame of the next run.
        for (int i = 0; i < frames; ++i) {
            engine.runFrames(1);
            const auto& lines = LogBook::lines();
            for (; seen < lines.size(); ++seen)
                if (lines[seen].text.starts_with("demo: "))
                    journal.push_back(lines[seen].text.substr(6) + "@" +
                                      std::to_string(engine.time().frameCount - loadedAt));
        }
    }
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : journal)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
    // Needs a journal line, which ends in "@" and a number: "Ball end Ground@60" gives 60. Without
    // the "@", stoi would start at the first letter and throw.
    static int frameOf(const std::string& line) {
        return std::stoi(line.substr(line.find('@') + 1));
    }
    GameObject& object(const std::string& name) {
        GameObject* o = engine.scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    Rigidbody2D& body(const std::string& name) { return *object(name).getComponent<Rigidbody2D>(); }

    Engine engine;
    DemoDirector* director = nullptr;
    std::vector<std::string> journal;
    // Index of the first log line not yet looked at. It counts from the start of the whole log, so
    // the log must not be cleared in the middle of a test.
    size_t seen = 0;
    // The frame count runs on when a scene is loaded again, so a test that reloads must set this
    // anew to get comparable frame numbers.
    uint64_t loadedAt = 0;
};

TEST_F(DemoScene, BallContactsAlternateBeginThenEndAndRunTheSameEveryTime) {
    run(240);
    EXPECT_EQ(journal.front(), "Crate begin Shelf@1")
        << "the crate stands on the shelf from the first step";
    std::vector<std::string> ball = starting("Ball ");
    ASSERT_GE(ball.size(), 4u) << ::testing::PrintToString(journal);
    // Even entries must be begins and odd ones ends, each in a later frame than the one before, so
    // a contact never begins twice without ending in between.
    for (size_t i = 0; i < ball.size(); ++i) {
        EXPECT_TRUE(ball[i].starts_with(i % 2 == 0 ? "Ball begin Ground@" : "Ball end Ground@"))
            << i << ": " << ball[i];
        if (i > 0) {
            EXPECT_LT(frameOf(ball[i - 1]), frameOf(ball[i])) << ball[i];
        }
    }
    // Counts the begins of all bodies, not just the ball's, since contacts() covers the whole
    // scene.
    int begins = 0;
    for (const auto& l : journal) begins += l.find(" begin ") != std::string::npos;
    EXPECT_EQ(director->contacts(), begins) << "the HUD counts every begin";

    // The same scene loaded again runs the same, frame for frame.
    std::vector<std::string> first = journal;
    // Only the journal is emptied. The log keeps its old lines and seen stays past them, so the
    // second journal holds just the new run.
    journal.clear();
    engine.loadSceneNow(0);
    loadedAt = engine.time().frameCount;
    run(240);
    EXPECT_EQ(journal, first);
}

TEST_F(DemoScene, LaunchedPuckEntersTheGoalTriggerOnceAndIsNotStoppedByIt) {
    run(10);
    director->launch();
    // Five seconds, enough for the puck to fly, land and come to lie.
    run(300);
    EXPECT_EQ(starting("Puck enters Goal").size(), 1u) << ::testing::PrintToString(journal);
    EXPECT_TRUE(starting("Puck begin Goal").empty() && starting("Puck end Goal").empty())
        << "a trigger raises no contact events";
    EXPECT_EQ(director->goals(), 1);
    Vec2 at = body("Puck").position();
    EXPECT_GT(at.x, 3.2f) << "inside the goal's box, which blocks nothing";
    // The ground's top is at y = -4, so the puck's centre rests 0.4 above it; the tolerance allows
    // for the small overlap or gap a physics solver leaves.
    EXPECT_NEAR(at.y, -3.6f, 0.02f) << "lying on the ground";
    EXPECT_EQ(starting("Puck begin Wall").size(), 1u);
}

TEST_F(DemoScene, KinematicPuckHoldsStillThenTheImpulseGivesVelocityImpulseOverMassInOneStep) {
    Rigidbody2D& puck = body("Puck");
    // Copied before any frame runs, and compared exactly: a kinematic body must not drift even by
    // a rounding error.
    const Vec2 start = puck.position();
    run(30);
    EXPECT_EQ(puck.position(), start) << "kinematic: gravity does not move it";
    EXPECT_EQ(puck.velocity(), Vec2(0, 0));

    director->launch();
    EXPECT_FALSE(puck.isKinematic());
    EXPECT_FLOAT_EQ(puck.velocity().x, kLaunchVelocity.x) << "impulse / mass, at once";
    EXPECT_FLOAT_EQ(puck.velocity().y, kLaunchVelocity.y);
    run(1);
    EXPECT_FLOAT_EQ(puck.velocity().x, kLaunchVelocity.x) << "one step later";
    // Holds only if one frame makes exactly one fixed step: gravity is then applied once to y, and
    // x stays as launched.
    EXPECT_FLOAT_EQ(puck.velocity().y, kLaunchVelocity.y - 9.81f * Time::kFixedStep);

    director->launch();  // once only: a second press changes nothing
    // A second impulse would have added to the speed and doubled x.
    EXPECT_FLOAT_EQ(puck.velocity().x, kLaunchVelocity.x);
    EXPECT_EQ(starting("Puck launched").size(), 1u);
}

TEST_F(DemoScene, IgnoringTheShelfUnderTheCrateEndsThatContactAtTheNextStep) {
    run(90);
    Rigidbody2D& crate = body("Crate");
    // The height is taken after 90 frames, when the crate has settled on the shelf, so the later
    // comparison shows a real fall and not the settling.
    const float resting = crate.position().y;
    ASSERT_NEAR(resting, 0.65f, 0.02f);
    director->ignoreShelf();
    director->ignoreShelf();  // once only
    // The engine's own count can be compared with journal frames here because this scene was
    // loaded at frame 0.
    const int pressed = static_cast<int>(engine.time().frameCount);
    run(1);
    EXPECT_EQ(starting("Crate end Shelf"),
              std::vector<std::string>{"Crate end Shelf@" + std::to_string(pressed + 1)});
    run(1);
    EXPECT_LT(crate.position().y, resting) << "already falling through";
    // The crate drops from 0.65 to -3.5, or 4.15 units. A free fall at 9.81 takes about 0.92 s,
    // some 55 of these 150 frames; the rest lets it settle.
    run(150);
    EXPECT_NEAR(crate.position().y, -3.5f, 0.02f) << "on the ground";
    EXPECT_EQ(starting("Crate begin Shelf").size(), 1u) << "the shelf is never touched again";
    EXPECT_EQ(starting("Crate begin Ground").size(), 1u);
    EXPECT_EQ(starting("Crate ignores Shelf").size(), 1u);
}

TEST_F(DemoScene, ADroppedBallLandsAndTheBarFillsAsBodiesComeToRest) {
    director->drop();
    // The new ball can be found at once, before any frame has run.
    ASSERT_NE(engine.scene().find("Drop1"), nullptr);
    run(600);
    std::vector<std::string> drop = starting("Drop1 ");
    ASSERT_FALSE(drop.empty()) << ::testing::PrintToString(journal);
    EXPECT_TRUE(drop.front().starts_with("Drop1 begin Ground@")) << drop.front();
    DemoDirector::Rest rest = director->rest();
    EXPECT_EQ(rest.bodies, 3) << "Ball, Crate and Drop1; the kinematic Puck is not counted";
    EXPECT_EQ(rest.resting, 3) << "all asleep after ten seconds";
    // The share is resting over bodies, here 3 / 3 = 1, and the HUD text below shows the same two
    // numbers.
    EXPECT_FLOAT_EQ(director->restShare(), 1);
    ASSERT_TRUE(director->restText);
    EXPECT_EQ(director->restText->text(), "3 / 3");
}

TEST_F(DemoScene, ScreenAndWorldPointsMapBothWaysThroughTheCamera) {
    Camera* camera = Camera::mainIn(engine.scene());
    ASSERT_NE(camera, nullptr);
    struct Case {
        const char* name;
        Vec2 screen;
        Vec2 world;
    };
    // The picture is 1280 x 720 and shows world heights from -5 to 5, so one unit is 720 / 10 = 72
    // pixels and half the width is 640 / 72, about 8.89 units.
    const float halfWidth = 640.0f / 72.0f;
    const Case cases[] = {
        {"centre", {640, 360}, {0, 0}},
        {"top left", {0, 0}, {-halfWidth, 5}},
        {"bottom right", {1280, 720}, {halfWidth, -5}},
        {"ground top, left edge", {0, 648}, {-halfWidth, -4}},
        {"ball's start", {100, 252}, {-7.5f, 1.5f}},
    };
    // Screen y grows downwards and world y upwards, both measured here from the centre (640, 360).
    // The ball's start at (100, 252) gives x = (100 - 640) / 72 = -7.5 and y = (360 - 252) / 72 =
    // 1.5.
    for (const Case& c : cases) {
        Vec3 w = camera->screenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4f) << c.name;
        EXPECT_NEAR(w.y, c.world.y, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(w.z, -10) << c.name << ": the camera's z + depth 0";
        Vec2 back = camera->worldToScreen({c.world.x, c.world.y, 0});
        EXPECT_NEAR(back.x, c.screen.x, 1e-3f) << c.name;
        EXPECT_NEAR(back.y, c.screen.y, 1e-3f) << c.name;
    }
    // Every body of the scene comes back to where it is.
    for (const char* name : {"Ball", "Crate", "Puck", "Shelf", "Goal"}) {
        Vec3 at = object(name).transform().position();
        // screenToWorld adds the depth to the camera's z, so the body's distance from the camera
        // is passed to land on the body's own plane.
        Vec3 round = camera->screenToWorld(camera->worldToScreen(at),
                                           at.z - camera->transform().position().z);
        EXPECT_NEAR(round.x, at.x, 1e-4f) << name;
        EXPECT_NEAR(round.y, at.y, 1e-4f) << name;
    }
}

TEST_F(DemoScene, DrawnHeadlessItShowsItsSpritesAndHud) {
    std::unique_ptr<Renderer> renderer = Renderer::create({.headless = true});
    ASSERT_NE(renderer, nullptr);
    // Lets the scene start and step before it is drawn; drawFrame only has to show its current
    // state.
    run(2);
    renderer->drawFrame(engine.scene());
    engine::Image shot = renderer->readPixels();
    ASSERT_EQ(shot.w, 1280);
    ASSERT_EQ(shot.h, 720);
    Camera* camera = Camera::mainIn(engine.scene());
    // Reads the pixel under the object's centre, found through the same camera mapping the test
    // above checks. The casts drop the fraction of a pixel.
    auto at = [&](const char* name) {
        Vec2 p = camera->worldToScreen(object(name).transform().position());
        return shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The colour checks use loose limits or compare channels, so slight differences in blending do
    // not break them.
    auto ball = at("Ball");
    EXPECT_GT(ball.r, 150) << "red ball";
    EXPECT_LT(ball.g, 120);
    auto puck = at("Puck");
    EXPECT_GT(puck.g, puck.r) << "green puck";
    // Just below the centre of the picture, at about world (0, -0.56), where the background must
    // show through.
    auto sky = shot.pixel(640, 400);
    EXPECT_GT(sky.b, sky.r) << "blue sky behind";
    auto hud = shot.pixel(60, 100);
    EXPECT_GT(hud.r, 200) << "the cream HUD card at the top left";
    EXPECT_GT(hud.g, 200);

    // The process id in the name keeps test processes running at the same time from writing to one
    // file.
    fs::path file =
        fs::temp_directory_path() / ("velmora_demo_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer->screenshot(file.string()));
    // An unset variable gives null and skips the copy. The folder must already exist, as copy_file
    // does not create it; a picture kept from an earlier run is replaced.
    if (const char* dir = std::getenv("VELMORA_KEEP_SHOTS"))
        fs::copy_file(file, fs::path(dir) / "demo_scene.png", fs::copy_options::overwrite_existing);
    fs::remove(file);
}

}  // namespace
}  // namespace engine::demo
