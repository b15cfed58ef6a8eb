#pragma once
// The screen a level is played on, in world metres: the camera stays at x = 0, 10 m tall
// around y = 3.5, 16:9 wide. The level builder puts the "OutOfMap" walls at its left and
// right edges; a target bottle is on screen while its centre is inside it.
#include "engine/core/math.h"

namespace game {

inline constexpr float kPlayAreaCentreY = 3.5f;
inline constexpr float kPlayAreaHeight = 10.f;
inline constexpr float kPlayAreaHalfWidth = kPlayAreaHeight * 16.f / 9.f * 0.5f;
inline constexpr float kPlayAreaBottom = kPlayAreaCentreY - kPlayAreaHeight * 0.5f;
inline constexpr float kPlayAreaTopEdge = kPlayAreaCentreY + kPlayAreaHeight * 0.5f;

inline bool onScreen(engine::Vec2 p) {
    return p.x >= -kPlayAreaHalfWidth && p.x <= kPlayAreaHalfWidth && p.y >= kPlayAreaBottom &&
           p.y <= kPlayAreaTopEdge;
}

}  // namespace game
