#pragma once
// A hole swallows the ball and lets it out at the hole named `exit`; the first set flag
// of isleft, isright, isDown, isup chooses the way out.
#include <string>

#include "game/scenes/piece_kind.h"

namespace game {

struct HoleDef {
    int index = -1;
    std::string name;
    engine::Vec2 position;
    std::string exit;
    bool isleft = false;
    bool isright = false;
    bool isDown = false;
    bool isup = false;
};

inline constexpr float kHoleRadius = 0.45f;

const PieceKind& holeKind();

}  // namespace game
