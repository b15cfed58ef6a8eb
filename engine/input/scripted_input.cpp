/*
 * Lets code play the part of the input devices: calls queue mouse and finger events in a
 * PointerTracker, and beginFrame turns what fits into the engine's input state. Call beginFrame
 * once per frame; a press and release queued together need two.
 */
#include "engine/input/scripted_input.h"

#include "engine/core/engine.h"

namespace engine {

using Kind = PointerTracker::Kind;
using Source = PointerTracker::Source;

void ScriptedInput::push(Kind kind, Source source, int64_t id, Vec2 at) {
    tracker_.push({kind, source, id, at});
    // Remembered for pointerUp() without a position, which releases where the mouse last was.
    // Finger events leave it unchanged.
    if (source == Source::Mouse) lastPointer_ = at;
}

void ScriptedInput::pointerDown(Vec2 at) { push(Kind::Down, Source::Mouse, 0, at); }
void ScriptedInput::pointerMove(Vec2 at) { push(Kind::Move, Source::Mouse, 0, at); }
void ScriptedInput::pointerUp() { push(Kind::Up, Source::Mouse, 0, lastPointer_); }
void ScriptedInput::pointerUp(Vec2 at) { push(Kind::Up, Source::Mouse, 0, at); }
void ScriptedInput::touchDown(Vec2 at, int finger) { push(Kind::Down, Source::Finger, finger, at); }
void ScriptedInput::touchMove(Vec2 at, int finger) { push(Kind::Move, Source::Finger, finger, at); }
void ScriptedInput::touchUp(Vec2 at, int finger) { push(Kind::Up, Source::Finger, finger, at); }
void ScriptedInput::cancelTouches() { tracker_.push({Kind::Cancel, Source::Finger, 0, {}}); }
void ScriptedInput::pressBack() { back_ = true; }

void ScriptedInput::beginFrame(Engine& engine) {
    InputState& in = engine.input();
    tracker_.frame(in);
    // Set only when pressed, so a value already there survives. Several presses before one frame
    // count as one.
    if (back_) in.backPressed = true;
    back_ = false;
}

}  // namespace engine
