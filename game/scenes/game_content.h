#pragma once
// What the game puts into the engine before the first scene: the painted sprites, the
// synthesised clips, the named resources and the scene list.
//
// Scene list: build index 0 is the home screen, 1 the level map, n + 1 level n for
// every content/levels/levelNN.json found; the indices of levels not present stay
// empty. The slingshot kit's "Main" and "Menu" sit past every level's index and are
// loaded by name (game/scenes/kit_scenes.h).
//
// Level files are read and checked once per run, before any scene is built: a run
// whose level files do not all pass reports the first bad one and plays nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/scenes/level_builder.h"
#include "game/scenes/level_def.h"

namespace game {

// The folder holding levels/ and the rest of content/: the engine's content root
// (engine/platform/content.h), found at run time.
const std::filesystem::path& contentFolder();
// Another folder (tools, tests) for every later read. Forgets levels read before.
void setContentFolder(std::filesystem::path folder);

// Reads and checks every level file of the content folder; false with the one error
// line ("content/levels/level03.json: objects[4].position: ...") when one fails. Later
// calls answer from memory.
bool validateAllLevels(std::string& error);
// The checked levels by number; empty until validateAllLevels has passed.
const std::vector<LevelDef>& contentLevels();

// The level builder of the run: subsystems add their stages to it once, at start-up.
LevelBuilder& levelBuilder();

// The home screen (0), the level map (1), one scene per checked level (n + 1) built
// with `builder`, and the kit's scenes. Throws LevelFileError when the level files have
// not been checked and do not pass.
void addScenes(engine::SceneList& scenes, const LevelBuilder& builder = levelBuilder());

// Sprites into engine::SpriteLibrary, clips into the engine's audio library (when an
// AudioDevice has been added), and the named resource "follow".
void installAssets(engine::Engine& engine);
// installAssets, then the scene list into engine.scenes().
void installContent(engine::Engine& engine);

// The level whose scene was built last, or nullptr outside the levels.
const LevelDef* currentLevel();

}  // namespace game
