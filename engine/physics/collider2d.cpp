#include "engine/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <span>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

// Ids key the per-pair bookkeeping of the world; never reused in a run.
uint32_t g_nextColliderId = 1;

// Box2D welds polygon points closer than half a slop and wants some area to find a
// centroid; below these a shape would silently turn into something else.
constexpr float kMinEdge = b2_linearSlop;
constexpr float kMinArea = b2_linearSlop * b2_linearSlop;

std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// A built piece, ready for CreateFixture.
struct BuiltShape {
    bool circle = false;
    b2CircleShape circleShape;
    b2PolygonShape polygonShape;
    const b2Shape* shape() const {
        return circle ? static_cast<const b2Shape*>(&circleShape) : &polygonShape;
    }
};

float polygonArea(const b2Vec2* p, size_t n) {
    float twice = 0;
    for (size_t i = 0; i < n; ++i) twice += b2Cross(p[i], p[(i + 1) % n]);
    return 0.5f * std::fabs(twice);
}

// From the collider's own units to its body's frame: its object's scale and, for a
// collider under the rigidbody's object, its place relative to that object.
struct BodyFrameMap {
    const Transform& own;
    Vec3 scale;
    bool sameFrame;
    Vec3 bodyPosition;
    float bodyRotation;

    BodyFrameMap(const Transform& colliderTransform, const Transform& bodyTransform)
        : own(colliderTransform),
          scale(colliderTransform.lossyScale()),
          sameFrame(&colliderTransform == &bodyTransform),
          bodyPosition(bodyTransform.position()),
          bodyRotation(bodyTransform.rotation()) {}

    b2Vec2 operator()(Vec2 p) const {
        if (sameFrame) return {p.x * scale.x, p.y * scale.y};
        Vec3 w = own.transformPoint({p.x, p.y, 0});
        Vec2 local = rotate({w.x - bodyPosition.x, w.y - bodyPosition.y}, -bodyRotation);
        return {local.x, local.y};
    }
    float radiusScale() const { return std::max(std::fabs(scale.x), std::fabs(scale.y)); }
};

// One piece as a Box2D shape; "" or what stops it after scaling.
std::string buildShape(const Collider2D::Piece& piece, const BodyFrameMap& map, BuiltShape& out) {
    out.circle = piece.circle;
    if (piece.circle) {
        out.circleShape.m_p = map(piece.center);
        out.circleShape.m_radius = piece.radius * map.radiusScale();
        if (!(out.circleShape.m_radius >= kMinEdge))
            return "radius " + num(out.circleShape.m_radius) + " after scale is too small";
        return {};
    }
    // A piece has at most b2_maxPolygonVertices points (a box 4, PolygonCollider2D's fan 8).
    static_assert(Collider2D::PiecePoints::kMax == b2_maxPolygonVertices);
    b2Vec2 pts[b2_maxPolygonVertices];
    const size_t count = std::min<size_t>(piece.points.size(), b2_maxPolygonVertices);
    for (size_t k = 0; k < count; ++k) pts[k] = map(piece.points[k]);
    for (size_t k = 0; k < count; ++k)
        if (b2Distance(pts[k], pts[(k + 1) % count]) < kMinEdge)
            return "an edge is shorter than " + num(kMinEdge) + " after scale (scale " + num(map.scale.x) + ", " +
                   num(map.scale.y) + ")";
    if (polygonArea(pts, count) < kMinArea) return "the shape has no area after scale";
    out.polygonShape.Set(pts, static_cast<int32>(count));
    if (out.polygonShape.m_count < 3) return "the shape has no area after scale";
    return {};
}

// The pieces of an outline being built: the world's working list (cleared), else `own`.
std::vector<Collider2D::Piece>& piecesIn(PhysicsWorld* world, std::vector<Collider2D::Piece>& own) {
    std::vector<Collider2D::Piece>& pieces = world ? world->scratch().pieces : own;
    pieces.clear();
    return pieces;
}

// Pieces a collider may have without its built shapes leaving the stack.
constexpr size_t kShapesOnStack = PhysicsWorld::kScratchPieces;

}  // namespace

