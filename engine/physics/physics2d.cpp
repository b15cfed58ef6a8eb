/*
 * Forwards static calls to the current PhysicsWorld, looked up afresh on each call, so nothing is
 * cached here between engines. Gravity and the two queries go through that lookup; ignoring a pair
 * instead edits the lists the colliders hold and then uses whichever world they belong to. Those
 * lists take effect when Box2D's contact filter reads them.
 */
#include "engine/physics/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>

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
        // One side's list answers for both, so a repeated call ends here without refiltering.
        if (a->ignores(b)) return;
        a->addIgnored(b);
        // The filter asks only fixture A's collider, and either may be A, so both lists must hold
        // the pair.
        b->addIgnored(a);
    } else {
        if (!a->removeIgnored(b)) return;
        b->removeIgnored(a);
    }
    if (PhysicsWorld* w = a->world_ ? a->world_ : b->world_) w->refilterPair(*a, *b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) { return a && a->ignores(b); }

bool Physics2D::AnyMoving() {
    PhysicsWorld* w = world();
    if (!w) return false;
    for (const b2Body* b = w->box2d().GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsAwake() || !b->IsEnabled()) continue;
        if (b->GetType() == b2_dynamicBody) return true;
        // A kinematic body can be awake at zero velocity, so being awake does not count as moving
        // here.
        if (b->GetType() == b2_kinematicBody &&
            (b->GetLinearVelocity().LengthSquared() > 0 || b->GetAngularVelocity() != 0))
            return true;
    }
    return false;
}

// Edges that just touch count: an upper.x of 2 meets a fixture box starting at x = 2. Objects
// moved only through their transform are found at their old place until the next step syncs them.
bool Physics2D::OverlapAny(Vec2 lower, Vec2 upper, std::span<const Collider2D* const> except) {
    PhysicsWorld* w = world();
    if (!w) return false;
    struct Query : b2QueryCallback {
        std::span<const Collider2D* const> except;
        b2AABB box;
        bool found = false;
        bool ReportFixture(b2Fixture* f) override {
            const auto* c = reinterpret_cast<const Collider2D*>(f->GetUserData().pointer);
            // Returning true skips this fixture and lets the query go on.
            if (std::find(except.begin(), except.end(), c) != except.end()) return true;
            // The tree's boxes are fattened; the fixture's own box says whether it meets.
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
                if (b2TestOverlap(f->GetAABB(child), box)) {
                    found = true;
                    return false;  // one is enough
                }
            return true;
        }
    } query;
    query.except = except;
    query.box.lowerBound.Set(lower.x, lower.y);
    query.box.upperBound.Set(upper.x, upper.y);
    w->box2d().QueryAABB(&query, query.box);
    return query.found;
}

}  // namespace engine
