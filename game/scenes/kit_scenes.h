#pragma once
// The slingshot kit's own two scenes, loaded by name by its buttons:
//   "Menu"  the title menu: mode buttons, then pages of level buttons "lvl 1" ..,
//           page arrows "previousBtn" / "nextBtn" and a back button (Menu)
//   "Main"  the kit's play scene: the level numbered "CurrentLvl" (the first level when
//           there is none of that number) with the kit's in-level interface (UIManager)
//           and sound holder (SoundManager) instead of the game's panels
// Their names and build indices are in game/sling/kit/kit_scene_names.h.
//
// Button objects carry the operation they call: "ModeBtn_Onclick_0" / "_1",
// "BackBtn_Onclick", "PauseBtn_Onclick", "ContinueBtn_Onclick", "MenuBtn_Onclick",
// "RestartGame"; "nextLevelBtn" and "resetLevelBtn" on the victory panel carry their
// field's name (NextLevel, RestartGame).
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_list.h"
#include "game/scenes/level_builder.h"
#include "game/scenes/level_def.h"
#include "game/sling/kit/kit_scene_names.h"

namespace game {

// levels ≥ 1 buttons, perPage ≥ 1 to a page; the first page shown.
void buildKitMenu(engine::Scene& scene, int levels, int perPage = kKitLevelsPerPage);
// `level` built by `builder` with the kit's interface over it; none gives the
// interface alone. Like every level start it clears the play flags (LevelPlay)
// and sets the time scale back to 1.
void buildKitPlay(engine::Scene& scene, const LevelBuilder& builder, const LevelDef* level);
// The level "Main" plays: number "CurrentLvl" (default 1) of `levels`, else the first.
const LevelDef* kitLevel(const std::vector<LevelDef>& levels);

// The builder of "Main": the level and its objects' behaviours, none of the game's
// panels and no GameManager (the kit has its own interface).
const LevelBuilder& kitLevelBuilder();

// "Main" and "Menu" over the checked content levels.
void addKitScenes(engine::SceneList& scenes);

}  // namespace game
