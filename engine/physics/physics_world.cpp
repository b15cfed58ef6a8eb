#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <chrono>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

Vec2 toVec(b2Vec2 v) { return {v.x, v.y}; }

uint64_t pairKey(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

enum class EventKind : uint8_t { Begin, End, Trigger };

struct PendingEvent {
    EventKind kind;
    Handle<Collider2D> a, b;
    Vec2 velocityA, velocityB;
};

bool leaving(const Collider2D& c) { return c.isBeingDestroyed() || c.gameObject().isBeingDestroyed(); }

// Handles all the way: a handler may even switch scenes at once, freeing what the
// event is about; delivery stops there.
void sendToObject(const Handle<GameObject>& object, const Contact2D& contact, EventKind kind) {
    GameObject* o = object.get();
    if (!o) return;
    // Only the components there when the event began; a handler may add more.
    size_t n = o->components().size();
    for (size_t i = 0; i < n; ++i) {
        o = object.get();
        if (!o || i >= o->components().size()) return;
        Component* c = o->components()[i].get();
        if (c->isBeingDestroyed() || !c->isActiveAndEnabled()) continue;
        switch (kind) {
            case EventKind::Begin: c->onContactBegin(contact); break;
            case EventKind::End: c->onContactEnd(contact); break;
            case EventKind::Trigger: c->onTriggerEnter(contact); break;
        }
    }
}

void sendToSide(Collider2D& self, const Contact2D& contact, EventKind kind) {
    Handle<GameObject> own(&self.gameObject());
    Rigidbody2D* rb = self.attachedRigidbody();
    Handle<GameObject> bodyObject(rb && &rb->gameObject() != &self.gameObject() ? &rb->gameObject() : nullptr);
    sendToObject(own, contact, kind);
    sendToObject(bodyObject, contact, kind);
}

}  // namespace

// --- Box2D callbacks: record, never act --------------------------------------------

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter {
    b2World world{b2Vec2(kDefaultGravity.x, kDefaultGravity.y)};
    std::vector<PendingEvent> events;
    // Touching fixture contacts per collider pair: a pair begins at the first, ends
    // at the last, however many fixtures its colliders have. A flat list: only pairs
    // touching now are in it (tens), and its storage is kept, so a contact allocates
    // nothing once the list has grown.
    struct Touching {
        uint64_t pair;
        int contacts;
    };
    std::vector<Touching> touching;

    Touching* findTouching(uint64_t pair) {
        for (Touching& t : touching)
            if (t.pair == pair) return &t;
        return nullptr;
    }
    bool muted = false;

    Impl() {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        // Room for a busy level's contacts from the start, so contacts allocate nothing.
        events.reserve(128);
        touching.reserve(128);
    }

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (colliderOf(fa)->ignores(colliderOf(fb))) return false;
        return b2ContactFilter::ShouldCollide(fa, fb);
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = colliderOf(fa);
        Collider2D* b = colliderOf(fb);
        const uint64_t pair = pairKey(a->id_, b->id_);
        Touching* t = findTouching(pair);
        if (!t) t = &touching.emplace_back(Touching{pair, 0});
        if (++t->contacts != 1 || muted) return;
        EventKind kind = fa->IsSensor() || fb->IsSensor() ? EventKind::Trigger : EventKind::Begin;
        events.push_back({kind, a, b, toVec(fa->GetBody()->GetLinearVelocity()),
                          toVec(fb->GetBody()->GetLinearVelocity())});
    }

    void EndContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider2D* a = colliderOf(fa);
        Collider2D* b = colliderOf(fb);
        Touching* t = findTouching(pairKey(a->id_, b->id_));
        if (!t || --t->contacts > 0) return;
        *t = touching.back();  // order does not matter
        touching.pop_back();
        if (muted || fa->IsSensor() || fb->IsSensor()) return;
        events.push_back({EventKind::End, a, b, toVec(fa->GetBody()->GetLinearVelocity()),
                          toVec(fb->GetBody()->GetLinearVelocity())});
    }
};

// --- the world ---------------------------------------------------------------------

