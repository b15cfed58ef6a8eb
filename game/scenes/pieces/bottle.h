#pragma once
// The bottles, the targets of every level.
#include <string>

#include "game/scenes/piece_kind.h"

namespace game {

struct BottleDef {
    int index = -1;
    std::string name;                 // also names the cracked bottle "Cracke/" + name + "C"
    std::string tag = "Bottle";       // "Bottle": breaks on a breaker; "NBottle": on the ball
    engine::Vec2 position;            // centre of the bottle's foot
    float rotation = 0;
    std::string look = "B1";          // one of the painted bottles, B1 .. B6; the name by default
};

const PieceKind& bottleKind();

}  // namespace game
