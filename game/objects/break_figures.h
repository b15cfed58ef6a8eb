#pragma once
// What the breaks of a level's pieces can make at most (each kind's, game/scenes/
// piece_kinds.h), for the room the level keeps for them (keepRoomForBreaks,
// cracked_bottles.h).
#include <cstddef>

namespace game {

// New objects and their components, bodies, the shards, and the other partners of the
// shards' ignore lists (standing bottles, rolling stones; the ball is counted by
// keepRoomForBreaks).
struct BreakFigures {
    size_t objects = 0, components = 0, bodies = 0, partners = 0, shards = 0;
    BreakFigures& operator+=(const BreakFigures& o) {
        objects += o.objects, components += o.components, bodies += o.bodies, partners += o.partners,
            shards += o.shards;
        return *this;
    }
};

}  // namespace game
