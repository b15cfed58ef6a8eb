#pragma once
// The shape of an object in the 2D physics world: the base of CircleCollider2D,
// BoxCollider2D and PolygonCollider2D.
//
// A collider's fixtures hang on the body of the nearest enabled Rigidbody2D on its
// object or an ancestor; with none, the collider is static, on a static body of its own
// at its object's pose (moving such an object by code teleports that body). Fixtures
// exist only while the collider is enabled on an active object: onEnable makes them,
// onDisable and onDestroy remove them (ending their contacts).
//
// The shape is scaled by the object's lossyScale when it is built (circles by the
// larger of |x| and |y|); a later change of scale needs refresh(). A shape that cannot
// be built (zero size, a concave outline, ...) is logged with the object's name and the
// collider stays without fixtures; shapeError() says why.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    // A piece's points in room of their own: building an outline allocates nothing.
    class PiecePoints {
    public:
        static constexpr size_t kMax = 8;  // Box2D's vertices per polygon
        PiecePoints() = default;
        PiecePoints(std::initializer_list<Vec2> points) {
            for (Vec2 p : points) push_back(p);
        }
        // Points beyond kMax are dropped (no outline makes them).
        void push_back(Vec2 p) {
            if (n_ < kMax) points_[n_++] = p;
        }
        size_t size() const { return n_; }
        bool empty() const { return n_ == 0; }
        const Vec2& operator[](size_t i) const { return points_[i]; }
        const Vec2* begin() const { return points_.data(); }
        const Vec2* end() const { return points_.data() + n_; }

    private:
        std::array<Vec2, kMax> points_{};
        size_t n_ = 0;
    };

    // One convex piece of the outline, in the object's own units before scale.
    struct Piece {
        bool circle = false;
        Vec2 center{};
        float radius = 0;
        PiecePoints points;  // convex, at most 8, either winding
    };

    Collider2D();
    ~Collider2D() override;

    // A trigger reports entries (onTriggerEnter) and blocks nothing. Switching rebuilds
    // the fixtures, so an overlap that goes on starts afresh as the new kind.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool on);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }  // restitution, 0..1
    void setBounciness(float bounciness);
    float density() const { return density_; }        // kg per square world unit
    void setDensity(float density);
    Vec2 offset() const { return offset_; }            // in the object's own units
    void setOffset(Vec2 offset);

    // The rigidbody whose body carries this collider; none when static or not in a world.
    Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
    bool hasFixtures() const { return !fixtures_.empty(); }
    const std::string& shapeError() const { return error_; }
    // Rebuilds the fixtures from the current shape and scale.
    void refresh();

    // True while contacts with `other` are ignored (Physics2D::IgnoreCollision).
    bool ignores(const Collider2D* other) const;
    int ignoredCount() const { return static_cast<int>(ignored_.size()); }
    // Room for `count` ignored partners, so ignoring them later allocates nothing.
    void reserveIgnored(size_t count);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // Appends the outline's pieces; returns "" or what is wrong with the shape.
    virtual std::string outline(std::vector<Piece>& out) const = 0;
    // Subclasses call this after a change of their shape.
    void shapeChanged() { refresh(); }

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class Physics2D;

    void attach();
    void detach();
    void buildFixtures();
    void destroyFixtures();
    Rigidbody2D* findRigidbody() const;
    void addIgnored(Collider2D* other);
    bool removeIgnored(Collider2D* other);
    void clearIgnored();
    // Mass of the shape at its density, for a rigidbody that has no body yet.
    float shapeMass() const;

    uint32_t id_;
    bool isTrigger_ = false;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    Vec2 offset_{};

    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without rigidbody
    std::vector<b2Fixture*> fixtures_;
    std::vector<Collider2D*> ignored_;  // sorted; both sides of a pair list each other
    std::string error_;
    size_t staticIndex_ = 0;
};

}  // namespace engine
