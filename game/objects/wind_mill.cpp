/*
 * start() settles the direction once by negating speed, so update() only has to add speed times
 * frame time.
 */
#include "game/objects/wind_mill.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace game {

void WindMill::start() {
    if (!DirectRight) speed = -speed;
}

void WindMill::update() {
    engine::Transform& t = transform();
    t.setLocalRotation(t.localRotation() + speed * engine::GameTime().deltaTime());
}

}  // namespace game
