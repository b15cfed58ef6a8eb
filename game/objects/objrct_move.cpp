/*
 * Each update steps one local coordinate towards the current bound, then picks the next direction
 * from where it landed.
 */
#include "game/objects/objrct_move.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace game {
namespace {

// At most `step` closer to `target`, never past it.
float moveTowards(float current, float target, float step) {
    // Returns the bound itself, so the >= and <= tests in update are met exactly instead of
    // falling short by rounding.
    if (std::abs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

}  // namespace

void objrct_move::start() { movespeed = kSpeed; }

void objrct_move::update() {
    const float t = engine::GameTime().deltaTime();
    const bool alongX = !zpos && ishorizontal;
    const float step = (zpos || ishorizontal) ? movespeed * t : kSlowSpeed * t;

    engine::Transform& tr = transform();
    engine::Vec3 p = tr.localPosition();
    // Refers into the local copy p, so the platform does not move until setLocalPosition writes p
    // back.
    float& c = alongX ? p.x : p.y;
    if (up && !down) c = moveTowards(c, endy, step);
    else if (down && !up) c = moveTowards(c, starty, step);
    tr.setLocalPosition(p);

    if (c >= endy) up = false, down = true;
    if (c <= starty) up = true, down = false;
}

}  // namespace game