Collider2D::Collider2D() : id_(g_nextColliderId++) {}

Collider2D::~Collider2D() {
    // Only a scene torn down without hooks gets here still in a world.
    if (PhysicsWorld* world = world_) {
        world->setMuted(true);
        detach();
        world->setMuted(false);
    }
    clearIgnored();
}

void Collider2D::onEnable() { attach(); }

void Collider2D::onDisable() { detach(); }

void Collider2D::onDestroy() {
    detach();
    clearIgnored();
}

// --- settings --------------------------------------------------------------------

void Collider2D::setTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    // Box2D would carry the touching state of a live contact over to the new kind;
    // rebuilt fixtures end the old contacts and begin new ones of the right kind.
    refresh();
}

void Collider2D::setFriction(float friction) {
    friction_ = friction;
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(friction);
        for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next)
            if (ce->contact->GetFixtureA() == f || ce->contact->GetFixtureB() == f) ce->contact->ResetFriction();
    }
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = bounciness;
    for (b2Fixture* f : fixtures_) {
        f->SetRestitution(bounciness);
        for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next)
            if (ce->contact->GetFixtureA() == f || ce->contact->GetFixtureB() == f) ce->contact->ResetRestitution();
    }
}

void Collider2D::setDensity(float density) {
    density_ = density;
    for (b2Fixture* f : fixtures_) f->SetDensity(density);
    if (rigidbody_) rigidbody_->massChanged();
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    refresh();
}

void Collider2D::refresh() {
    if (!world_) {
        // Not in a world: still tell at once what is wrong with the shape.
        std::vector<Piece> own;
        std::vector<Piece>& pieces = piecesIn(PhysicsWorld::current(), own);
        std::string err = outline(pieces);
        error_ = err.empty() ? std::string() : typeName() + " on '" + gameObject().name() + "': " + err;
        if (!error_.empty()) LogError(error_);
        return;
    }
    destroyFixtures();
    buildFixtures();
    if (rigidbody_) rigidbody_->massChanged();
}

// --- attachment --------------------------------------------------------------------

Rigidbody2D* Collider2D::findRigidbody() const {
    for (GameObject* o = &gameObject(); o; o = o->transform().parent())
        for (auto& c : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->enabled() && !rb->isBeingDestroyed())
                return rb;
    return nullptr;
}

void Collider2D::attach() {
    if (world_) return;
    PhysicsWorld* world = PhysicsWorld::current();
    if (!world) return;
    world_ = world;
    // The collider's list of what it ignores, with the room the world keeps.
    if (ignored_.capacity() < world->ignoredRoom()) ignored_.reserve(world->ignoredRoom());
    if (Rigidbody2D* rb = findRigidbody()) {
        rb->ensureBody(*world);
        rigidbody_ = rb;
        rb->colliders_.push_back(this);
    } else {
        Vec3 p = transform().position();
        float r = transform().rotation();
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = b2Vec2(p.x, p.y);
        def.angle = r * kDegToRad;
        ownBody_ = world->box2d().CreateBody(&def);
        world->addStatic(*this);
    }
    buildFixtures();
    if (rigidbody_) rigidbody_->massChanged();
}

void Collider2D::detach() {
    if (!world_) return;
    destroyFixtures();
    if (ownBody_) {
        world_->removeStatic(*this);
        world_->box2d().DestroyBody(ownBody_);
        ownBody_ = nullptr;
    }
    if (rigidbody_) {
        std::erase(rigidbody_->colliders_, this);
        rigidbody_->massChanged();
        rigidbody_ = nullptr;
    }
    world_ = nullptr;
}

void Collider2D::destroyFixtures() {
    for (b2Fixture* f : fixtures_) f->GetBody()->DestroyFixture(f);
    fixtures_.clear();
}

