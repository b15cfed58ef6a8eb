#pragma once
// A round stone that rolls (tag "RollerStone"); shards pass through it.
#include "game/scenes/piece_kind.h"

namespace game {

struct RollingStoneDef {
    int index = -1;
    engine::Vec2 position;
    float radius = 0.4f;
};

const PieceKind& rollingStoneKind();

}  // namespace game
