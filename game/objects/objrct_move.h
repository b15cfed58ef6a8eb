#pragma once
// A platform shuttling between starty and endy along one local axis, in game time:
//   zpos                      local y at movespeed (1.8 units a second)
//   ishorizontal (no zpos)    local x at movespeed
//   neither                   local y at 0.6 units a second
// It sets off only once its coordinate is at or beyond a bound: placed at or below
// starty it heads for endy from its second frame, at or above endy for starty; placed
// strictly between them it stays. The tick that brings it onto a bound turns it round;
// when both bounds hold (starty >= endy) it heads for endy, so it ends there.
#include "engine/core/component.h"

namespace game {

class objrct_move : public engine::Component {
public:
    float starty = 0;  // lower bound of the moving coordinate (local)
    float endy = 0;    // upper bound
private:
    bool up = false;    // heading for endy
    bool down = false;  // heading for starty
public:
    bool ishorizontal = false;
private:
    float movespeed = 0;  // set on the first frame
public:
    bool zpos = false;  // vertical at movespeed; wins over ishorizontal

    void start() override;
    void update() override;

    // For tests and tools: which way it is heading.
    bool headingToEnd() const { return up && !down; }
    bool headingToStart() const { return down && !up; }

    static constexpr float kSpeed = 1.8f;
    static constexpr float kSlowSpeed = 0.6f;
};

}  // namespace game
