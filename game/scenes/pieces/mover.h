#pragma once
// A platform shuttling between starty and endy (local x when ishorizontal, else local
// y); it moves only once it stands at or beyond one of them, so `position` usually
// starts on a bound.
#include "game/scenes/piece_kind.h"

namespace game {

struct MoverDef {
    int index = -1;
    engine::Vec2 position;
    engine::Vec2 size{2.f, 0.3f};
    float starty = 0;
    float endy = 0;
    bool ishorizontal = false;
    bool zpos = false;
};

const PieceKind& moverKind();

}  // namespace game
