#pragma once
// The kit's per-level settings object (tag "Map"); a level has at most one.
#include "game/scenes/piece_kind.h"

namespace game {

struct MapDef {
    int index = -1;
    float maxPositionOfCamera = 1.f;
    int enemyAmount = 1;
};

const PieceKind& mapKind();

}  // namespace game
