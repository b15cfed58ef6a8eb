/*
 * Plays scripts of pointer, touch and back-key calls into an engine and compares the resulting
 * InputState after each frame with a line of text. Each table row is a case with its own engine;
 * its steps run in order, and each starts from the state the step before it left. The cases pin
 * down how calls given together are spread over frames, so that a press and its release are both
 * seen by the game.
 */
#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/engine.h"
#include "input_shape.h"

namespace engine {
namespace {

using test::shape;

// One frame: what the script gives before it, and the InputState the game then sees.
struct Step {
    // May make several calls on the script or none; they are all made before the frame runs.
    std::function<void(ScriptedInput&)> give;
    std::string expected;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// Stands for a frame with no new input, in which held state must carry on and one-frame state must
// disappear.
void none(ScriptedInput&) {}

// Every case gets a new engine, so the pointer starts at 0,0 with nothing held. The engine takes
// over the ScriptedInput, and the reference is used only while that engine lives.
void play(const Case& c) {
    Engine engine;
    auto& input = engine.addSubsystem(std::make_unique<ScriptedInput>());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        c.steps[i].give(input);
        engine.Frame(Time::kFixedStep);
        // Frames are counted from 1 in the message. A mismatch does not stop the case, so the
        // later frames are still compared and reported.
        EXPECT_EQ(shape(engine.input()), c.steps[i].expected) << c.name << ", frame " << i + 1;
    }
}

TEST(ScriptedInput, PointerPressHoldMoveRelease) {
    // "down" and "up" each last one frame. "held" starts in the frame of the press and is already
    // gone in the frame of the release, and the last position stays after that.
    const Case cases[] = {
        {"press, hold, drag, release",
         {{[](auto& in) { in.pointerDown({100, 200}); }, "down held @100,200"},
          {none, "held @100,200"},
          {[](auto& in) { in.pointerMove({150, 210}); }, "held @150,210"},
          {[](auto& in) { in.pointerUp(); }, "up @150,210"},
          {none, "@150,210"}}},
        {"press and release given before one frame take two frames",
         {{[](auto& in) {
               // Frame 1 reports the press and frame 2 the release, since a click merged into one
               // frame would lose one of its edges.
               in.pointerDown({5, 5});
               in.pointerUp();
           },
           "down held @5,5"},
          {none, "up @5,5"},
          {none, "@5,5"}}},
        {"a move after a same-frame release waits behind it",
         {{[](auto& in) {
               // Three calls become three frames: the press at 5,5, the release at 6,6, then the
               // move to 40,40. If the move overtook the release, the release would be reported at
               // the wrong place.
               in.pointerDown({5, 5});
               in.pointerUp({6, 6});
               in.pointerMove({40, 40});
           },
           "down held @5,5"},
          {none, "up @6,6"},
          {none, "@40,40"}}},
        {"a move with nothing held moves the pointer only",
         {{[](auto& in) { in.pointerMove({30, 40}); }, "@30,40"}}},
        {"a release with nothing held is nothing",
         {{[](auto& in) { in.pointerUp({1, 1}); }, "@0,0"}}},
        {"back is for one frame",
         {{[](auto& in) { in.pressBack(); }, "back @0,0"}, {none, "@0,0"}}},
    };
    for (const Case& c : cases) play(c);
}

TEST(ScriptedInput, TouchPhasesFrameByFrame) {
    // Ended and Canceled touches are listed for one frame and then removed. The list follows press
    // order and not finger number: when finger 0 returns while finger 1 is still down, it comes
    // after finger 1. A finger left over after the primary one lifts does not take over the
    // pointer.
    const Case cases[] = {
        {"one finger: began, stationary, moved, stationary on a move to the same place, ended",
         {{[](auto& in) { in.touchDown({10, 10}); }, "down held @10,10 [0:Began@10,10]"},
          {none, "held @10,10 [0:Stationary@10,10]"},
          {[](auto& in) { in.touchMove({20, 10}); }, "held @20,10 [0:Moved@20,10]"},
          {[](auto& in) { in.touchMove({20, 10}); }, "held @20,10 [0:Stationary@20,10]"},
          {[](auto& in) { in.touchUp({30, 10}); }, "up @30,10 [0:Ended@30,10]"},
          {none, "@30,10"}}},
        {"a tap within one frame keeps its Began and its Ended",
         {{[](auto& in) {
               // The lift has to wait for the second frame, because one touch entry can carry only
               // one phase per frame.
               in.touchDown({7, 8});
               in.touchUp({7, 8});
           },
           "down held @7,8 [0:Began@7,8]"},
          {none, "up @7,8 [0:Ended@7,8]"},
          {none, "@7,8"}}},
        {"the frame of a press shows where it pressed; a move given with it is the next frame's",
         {{[](auto& in) {
               // The move is kept for frame 2, so Began reports 1,1, the place where the finger
               // landed, and not 2,2.
               in.touchDown({1, 1});
               in.touchMove({2, 2});
           },
           "down held @1,1 [0:Began@1,1]"},
          {none, "held @2,2 [0:Moved@2,2]"}}},
        {"a second finger's press and lift within a frame keep both phases",
         {{[](auto& in) { in.touchDown({1, 1}, 0); }, "down held @1,1 [0:Began@1,1]"},
          {[](auto& in) {
               // Waiting applies to the second finger as well: its Ended comes a frame after its
               // Began, while finger 0 stays Stationary and keeps the pointer held throughout.
               in.touchDown({5, 5}, 1);
               in.touchUp({5, 5}, 1);
           },
           "held @1,1 [0:Stationary@1,1 1:Began@5,5]"},
          {none, "held @1,1 [0:Stationary@1,1 1:Ended@5,5]"}}},
        {"cancelled: no release, listed once, later events of that finger ignored",
         {{[](auto& in) { in.touchDown({10, 10}); }, "down held @10,10 [0:Began@10,10]"},
          {[](auto& in) { in.cancelTouches(); }, "@10,10 [0:Canceled@10,10]"},
          {[](auto& in) { in.touchMove({50, 50}); }, "@10,10"},
          {[](auto& in) { in.touchUp({50, 50}); }, "@10,10"},
          {[](auto& in) { in.touchDown({60, 60}); }, "down held @60,60 [0:Began@60,60]"}}},
        {"the first finger is the primary pointer; a second one is only listed",
         {{[](auto& in) { in.touchDown({10, 10}, 0); }, "down held @10,10 [0:Began@10,10]"},
          {[](auto& in) { in.touchDown({50, 50}, 1); }, "held @10,10 [0:Stationary@10,10 1:Began@50,50]"},
          {[](auto& in) { in.touchMove({55, 50}, 1); }, "held @10,10 [0:Stationary@10,10 1:Moved@55,50]"},
          {[](auto& in) { in.touchUp({10, 10}, 0); }, "up @10,10 [0:Ended@10,10 1:Stationary@55,50]"},
          {none, "@10,10 [1:Stationary@55,50]"},
          {[](auto& in) { in.touchDown({70, 70}, 0); }, "down held @70,70 [1:Stationary@55,50 0:Began@70,70]"}}},
        {"a mouse press while a finger holds the pointer is not primary",
         {{[](auto& in) { in.touchDown({10, 10}); }, "down held @10,10 [0:Began@10,10]"},
          {[](auto& in) { in.pointerDown({90, 90}); }, "held @10,10 [0:Stationary@10,10]"},
          {[](auto& in) { in.pointerUp({90, 90}); }, "held @10,10 [0:Stationary@10,10]"}}},
        {"lift and press again of one finger within a frame: Ended first, Began next",
         {{[](auto& in) { in.touchDown({1, 1}); }, "down held @1,1 [0:Began@1,1]"},
          {[](auto& in) {
               // The old touch and the new one share finger number 0, so they may not appear in
               // the same frame. The lift goes out first, and the press at 9,9 comes with the next
               // frame.
               in.touchUp({1, 1});
               in.touchDown({9, 9});
           },
           "up @1,1 [0:Ended@1,1]"},
          {none, "down held @9,9 [0:Began@9,9]"}}},
    };
    for (const Case& c : cases) play(c);
}

}  // namespace
}  // namespace engine