namespace {

// Pairs its broad phase reports to nobody.
struct NoPairs {
    void AddPair(void*, void*) {}
};

// Box2D keeps the broad phase's lists of moved proxies and of the pairs found in a step
// at the size the busiest step so far needed, grown with malloc inside that step: a
// break's shards all moving at once would grow them in flight. They are grown here to
// kBroadPhaseRoom once, with the world: two overlapping proxies, the second moved that
// many times and paired once, then taken away again, the second first, which leaves
// the tree's free nodes in the order a fresh tree hands them out (so every later proxy
// gets the number it would have got, and the pairs their order).
constexpr int kBroadPhaseRoom = 1024;

void growBroadPhase(b2World& world) {
    b2BroadPhase& bp = const_cast<b2ContactManager&>(world.GetContactManager()).m_broadPhase;
    b2AABB box;
    box.lowerBound.Set(-1e6f, -1e6f);
    box.upperBound.Set(-1e6f + 1, -1e6f + 1);
    const int32 a = bp.CreateProxy(box, nullptr);
    const int32 b = bp.CreateProxy(box, nullptr);
    for (int i = 0; i < kBroadPhaseRoom; ++i) bp.TouchProxy(b);
    NoPairs none;
    bp.UpdatePairs(&none);
    bp.DestroyProxy(b);
    bp.DestroyProxy(a);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    growBroadPhase(impl_->world);
    scratch_.pieces.reserve(kScratchPieces);
    scratch_.points.reserve(kScratchPoints);
    scratch_.colliders.reserve(kScratchColliders);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally the scene has gone first; whatever is left forgets this world.
    impl_->muted = true;
    auto forget = [](Collider2D* c) {
        c->fixtures_.clear();
        c->ownBody_ = nullptr;
        c->rigidbody_ = nullptr;
        c->world_ = nullptr;
    };
    for (StaticSync& s : statics_) forget(s.collider);
    for (BodySync& s : bodies_) {
        Rigidbody2D* rb = s.rb;
        for (Collider2D* c : rb->colliders_) forget(c);
        rb->colliders_.clear();
        rb->body_ = nullptr;
        rb->world_ = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<PhysicsWorld>() : nullptr;
}

Vec2 PhysicsWorld::gravity() const { return toVec(impl_->world.GetGravity()); }

void PhysicsWorld::setGravity(Vec2 g) { impl_->world.SetGravity(b2Vec2(g.x, g.y)); }

b2World& PhysicsWorld::box2d() { return impl_->world; }

int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount(); }

int PhysicsWorld::pendingEvents() const { return static_cast<int>(impl_->events.size()); }

void PhysicsWorld::physicsStep(Engine&, float dt) { step(dt); }

void PhysicsWorld::step(float dt) {
    ++steps_;
    syncToBodies();
    if (stepSeconds_) {
        const auto start = std::chrono::steady_clock::now();
        impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
        *stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } else {
        impl_->world.Step(dt, kVelocityIterations, kPositionIterations);
    }
    syncFromBodies();
    dispatchEvents();
}

namespace {

// World pose of an object; a root object's is its local one, read inline.
void poseOf(const Transform& t, Vec2& position, float& rotation) {
    if (!t.parent()) {
        Vec3 p = t.localPosition();
        position = {p.x, p.y};
        rotation = t.localRotation();
        return;
    }
    position = t.position().xy();
    rotation = t.rotation();
}

}  // namespace

void PhysicsWorld::syncToBodies() {
    for (BodySync& s : bodies_) {
        Vec2 p;
        float r;
        poseOf(*s.transform, p, r);
        if (p == s.position && r == s.rotation) continue;
        s.body->SetTransform(b2Vec2(p.x, p.y), r * kDegToRad);
        s.body->SetAwake(true);
        s.position = p;
        s.rotation = r;
        s.wasAwake = true;
        if (!s.moves) wakeAround(*s.body);
    }
    for (StaticSync& s : statics_) {
        Vec2 p;
        float r;
        poseOf(*s.transform, p, r);
        if (p == s.position && r == s.rotation) continue;
        s.body->SetTransform(b2Vec2(p.x, p.y), r * kDegToRad);
        s.position = p;
        s.rotation = r;
        wakeAround(*s.body);
    }
}

void PhysicsWorld::syncFromBodies() {
    for (BodySync& s : bodies_) {
        if (!s.moves) continue;
        bool awake = s.body->IsAwake();
        if (!awake && !s.wasAwake) continue;
        s.wasAwake = awake;
        b2Vec2 bp = s.body->GetPosition();
        float degrees = s.body->GetAngle() * kRadToDeg;
        Transform& t = *s.transform;
        if (!t.parent()) {
            t.setLocalPosition({bp.x, bp.y, t.localPosition().z});
            t.setLocalRotation(degrees);
            s.position = {bp.x, bp.y};
            s.rotation = degrees;
            continue;
        }
        // Under a parent the local values are derived; keep what reads back, so the
        // rounding of that round trip is not taken for a move by code next step.
        t.setPosition({bp.x, bp.y, t.position().z});
        t.setRotation(degrees);
        s.position = t.position().xy();
        s.rotation = t.rotation();
    }
}

void PhysicsWorld::wakeAround(b2Body& body) {
    for (b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next) ce->other->SetAwake(true);
    struct Waker : b2QueryCallback {
        b2Body* self;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetBody() != self && f->GetBody()->GetType() == b2_dynamicBody) f->GetBody()->SetAwake(true);
            return true;
        }
    } waker;
    waker.self = &body;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) impl_->world.QueryAABB(&waker, f->GetAABB(i));
}

