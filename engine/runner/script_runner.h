#pragma once
// Plays a parsed script frame by frame. The caller asks next() once before every frame:
// the commands that take no frame (online, screenshot, background, foreground) run at
// once, and the input of the coming frame is fed through the host. Frames a command
// takes:
//   frames N: N        wait S: S x 60, rounded     down / move / up / touch / back: 1
//   tap: 2 (press, release on the button's centre)
//   shot: 8 (press on the ball, kShotDragFrames even steps of the drag, release where
//   the drag ends)     aim: 7 (the same without the release)
// So "down 10 10 / up" presses in one frame and releases in the next.
#include <string>
#include <vector>

#include "engine/runner/script.h"
#include "engine/runner/script_host.h"

namespace engine {

class ScriptRunner {
public:
    static constexpr int kShotDragFrames = 6;
    static constexpr const char* kBallName = "Skull";

    enum class Step {
        Frame,     // run one frame now
        Quit,      // the script said quit
        Finished,  // no commands left
        Failed     // a command could not be carried out; see error()
    };

    ScriptRunner(std::vector<ScriptCommand> commands, ScriptHost& host);

    Step next();
    // "script:LINE: ..." after Failed.
    const std::string& error() const { return error_; }
    // Line of the command now running (0 before the first).
    int line() const { return line_; }

private:
    struct Feed {
        bool touch;
        PointerAction action;
        Vec2 at;
    };
    // Starts a command; false when it failed.
    bool start(const ScriptCommand& c);
    bool startShot(const ScriptCommand& c, bool release);
    bool startTap(const ScriptCommand& c);
    bool fail(const std::string& text);
    void feed(const Feed& f);

    std::vector<ScriptCommand> commands_;
    ScriptHost& host_;
    size_t pc_ = 0;
    int line_ = 0;
    int idleFrames_ = 0;
    // The pointer feeds of the command running, one a frame from nextFeed_ on; room for
    // a shot's made with the runner, so carrying out a script allocates nothing.
    static constexpr size_t kFeedRoom = kShotDragFrames + 2;
    std::vector<Feed> feeds_;
    size_t nextFeed_ = 0;
    Vec2 lastPointer_{};
    bool quit_ = false;
    std::string error_;
};

}  // namespace engine
