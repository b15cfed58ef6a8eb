#pragma once
// Where a level's world props stand (worlds.h): on the floor, in spots that no piece of
// the level and not the slingshot comes near, so nothing the player aims at or watches
// is drawn over scenery (breakers, flat on the floor, may lie in front of a tall prop).
// Props are pictures only: no colliders, no effect on play.
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/scenes/level_def.h"

namespace game {

struct SceneryProp {
    std::string art;
    engine::Vec2 size;  // metres, as drawn
};

struct PlacedProp {
    std::string art;
    float x;  // centre of the prop's foot, on the floor line kFloorY
};

inline constexpr int kMaxSceneryProps = 3;

// At most kMaxSceneryProps props, each kind at most once, each kept clear of every piece
// (with its whole path for movers) and of the slingshot's fork and ball, fully on
// screen and apart from one another. Which kinds come first and where the search starts
// turn with the level's number, so neighbouring levels do not look alike. The same
// level gives the same spots on every run.
std::vector<PlacedProp> placeSceneryProps(const LevelDef& level, const std::vector<SceneryProp>& props);

}  // namespace game