void PhysicsWorld::dispatchEvents() {
    auto& events = impl_->events;
    // Index loop: handlers that remove fixtures append their contact ends.
    for (size_t i = 0; i < events.size(); ++i) {
        PendingEvent e = events[i];
        Collider2D* a = e.a.get();
        Collider2D* b = e.b.get();
        if (!a || !b || leaving(*a) || leaving(*b)) continue;
        sendToSide(*a, {&b->gameObject(), b, a, e.velocityA - e.velocityB}, e.kind);
        a = e.a.get();
        b = e.b.get();
        if (!a || !b) continue;
        sendToSide(*b, {&a->gameObject(), a, b, e.velocityB - e.velocityA}, e.kind);
    }
    events.clear();
}

void PhysicsWorld::keepRoom(size_t bodies, size_t ignored) {
    bodiesAsked_ = bodies, ignoredAsked_ = ignored;
    const Engine* engine = Engine::currentOrNull();
    if (!engine || engine->sceneStarted()) makeRoom();
}

void PhysicsWorld::makeRoom() {
    if (bodiesAsked_ == 0 && ignoredAsked_ == 0) return;
    const size_t bodies = std::exchange(bodiesAsked_, 0), ignored = std::exchange(ignoredAsked_, 0);
    bodies_.reserve(bodies_.size() + bodies);
    ignoredRoom_ = ignored;
    for (const BodySync& s : bodies_)
        for (Collider2D* c : s.rb->attachedColliders()) c->reserveIgnored(ignored);
}

void PhysicsWorld::addBody(Rigidbody2D& rb) {
    rb.worldIndex_ = bodies_.size();
    Vec2 p;
    float r;
    poseOf(rb.transform(), p, r);
    bodies_.push_back({&rb, &rb.transform(), rb.body_, p, r, rb.type_ != BodyType::Static, true});
}

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
    size_t i = rb.worldIndex_;
    bodies_[i] = bodies_.back();
    bodies_[i].rb->worldIndex_ = i;
    bodies_.pop_back();
}

void PhysicsWorld::bodyTypeChanged(Rigidbody2D& rb) {
    BodySync& s = bodies_[rb.worldIndex_];
    s.moves = rb.type_ != BodyType::Static;
    s.wasAwake = true;
}

void PhysicsWorld::addStatic(Collider2D& c) {
    c.staticIndex_ = statics_.size();
    Vec2 p;
    float r;
    poseOf(c.transform(), p, r);
    statics_.push_back({&c, &c.transform(), c.ownBody_, p, r});
}

void PhysicsWorld::removeStatic(Collider2D& c) {
    size_t i = c.staticIndex_;
    statics_[i] = statics_.back();
    statics_[i].collider->staticIndex_ = i;
    statics_.pop_back();
}

void PhysicsWorld::refilterPair(Collider2D& a, Collider2D& b, bool ignore) {
    if (a.fixtures_.empty() || b.fixtures_.empty()) return;
    if (!ignore) {
        // Touching the proxies makes the broad phase pair them again.
        for (b2Fixture* f : a.fixtures_) f->Refilter();
        return;
    }
    // Only a contact that exists (touching or with overlapping boxes) has to be run
    // through the filter again; Box2D then destroys it, ending it if it touched.
    b2Body* body = a.fixtures_.front()->GetBody();
    for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
        Collider2D* ca = colliderOf(ce->contact->GetFixtureA());
        Collider2D* cb = colliderOf(ce->contact->GetFixtureB());
        if ((ca == &a && cb == &b) || (ca == &b && cb == &a)) {
            for (b2Fixture* f : a.fixtures_) f->Refilter();
            return;
        }
    }
}

void PhysicsWorld::setMuted(bool on) { impl_->muted = on; }

}  // namespace engine
