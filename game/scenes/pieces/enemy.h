#pragma once
// The slingshot kit's enemy.
#include "game/scenes/piece_kind.h"

namespace game {

struct EnemyDef {
    int index = -1;
    engine::Vec2 position;
    float rotation = 0;
};

inline constexpr float kEnemyHeight = 0.9f;

const PieceKind& enemyKind();

}  // namespace game
