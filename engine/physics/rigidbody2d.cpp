/*
 * Mirrors one component's physics settings onto a Box2D body that exists only between ensureBody
 * and releaseBody. Setters store the value and, when there is a body, forward it, so settings made
 * before enabling reach the body definition. Enabling creates the body and then pulls in colliders
 * whose nearest rigidbody is this one; disabling saves the velocities, detaches the colliders,
 * destroys the body and lets the colliders attach elsewhere. Mass comes from fixture density
 * unless an explicit mass is set, which has to be applied again each time Box2D recomputes it.
 * Degrees are converted to radians on the way in and back on the way out.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

b2BodyType toBox2d(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // Only a scene torn down without hooks gets here with a body.
    if (!body_) return;
    // releaseBody sets world_ to null, so the pointer is copied first to be able to unmute
    // afterwards.
    PhysicsWorld* world = world_;
    world->setMuted(true);
    releaseBody(false);
    world->setMuted(false);
}

// --- life in the world -----------------------------------------------------------

void Rigidbody2D::onEnable() {
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return;
    ensureBody(*world);
    adoptColliders();
}

void Rigidbody2D::onDisable() { releaseBody(true); }

// Does nothing when a body exists, so a collider and onEnable can both call it in either order.
void Rigidbody2D::ensureBody(PhysicsWorld& world) {
    if (body_) return;
    world_ = &world;
    Vec3 p = transform().position();
    float r = transform().rotation();
    b2BodyDef def;
    def.type = toBox2d(type_);
    def.position = b2Vec2(p.x, p.y);
    def.angle = r * kDegToRad;
    def.linearVelocity = toB2(velocity_);
    def.angularVelocity = angularVelocity_ * kDegToRad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.bullet = continuous_;
    def.gravityScale = gravityScale_;
    // Box2D holds this raw address, so the component must stay at the same address while the body
    // lives.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world.box2d().CreateBody(&def);
    world.addBody(*this);
    if (pendingForce_.x != 0 || pendingForce_.y != 0) body_->ApplyForceToCenter(toB2(pendingForce_), true);
    if (pendingTorque_ != 0) body_->ApplyTorque(pendingTorque_, true);
    if (pendingAngularImpulse_ != 0) body_->ApplyAngularImpulse(pendingAngularImpulse_, true);
    // Cleared once handed over, so disabling and enabling again does not apply them a second time.
    pendingForce_ = {};
    pendingTorque_ = 0;
    pendingAngularImpulse_ = 0;
}

// Colliders below that were enabled before this rigidbody sit on static bodies (or an
// ancestor's body); they move over to this one.
void Rigidbody2D::adoptColliders() {
    // The world's working list, taken for the call (a call from inside this one makes its own).
    std::vector<Collider2D*> colliders;
    PhysicsWorld* world = world_ ? world_ : PhysicsWorld::current();
    if (world) colliders.swap(world->scratch().colliders);
    gameObject().getComponentsInChildren(colliders);
    for (Collider2D* c : colliders) {
        // Skips colliders already on this body, those not in a world, and those that belong to a
        // nearer rigidbody.
        if (c->rigidbody_ == this || !c->world_ || c->findRigidbody() != this) continue;
        c->detach();
        c->attach();
    }
    // Emptied before it goes back, so the working list keeps its capacity but no pointers to
    // colliders that may die later.
    colliders.clear();
    if (world) world->scratch().colliders.swap(colliders);
}

void Rigidbody2D::releaseBody(bool reattachColliders) {
    if (!body_) return;
    // Kept for a later enable.
    velocity_ = {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
    angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
    // While this is set massChanged returns at once, so losing fixtures one by one does not
    // recompute the mass of a body about to be destroyed.
    releasing_ = true;
    std::vector<Collider2D*> colliders;
    // The loop walks a local list, so changes to colliders_ during detach cannot disturb it.
    // Detaching comes before DestroyBody, which frees any fixtures still on the body.
    colliders.swap(colliders_);
    for (Collider2D* c : colliders) c->detach();
    world_->removeBody(*this);
    world_->box2d().DestroyBody(body_);
    body_ = nullptr;
    world_ = nullptr;
    releasing_ = false;
    if (!reattachColliders) return;
    // Colliders that stay enabled go to the next rigidbody up, or become static.
    for (Collider2D* c : colliders)
        if (c->isActiveAndEnabled() && !c->isBeingDestroyed()) c->attach();
}

// --- mass ------------------------------------------------------------------------

void Rigidbody2D::massChanged() {
    // ResetMassData overwrites whatever SetMassData put in, so the explicit mass must follow it.
    // Kinematic and static bodies have no mass to set; setBodyType calls here again when the type
    // becomes dynamic.
    if (!body_ || releasing_ || type_ != BodyType::Dynamic) return;
    body_->ResetMassData();
    applyExplicitMass();
}

void Rigidbody2D::applyExplicitMass() {
    if (explicitMass_ <= 0 || !body_ || type_ != BodyType::Dynamic) return;
    b2MassData md;
    body_->GetMassData(&md);
    // Scale the inertia about the centre of mass with the mass, so the shape's
    // distribution stays; Box2D wants it about the body origin.
    float cc = b2Dot(md.center, md.center);
    float inertiaAtCentre = md.I - md.mass * cc;
    // A massless body keeps ratio 1 instead of dividing by zero.
    float ratio = md.mass > 0 ? explicitMass_ / md.mass : 1;
    // Rounding in the subtraction can leave a tiny negative inertia, hence the clamp.
    md.I = std::max(0.0f, inertiaAtCentre * ratio) + explicitMass_ * cc;
    md.mass = explicitMass_;
    body_->SetMassData(&md);
}

// Fixtures compute their mass from shape and density whatever the body type, so this also works
// for kinematic and static bodies. Without a body it asks the colliders that would join this one.
float Rigidbody2D::densityMass() const {
    float sum = 0;
    if (body_) {
        for (const b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
            b2MassData md;
            f->GetMassData(&md);
            sum += md.mass;
        }
        return sum;
    }
    for (Collider2D* c : gameObject().getComponentsInChildren<Collider2D>())
        if (c->findRigidbody() == this) sum += c->shapeMass();
    return sum;
}

float Rigidbody2D::mass() const {
    if (explicitMass_ > 0) return explicitMass_;
    if (body_ && type_ == BodyType::Dynamic) return body_->GetMass();
    // As Box2D does for a dynamic body without density: 1.
    float m = densityMass();
    return m > 0 ? m : 1;
}

void Rigidbody2D::setMass(float kilograms) {
    // Written as a negated test so that NaN is refused too. A refused value leaves the previous
    // mass in place.
    if (!(kilograms > 0)) {
        LogError("Rigidbody2D on '" + gameObject().name() + "': mass must be positive, got " + std::to_string(kilograms));
        return;
    }
    explicitMass_ = kilograms;
    massChanged();
}

void Rigidbody2D::useAutoMass() {
    // Zero marks automatic mass; applyExplicitMass then returns early and the density result
    // stands.
    explicitMass_ = 0;
    massChanged();
}

// --- settings --------------------------------------------------------------------

void Rigidbody2D::setBodyType(BodyType type) {
    // Setting the same type again must not reach SetType, which would drop the current contacts.
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    body_->SetType(toBox2d(type));
    world_->bodyTypeChanged(*this);
    massChanged();
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    // Without a body this waits for ensureBody; with one, releaseBody later overwrites it with the
    // body's real velocity.
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

// Like the drag setters, stores the value even with a body present, because the next body is built
// from the stored fields.
void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setLinearDrag(float drag) {
    linearDrag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::setFreezeRotation(bool on) {
    if (on == freezeRotation_) return;
    freezeRotation_ = on;
    // Also covers the case without a body, so one made later does not start with the old spin.
    if (on) angularVelocity_ = 0;
    if (!body_) return;
    body_->SetFixedRotation(on);
    // SetFixedRotation makes Box2D recompute the mass from density, which would lose an explicit
    // mass.
    massChanged();
}

void Rigidbody2D::setContinuous(bool on) {
    continuous_ = on;
    if (body_) body_->SetBullet(on);
}

// Reads the body's origin, which matches the transform, not its centre of mass.
Vec2 Rigidbody2D::position() const {
    if (!body_) return transform().position().xy();
    return {body_->GetPosition().x, body_->GetPosition().y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation(); }

// --- forces ----------------------------------------------------------------------

void Rigidbody2D::addForce(Vec2 force, ForceMode mode) {
    // The true passed to Box2D wakes a sleeping body, which would otherwise ignore the push.
    if (body_) {
        if (mode == ForceMode::Impulse)
            body_->ApplyLinearImpulseToCenter(toB2(force), true);
        else
            body_->ApplyForceToCenter(toB2(force), true);
        return;
    }
    // Forces add up until ensureBody applies them. An impulse becomes velocity at once: (6, 0) on
    // mass 2 adds (3, 0). mass() falls back to 1, so the division is never by zero. Kinematic and
    // static types ignore the impulse, as Box2D does.
    if (mode == ForceMode::Force)
        pendingForce_ = pendingForce_ + force;
    else if (type_ == BodyType::Dynamic)
        velocity_ = velocity_ + force / mass();
}

void Rigidbody2D::addTorque(float torque, ForceMode mode) {
    if (body_) {
        if (mode == ForceMode::Impulse)
            body_->ApplyAngularImpulse(torque, true);
        else
            body_->ApplyTorque(torque, true);
        return;
    }
    // Without a body the inertia is unknown: both wait for it.
    if (mode == ForceMode::Force)
        pendingTorque_ += torque;
    else
        pendingAngularImpulse_ += torque;
}

// False without a body, so false does not prove that a body is asleep.
bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }

void Rigidbody2D::wakeUp() {
    if (body_) body_->SetAwake(true);
}

}  // namespace engine
