#pragma once
// Input scripts for headless runs and tests: one command a line, '#' starts a comment
// (a whole line or the rest of one), blank lines are skipped.
//
//   frames N             run N frames (N >= 0)
//   wait S               run S seconds at 1/60 s a frame, rounded to whole frames
//   down X Y             primary pointer goes down at (X, Y), logical canvas pixels
//   move X Y             the held pointer moves to (X, Y)
//   up                   the pointer goes up where it is
//   touch down|move|up X Y   the first touch
//   shot DX DY           press on the ball ("Skull"), drag it by (DX, DY) world units,
//                        release
//   aim DX DY            the same press and drag, held: no release (an `up` lets go), so
//                        a screenshot can show the aim
//   tap NAME             press and release on the centre of the shown button on the
//                        object NAME (the rest of the line, so names may have spaces)
//   online 0|1           network reachability off / on
//   screenshot FILE.png  save what is on screen now
//   back                 the phone's back key (Escape) is pressed
//   background           the app goes to the background (as a phone sends it)
//   foreground           the app comes back
//   quit                 end the run here
//   again                the script once more from its first command, after a frame
//                        (a long session from a short file; --frames or quit ends it)
//
// The whole file is checked before anything runs: the first unknown or malformed command
// is reported as "script:LINE: what is wrong".
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class ScriptOp {
    Frames, Wait, Down, Move, Up, TouchDown, TouchMove, TouchUp, Shot, Aim, Tap, Online, Screenshot,
    Back, Background, Foreground, Quit, Again
};

struct ScriptCommand {
    ScriptOp op = ScriptOp::Frames;
    int line = 0;          // 1-based line in the file
    int frames = 0;        // Frames, Wait
    Vec2 point{};          // Down, Move, Touch*: canvas pixels; Shot, Aim: the drag in world units
    bool online = true;    // Online
    std::string text;      // Tap: the object's name; Screenshot: the file
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // empty on success, else "script:LINE: ..."
    bool ok() const { return error.empty(); }
};

ScriptParse parseScript(std::string_view text);
// A real script is a few hundred bytes; this bounds what a wrong file costs.
inline constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
// Reads and parses a regular file of at most kMaxScriptBytes; anything else (missing, a
// folder, a device, a FIFO, too large) is an error naming it, found without blocking.
ScriptParse loadScript(const std::filesystem::path& file);

}  // namespace engine
