/*
 * Plays commands by telling the caller, one call of next() at a time, whether to run a frame, stop
 * or report a failure. Starting a command either acts on the host at once or leaves work behind as
 * queued pointer feeds or idle frames. next() uses up that work, one piece a frame, before it
 * starts another command, so commands that leave none run back to back within a single call.
 */
#include "engine/runner/script_runner.h"

#include <array>

namespace engine {

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost& host)
    : commands_(std::move(commands)), host_(host) {
    feeds_.reserve(kFeedRoom);
}

ScriptRunner::Step ScriptRunner::next() {
    // A failure is final: later calls return Failed again with the same text.
    if (!error_.empty()) return Step::Failed;
    for (;;) {
        if (nextFeed_ < feeds_.size()) {
            feed(feeds_[nextFeed_++]);
            // Emptied as soon as the last feed is sent, so the next command queues from index 0;
            // clear() keeps the reserved room.
            if (nextFeed_ == feeds_.size()) feeds_.clear(), nextFeed_ = 0;
            return Step::Frame;
        }
        if (idleFrames_ > 0) {
            --idleFrames_;
            return Step::Frame;
        }
        // Reached in the same call that started the quit command, so quit costs no frame. The flag
        // stays set and later calls return Quit too.
        if (quit_) return Step::Quit;
        if (pc_ == commands_.size()) return Step::Finished;
        // pc_ moves on before the command starts, so the 0 that `again` sets is not stepped over.
        const ScriptCommand& c = commands_[pc_++];
        line_ = c.line;
        // On success the loop goes round to look for work. "frames 0" leaves none, so the next
        // command starts at once.
        if (!start(c)) return Step::Failed;
    }
}

bool ScriptRunner::fail(const std::string& text) {
    error_ = "script:" + std::to_string(line_) + ": " + text;
    return false;
}

void ScriptRunner::feed(const Feed& f) {
    if (f.touch) {
        host_.touch(f.action, f.at);
        return;
    }
    host_.pointer(f.action, f.at);
    // Remembered for a later `up`, which has no coordinates of its own. Touches do not change it.
    lastPointer_ = f.at;
}

bool ScriptRunner::start(const ScriptCommand& c) {
    switch (c.op) {
        case ScriptOp::Frames:
        case ScriptOp::Wait: idleFrames_ = c.frames; return true;
        case ScriptOp::Down: feeds_.push_back({false, PointerAction::Down, c.point}); return true;
        case ScriptOp::Move: feeds_.push_back({false, PointerAction::Move, c.point}); return true;
        // Earlier feeds have all been sent before a command starts, so lastPointer_ is where the
        // pointer really is, even after an aim.
        case ScriptOp::Up: feeds_.push_back({false, PointerAction::Up, lastPointer_}); return true;
        case ScriptOp::TouchDown: feeds_.push_back({true, PointerAction::Down, c.point}); return true;
        case ScriptOp::TouchMove: feeds_.push_back({true, PointerAction::Move, c.point}); return true;
        case ScriptOp::TouchUp: feeds_.push_back({true, PointerAction::Up, c.point}); return true;
        case ScriptOp::Shot: return startShot(c, true);
        case ScriptOp::Aim: return startShot(c, false);
        case ScriptOp::Tap: return startTap(c);
        case ScriptOp::Online: host_.setOnline(c.online); return true;
        case ScriptOp::Screenshot: {
            std::string error = host_.screenshot(c.text);
            return error.empty() || fail("screenshot " + c.text + ": " + error);
        }
        case ScriptOp::Back: {
            std::string error = host_.pressBack();
            if (!error.empty()) return fail("back: " + error);
            // Gives the key press a frame of its own before the next command starts.
            idleFrames_ = 1;
            return true;
        }
        case ScriptOp::Background: host_.goToBackground(); return true;
        case ScriptOp::Foreground: host_.comeBack(); return true;
        case ScriptOp::Quit: quit_ = true; return true;
        case ScriptOp::Again:
            pc_ = 0;
            // Without this frame a script holding only `again` would keep next() looping and never
            // return.
            idleFrames_ = 1;  // a script of nothing else still runs frame by frame
            return true;
    }
    return fail("command not carried out");
}

// The drag is converted to the screen once, at the press: the camera stays put while the
// ball is in the slingshot.
bool ScriptRunner::startShot(const ScriptCommand& c, bool release) {
    std::optional<Vec2> ball = host_.objectPosition(kBallName);
    const std::string what = release ? "shot" : "aim";
    if (!ball) return fail(what + ": no active object named " + kBallName);
    // One point for the press and one for each step: k = 0 is the ball, k = 3 half the drag, k = 6
    // all of it. All are converted before anything is queued, so a failure leaves no partial drag.
    std::array<Vec2, kShotDragFrames + 1> points;
    for (int k = 0; k <= kShotDragFrames; ++k) {
        Vec2 world = *ball + c.point * (float(k) / float(kShotDragFrames));
        ScreenPoint p = host_.worldToScreen(world);
        if (!p.at) return fail(what + ": " + p.error);
        points[size_t(k)] = *p.at;
    }
    feeds_.push_back({false, PointerAction::Down, points.front()});
    // Starts at 1 because point 0 was the press. That makes 7 feeds for an aim, and the release
    // makes 8 for a shot.
    for (int k = 1; k <= kShotDragFrames; ++k) feeds_.push_back({false, PointerAction::Move, points[k]});
    if (release) feeds_.push_back({false, PointerAction::Up, points.back()});
    return true;
}

// The centre is looked up once, so press and release hit the same point even if the button moves
// in between.
bool ScriptRunner::startTap(const ScriptCommand& c) {
    ScreenPoint p = host_.shownButtonCentre(c.text);
    if (!p.at) return fail("tap " + c.text + ": " + p.error);
    feeds_.push_back({false, PointerAction::Down, *p.at});
    feeds_.push_back({false, PointerAction::Up, *p.at});
    return true;
}

}  // namespace engine
