#pragma once
// A strip near the floor that breaks every "Bottle" that lands on it.
#include "game/scenes/piece_kind.h"

namespace game {

struct BreakerDef {
    int index = -1;
    engine::Vec2 position;            // centre of the strip
    float width = 4.f;
};

inline constexpr float kBreakerHeight = 0.3f;

const PieceKind& breakerKind();

}  // namespace game
