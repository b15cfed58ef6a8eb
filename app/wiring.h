#pragma once
// Where the parts that live above the engine core join the run. Each function is the one
// place a part is plugged in; app/run.cpp calls them in a fixed order.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/runner/command_line.h"
#include "engine/runner/script_host.h"

namespace app {

// The game's content files (the levels), read and checked once; false with the one line
// naming the bad file, the place and the problem.
bool checkContent(std::string& error);

// The game's scenes by build index. Called before the command line is read, because
// --scene is checked against it.
void buildSceneList(engine::SceneList& scenes);

// What the renderer and the UI answer for scripts and the state dump. An empty function
// means the part is not in the run; AppHost then reports that plainly.
// Where a shown button is, in logical screen pixels; or why it cannot be tapped.
struct ScreenRect {
    std::optional<engine::Rect> rect;
    std::string error;
};

struct Presentation {
    std::function<engine::ScreenPoint(engine::Vec2 world)> worldToScreen;
    std::function<ScreenRect(const std::string& objectName)> shownButtonRect;
    std::function<std::string(const std::filesystem::path& file)> screenshot;  // error text
    std::function<std::vector<std::string>()> shownObjects;
    std::function<std::map<std::string, std::string>()> texts;
};

// The renderer (window, or offscreen headless) and the UI's tap handling, as subsystems
// of the engine, after the input and before the first scene loads. Throws when no
// renderer can be made: the run then ends as an internal error.
Presentation installPresentation(engine::Engine& engine, const engine::CommandLine& options);

// The physics world, the sound device (silent headless) and the game's sprites, clips
// and named resources, before the first scene loads.
void installGame(engine::Engine& engine, const engine::CommandLine& options);

// The simulated ad network and game-services client (--ads, --offline).
void installServices(engine::Engine& engine, const engine::CommandLine& options);

// The level counters for the state dump; an empty object outside a level.
nlohmann::json gameCounters(engine::Engine& engine);

// The target bottles still standing, where and whether on screen; empty outside a level.
nlohmann::json gameBottles(engine::Engine& engine);

}  // namespace app
