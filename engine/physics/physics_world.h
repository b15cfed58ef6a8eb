#pragma once
// The 2D physics world: Box2D 2.4 behind the engine's objects. Add one to the engine
// before building a scene; Rigidbody2D and the colliders find it through
// PhysicsWorld::current(). Without one (pure logic tests) they still work as plain
// settings holders: nothing moves and no event fires.
//
// One fixed step (physicsStep, 1/60 s), in this order:
//   1. transforms -> bodies  an object whose world position or rotation differs from
//                            what the world last wrote or read teleports its body
//                            (code that moves an object moves its body); a moved static
//                            body wakes what it touches or overlaps
//   2. b2World::Step         8 velocity and 3 position iterations
//   3. bodies -> transforms  dynamic and kinematic bodies that were awake write their
//                            pose to their object's world position and rotation (z kept);
//                            sleeping bodies cost only a flag test
//   4. events                the contact buffer is dispatched (below)
//
// Events. Box2D's callbacks only append to a buffer, counted per collider pair, so a
// collider made of several fixtures begins and ends a contact once. After the step
// the buffer is dispatched in recorded order:
//   * solid begin  -> onContactBegin on both sides
//   * solid end    -> onContactEnd on both sides (only for a pair whose begin was
//                     recorded; removing a fixture, a trigger switch or a body-type
//                     change ends the contacts it had)
//   * trigger begin (either collider a trigger) -> onTriggerEnter on both sides, and no
//                     contact events; trigger exits are not delivered
// "A side" is every enabled component of the collider's object and, when the collider
// hangs under a Rigidbody2D on an ancestor, of that rigidbody's object too. Each side
// sees the other collider's object as Contact2D::other; relativeVelocity is this
// side's body velocity minus the other's when the event was recorded (before the
// solver resolves the impact).
// An event is dropped when either collider or its object has been destroyed or is on
// its way out at the moment of its dispatch, so a handler that destroys an object
// silences every later event about it in the same step; components already being
// destroyed, disabled or on inactive objects are skipped. Handlers may create and
// destroy objects, switch triggers and body types and ignore pairs: the world is not
// stepping then, and events those changes cause join the end of the same dispatch.
// Box2D only makes contacts where one body is dynamic: kinematic and static colliders
// neither touch nor trigger each other.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/physics/collider2d.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

class PhysicsWorld : public Subsystem {
public:
    static constexpr Vec2 kDefaultGravity{0, -9.81f};
    static constexpr Vec3 kDefaultGravity3D{0, -9.81f, 0};
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine, or none.
    static PhysicsWorld* current();

    // The 2D gravity the bodies fall with. Sleeping bodies keep sleeping until touched.
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    // The general (3D) gravity setting. Nothing here simulates in 3D; the game reads it
    // next to the 2D one (the trajectory preview), so both are kept as settings.
    Vec3 gravity3D() const { return gravity3D_; }
    void setGravity3D(Vec3 g) { gravity3D_ = g; }

    void physicsStep(Engine&, float dt) override;
    // The same step without an engine around it (tools).
    void step(float dt);

    // For tools and diagnostics; game code goes through the components.
    b2World& box2d();
    // Benchmarks: while set, the time spent inside b2World::Step is added to *seconds
    // (two clock reads a step); nullptr stops it.
    void measureStepTime(double* seconds) { stepSeconds_ = seconds; }
    // Steps run so far.
    uint64_t steps() const { return steps_; }
    int bodyCount() const;
    // Events recorded and not yet dispatched.
    int pendingEvents() const;

    // Room for `bodies` more rigidbodies, and for `ignored` ignored partners in the list
    // of every collider on a body now and of every collider that joins later, so that
    // making objects in play (a break's shards, which the bottles, the ball and each
    // other ignore) allocates nothing of the world's or of older colliders'.
    // Asked while the running engine builds a scene, the room is made once the scene's
    // first frame has run (sceneStarted), beyond the bodies that frame makes.
    void keepRoom(size_t bodies, size_t ignored);
    size_t ignoredRoom() const { return ignoredRoom_; }
    void sceneStarted(Engine&) override { makeRoom(); }

    // Working lists for building shapes and for moving colliders between bodies, made
    // with the world: a collider built in play (a break's shards) allocates nothing for
    // them. Each user clears what it takes; none of them is kept across calls.
    struct Scratch {
        std::vector<Collider2D::Piece> pieces;
        std::vector<Vec2> points;
        std::vector<Collider2D*> colliders;
    };
    Scratch& scratch() { return scratch_; }
    // A fan of 16 pieces is an outline of 98 points.
    static constexpr size_t kScratchPieces = 16, kScratchPoints = 128, kScratchColliders = 64;
    void sceneUnloaded(Engine&) override { ignoredRoom_ = bodiesAsked_ = ignoredAsked_ = 0; }  // the next scene says its own

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    friend class Physics2D;
    struct Impl;

    void syncToBodies();
    void syncFromBodies();
    void dispatchEvents();
    void addBody(Rigidbody2D& rb);
    void removeBody(Rigidbody2D& rb);
    // After a type change: whether the body writes its pose back, and a fresh write.
    void bodyTypeChanged(Rigidbody2D& rb);
    void addStatic(Collider2D& c);
    void removeStatic(Collider2D& c);
    // A moved static body: its neighbours may be asleep and would not notice it.
    void wakeAround(b2Body& body);
    void refilterPair(Collider2D& a, Collider2D& b, bool ignore);
    // While muted (teardown without hooks) contacts that end record no event.
    void setMuted(bool on);

    // What the sync needs of a body, side by side in one array so that a step over
    // hundreds of sleeping bodies reads little more than this: the pose last written
    // or read, to tell a move by code from the body's own.
    struct BodySync {
        Rigidbody2D* rb;
        Transform* transform;
        b2Body* body;
        Vec2 position;
        float rotation;
        bool moves;     // dynamic or kinematic: writes its pose back
        bool wasAwake;  // awake at the last write: one more write after it falls asleep
    };
    struct StaticSync {
        Collider2D* collider;
        Transform* transform;
        b2Body* body;
        Vec2 position;
        float rotation;
    };

    std::unique_ptr<Impl> impl_;
    Vec3 gravity3D_ = kDefaultGravity3D;
    double* stepSeconds_ = nullptr;
    uint64_t steps_ = 0;
    std::vector<BodySync> bodies_;      // rigidbodies with a body
    std::vector<StaticSync> statics_;   // colliders on a static body of their own
    size_t ignoredRoom_ = 0;
    void makeRoom();
    Scratch scratch_;
    size_t bodiesAsked_ = 0, ignoredAsked_ = 0;  // keepRoom's, made by makeRoom
};

}  // namespace engine
