#pragma once
// A convex outline of points (either winding), moved by `offset`, in the object's own
// units. Outlines of more than Box2D's 8 vertices are split into a fan of convex pieces
// that share the first point. Concave or self-crossing outlines are refused, not
// guessed at: a level designer splits them into several convex colliders.
#include "engine/physics/collider2d.h"

namespace engine {

class PolygonCollider2D : public Collider2D {
public:
    const std::vector<Vec2>& points() const { return *points_; }
    // A refused outline is logged and leaves the collider without fixtures.
    void setPoints(std::vector<Vec2> points);
    // The same with points kept elsewhere and shared, not copied (one outline for every
    // shard of a look); null: the unit square.
    void sharePoints(std::shared_ptr<const std::vector<Vec2>> points);

    // What is wrong with an outline, or "" when it can be built; for loaders that
    // check level data before building anything.
    static std::string checkOutline(const std::vector<Vec2>& points);

protected:
    std::string outline(std::vector<Piece>& out) const override;

private:
    static const std::shared_ptr<const std::vector<Vec2>>& unitSquare();
    // A unit square until the points are set, as a new box would be (one for all).
    std::shared_ptr<const std::vector<Vec2>> points_ = unitSquare();
};

}  // namespace engine