// Builds every piece first and creates fixtures only when all of them are sound, so a
// bad shape leaves nothing half-built.
void Collider2D::buildFixtures() {
    b2Body* body = rigidbody_ ? rigidbody_->body_ : ownBody_;
    if (!body) return;
    // The world's working list and the stack: a shape rebuilt in flight allocates nothing.
    std::vector<Piece> ownPieces;
    std::vector<Piece>& pieces = piecesIn(world_, ownPieces);
    std::string err = outline(pieces);
    BodyFrameMap map(transform(), rigidbody_ ? rigidbody_->transform() : transform());
    std::array<BuiltShape, kShapesOnStack> onStack;
    std::vector<BuiltShape> onHeap;
    if (pieces.size() > onStack.size()) onHeap.resize(pieces.size());
    const std::span<BuiltShape> shapes(onHeap.empty() ? onStack.data() : onHeap.data(), pieces.size());
    for (size_t i = 0; i < pieces.size() && err.empty(); ++i) err = buildShape(pieces[i], map, shapes[i]);
    if (!err.empty()) {
        error_ = typeName() + " on '" + gameObject().name() + "': " + err;
        LogError(error_);
        return;
    }
    error_.clear();
    if (fixtures_.capacity() < shapes.size()) fixtures_.reserve(shapes.size());
    for (const BuiltShape& s : shapes) {
        b2FixtureDef def;
        def.shape = s.shape();
        def.density = density_;
        def.friction = friction_;
        def.restitution = bounciness_;
        def.isSensor = isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        fixtures_.push_back(body->CreateFixture(&def));
    }
}

float Collider2D::shapeMass() const {
    std::vector<Piece> own;
    std::vector<Piece>& pieces = piecesIn(world_ ? world_ : PhysicsWorld::current(), own);
    if (!outline(pieces).empty()) return 0;
    Vec3 scale = transform().lossyScale();
    float sum = 0;
    for (const Piece& piece : pieces) {
        b2MassData md;
        if (piece.circle) {
            b2CircleShape c;
            c.m_radius = piece.radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
            c.ComputeMass(&md, density_);
        } else {
            b2Vec2 pts[b2_maxPolygonVertices];
            const size_t count = std::min<size_t>(piece.points.size(), b2_maxPolygonVertices);
            for (size_t k = 0; k < count; ++k) pts[k] = {piece.points[k].x * scale.x, piece.points[k].y * scale.y};
            if (polygonArea(pts, count) < kMinArea) continue;
            b2PolygonShape poly;
            poly.Set(pts, static_cast<int32>(count));
            poly.ComputeMass(&md, density_);
        }
        sum += md.mass;
    }
    return sum;
}

// --- ignored pairs -----------------------------------------------------------------

bool Collider2D::ignores(const Collider2D* other) const {
    if (!other || ignored_.empty() || other->ignored_.empty()) return false;
    // Both sides list the pair: search the shorter list.
    const Collider2D* owner = ignored_.size() <= other->ignored_.size() ? this : other;
    const Collider2D* target = owner == this ? other : this;
    return std::binary_search(owner->ignored_.begin(), owner->ignored_.end(), target, std::less<>());
}

void Collider2D::reserveIgnored(size_t count) {
    if (ignored_.capacity() < count) ignored_.reserve(count);
}

void Collider2D::addIgnored(Collider2D* other) {
    // Every shard of a break is ignored by the bottles, the ball and the other shards: room
    // for what the world keeps room for (or a few breaks at once), so those lists do not
    // grow a step at a time during a break. A shard made beside another meets it here
    // before it joins the world.
    if (ignored_.capacity() == 0) {
        const PhysicsWorld* world = world_ ? world_ : PhysicsWorld::current();
        ignored_.reserve(std::max<size_t>(32, world ? world->ignoredRoom() : 0));
    }
    auto it = std::lower_bound(ignored_.begin(), ignored_.end(), other, std::less<>());
    if (it == ignored_.end() || *it != other) ignored_.insert(it, other);
}

bool Collider2D::removeIgnored(Collider2D* other) {
    auto it = std::lower_bound(ignored_.begin(), ignored_.end(), other, std::less<>());
    if (it == ignored_.end() || *it != other) return false;
    ignored_.erase(it);
    return true;
}

void Collider2D::clearIgnored() {
    for (Collider2D* other : ignored_) other->removeIgnored(this);
    ignored_.clear();
}

}  // namespace engine
