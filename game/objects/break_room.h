#pragma once
// Keeps room for what a level's breaks make (keepRoomForBreaks, cracked_bottles.h) once
// the level stands: the level builder adds it last, with the figures of what the level's
// pieces can break into (each kind's, game/scenes/piece_kinds.h), so on the first frame it
// starts after every other start hook, the ones that make the aim dots and the ball's
// trail among them, and the room it keeps is left for the breaks.
#include <cstddef>

#include "engine/core/component.h"

namespace game {

// What the breaks of a level's pieces can make at most: new objects and their components,
// bodies, the shards, and the other partners of the shards' ignore lists (standing bottles,
// rolling stones; the ball is counted by keepRoomForBreaks).
struct BreakFigures {
    size_t objects = 0, components = 0, bodies = 0, partners = 0, shards = 0;
    BreakFigures& operator+=(const BreakFigures& o) {
        objects += o.objects, components += o.components, bodies += o.bodies, partners += o.partners,
            shards += o.shards;
        return *this;
    }
};

class BreakRoom : public engine::Component {
public:
    BreakFigures figures;
    void start() override;
};

}  // namespace game
