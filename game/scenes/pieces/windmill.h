#pragma once
// Turns at `speed` degrees a second, counter-clockwise, clockwise when DirectRight is false.
#include "game/scenes/piece_kind.h"

namespace game {

struct WindmillDef {
    int index = -1;
    engine::Vec2 position;            // the hub
    float size = 2.f;                 // tip to tip
    float speed = 40.f;
    bool DirectRight = true;
};

const PieceKind& windmillKind();

}  // namespace game
