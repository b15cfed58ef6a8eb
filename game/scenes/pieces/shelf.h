#pragma once
// A plank the bottles stand on. `BB` gives it the shelf sound: a bottle that stops
// touching it clinks.
#include "game/scenes/piece_kind.h"

namespace game {

struct ShelfDef {
    int index = -1;
    engine::Vec2 position;            // centre of the plank
    float width = 3.f;
    float rotation = 0;
    bool BB = false;
};

// Level designers place bottles on it with this in mind.
inline constexpr float kShelfThickness = 0.24f;

const PieceKind& shelfKind();

}  // namespace game
