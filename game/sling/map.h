#pragma once
// The slingshot kit's per-level settings, on the level's object tagged "Map". Read only
// by GameController::OnLevelFinishedLoading, which nothing calls: in this game the
// values have no effect, and levels keep them for the kit's sake.
#include "engine/core/component.h"

namespace game {

class Map : public engine::Component {
public:
    float maxPositionOfCamera = 1;
    int enemyAmount = 1;
};

}  // namespace game
