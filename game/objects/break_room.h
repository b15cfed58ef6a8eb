#pragma once
// Keeps room for what a level's breaks make (keepRoomForBreaks, cracked_bottles.h) once
// the level stands: the level builder adds it last, so on the first frame it starts
// after every other start hook, the ones that make the aim dots and the ball's trail
// among them, and the room it keeps is left for the breaks.
#include "engine/core/component.h"

namespace game {

class BreakRoom : public engine::Component {
public:
    void start() override;
};

}  // namespace game
