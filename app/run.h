#pragma once
// One run of the game from the command line to the exit code:
//   0  the run completed (or --help printed the usage)
//   2  bad arguments, or a script that does not parse or whose command fails
//   1  an internal error (SDL does not start, a file cannot be written, an exception)
//
// A run ends at the first of: the window is closed (or the game quits), the script's
// `quit`, --frames N frames in all, and, headless without --frames, the end of the script
// (one frame when there is no script either). A script that ends in the window leaves
// the game to the player. --screenshot saves the last frame of a completed run;
// --dump-state is written at the end of every run that got going, failed scripts too.
namespace app {

int run(int argc, const char* const* argv);

}  // namespace app
