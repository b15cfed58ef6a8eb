#pragma once
// A body moved by the 2D physics world. Its colliders are the Collider2D components on
// its object and on descendants that have no Rigidbody2D of their own nearer to them.
//
// Every setting can be made before the body exists (in a creation hook, or with no
// world at all); it is kept here and handed to Box2D when the body is made in onEnable.
// Angles are degrees, angular velocities degrees per second, as everywhere in the
// engine; mass in kilograms from fixture density (kg/m²) × area unless set explicitly.
//
// Limits: a rigidbody under another rigidbody is followed by teleporting it after its
// parent moved, not jointed to it; re-parenting an object does not move its colliders
// to a different body (disable and enable the collider to do that).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode {
    Force,    // applied over the next step: velocity changes by F / m × dt
    Impulse,  // a change of momentum now: velocity changes by impulse / m at once
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D() { colliders_.reserve(1); }  // a body has a collider, mostly one
    ~Rigidbody2D() override;

    BodyType bodyType() const { return type_; }
    // Changing the type ends the contacts the body had (they begin again next step).
    void setBodyType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    // true: kinematic (moved by code and its velocity only); false: dynamic.
    void setKinematic(bool on) { setBodyType(on ? BodyType::Kinematic : BodyType::Dynamic); }

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float speed() const { return velocity().length(); }
    float angularVelocity() const;  // degrees per second, counter-clockwise positive
    void setAngularVelocity(float degreesPerSecond);

    // The mass the body has when dynamic, also while it is kinematic or static (Box2D
    // reports 0 for those): explicit, or from its colliders; 1 when they have none.
    float mass() const;
    // An explicit mass (> 0) replaces the density-based one; rotational inertia keeps
    // the colliders' shape. useAutoMass() goes back to density.
    void setMass(float kilograms);
    void useAutoMass();
    bool autoMass() const { return explicitMass_ <= 0; }

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float linearDrag() const { return linearDrag_; }  // Box2D linear damping
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    // Locking stops the spin at once; unlocking leaves it stopped.
    void setFreezeRotation(bool on);
    // Continuous collision against other moving bodies too (a fast ball through thin
    // bottles); against static bodies it is always on.
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);

    // The body's pose: position in world units, rotation in degrees exactly as the body
    // accumulates it (after two full turns it reads 720, never wrapped into a range).
    // Without a body, the object's transform.
    Vec2 position() const;
    float rotation() const;

    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    bool isAwake() const;
    void wakeUp();

    bool hasBody() const { return body_ != nullptr; }
    b2Body* body() const { return body_; }
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class Collider2D;
    friend class PhysicsWorld;

    // Makes the body now (a collider enabled before its rigidbody asks for it).
    void ensureBody(PhysicsWorld& world);
    void releaseBody(bool reattachColliders);
    void adoptColliders();
    // After fixtures, type or rotation lock changed: Box2D recomputes the mass from
    // density; an explicit mass is put back on top.
    void massChanged();
    void applyExplicitMass();
    float densityMass() const;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    size_t worldIndex_ = 0;
    bool releasing_ = false;

    // Settings and state while there is no body (and the last synced pose while there is).
    BodyType type_ = BodyType::Dynamic;
    Vec2 velocity_{};
    float angularVelocity_ = 0;  // degrees per second
    float explicitMass_ = 0;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool continuous_ = false;
    Vec2 pendingForce_{};
    float pendingTorque_ = 0;
    float pendingAngularImpulse_ = 0;
};

}  // namespace engine
