#pragma once
// A balloon pops when the ball touches it; its tag names the burst effect resource.
#include <string>

#include "game/scenes/piece_kind.h"

namespace game {

struct BalloonDef {
    int index = -1;
    std::string name;
    std::string tag;
    engine::Vec2 position;
    std::string colour = "red";       // red, blue or yellow
};

inline constexpr float kBalloonRadius = 0.38f;

const PieceKind& balloonKind();

}  // namespace game
