#pragma once
// The slingshot kit's TNT crate.
#include "game/scenes/piece_kind.h"

namespace game {

struct TntDef {
    int index = -1;
    engine::Vec2 position;
};

inline constexpr float kCrateSize = 0.7f;

const PieceKind& tntKind();

}  // namespace game
