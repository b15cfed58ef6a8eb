#pragma once
// Turns its object about its own axis at `speed` degrees a second of game time:
// counter-clockwise on screen, clockwise when DirectRight is false. A paused game
// (time scale 0) stops it.
#include "engine/core/component.h"

namespace game {

class WindMill : public engine::Component {
public:
    bool DirectRight = true;
    float speed = 40;

    void start() override;
    void update() override;
};

}  // namespace game
