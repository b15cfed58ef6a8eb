#pragma once
// Drawn frames measured from outside, for bench_levels: the game (any build of it, given
// by path) plays levels in its window on SDL's offscreen video driver, with the window's
// renderer and code, and a plain SDL2 + Box2D loop (tools/plain_loop.cpp) draws as many
// sprites as the game's frames do; both run with tools/frame_probe.cpp preloaded, which
// records each frame's main-thread CPU, draw calls, pixels filled, render-target
// switches, presents and heap calls by library (tools/frame_probe.cpp says how).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tools {

struct DrawnSetup {
    std::filesystem::path velmora, plainLoop, probe;
    std::vector<std::pair<int, std::string>> levels;  // number, stored solution
    int rest = 120;  // frames after the solution
};

// Prints a row per level, the plain loop's row and the ratios set against the goals.
void drawnFrames(const DrawnSetup& setup);

}  // namespace tools
