#pragma once
// The eight worlds of the game, one a page of the level map: levels 1-10 play in the
// meadow, 11-20 on the beach, and so on to the volcano for 71-80. A level's world
// follows from its number alone, so the level files say nothing about scenery.
//
// Each world has its own scenery, painted with the rest of the art (game_art.h):
//   backdrop  sky, far and middle distance; a UI sprite of 1280 x 720 canvas units,
//             painted at half that and drawn stretched (soft distance costs nothing)
//   ground    a tile of the ground the level stands on, repeated side by side
//   props     things standing on the ground in front of the backdrop and behind every
//             piece of the level (bushes, cacti, street lamps), with no physics
// The pieces of a level (bottles, balls, shelves, stones, balloons, holes, windmills,
// movers, the slingshot) look the same in every world; the scenery keeps to tones
// they stand out against.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

inline constexpr int kWorlds = 8;
inline constexpr int kLevelsPerWorld = 10;

// 1 .. kWorlds. Numbers below 1 (levels made in code) are in the first world, numbers
// past the last page in the last one.
int worldOfLevel(int level);

struct WorldScenery {
    std::string name;                // "meadow", "beach", ...
    std::string title;               // what the map page calls it: "MEADOW", "NIGHT CITY"
    std::string backdrop;            // "world/1/backdrop"
    std::string ground;              // "world/1/ground"
    std::vector<std::string> props;  // "world/1/prop/0", ...
    // What the level's camera clears to, should the backdrop be missing.
    engine::Color skyTop, skyBottom;
};

// Worlds outside 1 .. kWorlds give the nearest one.
const WorldScenery& worldScenery(int world);

}  // namespace game
