#pragma once
// What a component learns of a physics contact or trigger entry. Events are buffered
// during the physics step and dispatched after it, so the pointers are valid for the
// whole call and a handler may destroy either object (the destroy is deferred).
#include "engine/core/math.h"

namespace engine {

class GameObject;
class Component;

struct Contact2D {
    GameObject* other = nullptr;       // the object on the far side
    Component* otherCollider = nullptr;
    Component* collider = nullptr;     // this side's collider
    Vec2 relativeVelocity{};
};

}  // namespace engine
