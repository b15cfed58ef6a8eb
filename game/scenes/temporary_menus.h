#pragma once
// Stand-ins for the home screen (build index 0) and the level map (1) until the real
// menus are built: a title card with one button, and a plain list of the levels present.
// Button names follow the game's: level buttons are named by their level number.
#include <vector>

#include "engine/core/scene.h"

namespace game {

void buildTemporaryHome(engine::Scene& scene);
void buildTemporaryLevelList(engine::Scene& scene, const std::vector<int>& levelNumbers);

}  // namespace game
