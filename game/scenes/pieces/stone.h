#pragma once
// A static block.
#include "game/scenes/piece_kind.h"

namespace game {

struct StoneDef {
    int index = -1;
    engine::Vec2 position;
    engine::Vec2 size{1.f, 1.f};
    float rotation = 0;
};

const PieceKind& stoneKind();

}  // namespace game
