#pragma once
// Static helpers for game code, all going to the world of the running engine.
// With no world (pure logic tests) the gravity reads give the defaults and the setters
// do nothing; ignored pairs are still remembered by the colliders.
#include <span>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class PhysicsWorld;

class Physics2D {
public:
    static PhysicsWorld* world();

    static Vec2 gravity();
    static void setGravity(Vec2 g);
    static Vec3 gravity3D();
    static void setGravity3D(Vec3 g);

    // Contacts between a and b stop (ignore) or come back. A pair touching right now
    // ends its contact in the next step (onContactEnd is delivered, as for any contact
    // that began) and passes through from that step on. A null collider or a collider
    // paired with itself is ignored. Cheap per pair: a sorted list on each collider, so
    // the shards of a bottle may ignore each other pairwise. Pairs are forgotten when
    // either collider is destroyed, kept while it is merely disabled.
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

    // Whether any collider (solid or trigger) other than those in `except` has a bounding
    // box that meets the box from `lower` to `upper`. Asks the world's broad phase;
    // allocates nothing. False with no world.
    // Whether any body still moves: a dynamic body that is awake (Box2D puts one to
    // sleep once it has lain still for half a second), or a kinematic one with a
    // velocity. False with no world.
    static bool AnyMoving();
    static bool OverlapAny(Vec2 lower, Vec2 upper, std::span<const Collider2D* const> except);
};

}  // namespace engine
