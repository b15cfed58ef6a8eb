#pragma once
// The level's own interface, a stage of the level builder: the "GameManager" object with
// the level play controller and its countdown, the HUD (pause button, balls and bottles
// left, the countdown or the level number), every panel the controller shows (info,
// pause, clear with its three stars, failure, both continue offers, the coin pop-ups, the
// no-internet notice), the loading overlay and, in level 1, the first-time help with its
// pages. Every object a GameManager field refers to is named after that field, every
// button after the operation it calls, so scripts and tests find them by those names.
//
// Panels start as the controller expects them before its first frame: all hidden, the
// stars of the clear panel too; the controller shows the info panel itself. In the last
// level the clear panel has no next button: there is no next level, and home and retry
// stay where players know them. The banner is up whenever a panel is, so every card and
// its buttons stay above the banner's strip at the bottom of the canvas.
#include "engine/core/scene.h"
#include "game/scenes/level_builder.h"
#include "game/scenes/level_def.h"

namespace game {

void buildLevelUi(engine::Scene& scene, const LevelDef& level);
void addLevelUiStage(LevelBuilder& builder);

// The level whose clear panel has no next button.
inline constexpr int kLastLevel = 80;

}  // namespace game
