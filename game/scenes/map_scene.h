#pragma once
// The level map (build index 1): eight pages of ten level buttons ("1" ... "80") that
// slide under next and previous buttons, the page dots, the coin total, the back button
// and the loading overlay, with LevelSelect, one LevelPick per button and forSwipe
// wired to them. The phone's back key leaves through LevelSelect::gameback.
//
// Each level button: its tile, then "levelText" (the number, shown once the level is
// open), "levelLocked" (the locked tile over it) and "Stars" (three slots, each with its
// filled star as child 0).
#include "engine/core/scene.h"

namespace game {

inline constexpr int kMapLevels = 80;
inline constexpr int kMapPages = 8;

void buildMapScene(engine::Scene& scene);

}  // namespace game
