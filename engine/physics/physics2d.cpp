/*
 * Forwards gravity calls to the current world and keeps the ignored pairs, which live in the
 * colliders themselves, in step on both sides.
 */
#include "engine/physics/physics2d.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

PhysicsWorld* Physics2D::world() { return PhysicsWorld::current(); }

Vec2 Physics2D::gravity() {
    PhysicsWorld* w = world();
    return w ? w->gravity() : PhysicsWorld::kDefaultGravity;
}

void Physics2D::setGravity(Vec2 g) {
    if (PhysicsWorld* w = world()) w->setGravity(g);
}

Vec3 Physics2D::gravity3D() {
    PhysicsWorld* w = world();
    return w ? w->gravity3D() : PhysicsWorld::kDefaultGravity3D;
}

void Physics2D::setGravity3D(Vec3 g) {
    if (PhysicsWorld* w = world()) w->setGravity3D(g);
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    if (ignore) {
        // Both lists change together, so one side's answer tells whether the pair is already in
        // the wanted state and needs no refiltering.
        if (a->ignores(b)) return;
        a->addIgnored(b);
        b->addIgnored(a);
    } else {
        if (!a->removeIgnored(b)) return;
        b->removeIgnored(a);
    }
    // Either collider may be outside a world; refilterPair then returns early for lack of
    // fixtures.
    if (PhysicsWorld* w = a->world_ ? a->world_ : b->world_) w->refilterPair(*a, *b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) { return a && a->ignores(b); }

}  // namespace engine
