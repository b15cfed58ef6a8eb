#include "engine/physics/polygon_collider2d.h"

#include <cmath>
#include <numbers>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Box2D's limit per convex piece.
constexpr size_t kMaxPieceVertices = 8;
// Shorter edges would be welded away by Box2D (its linear slop, in metres).
constexpr double kMinEdge = 0.005;
// |sin| of the turn below which a point counts as lying on a straight edge.
constexpr double kStraight = 1e-5;

double cross(Vec2 a, Vec2 b) { return double(a.x) * b.y - double(a.y) * b.x; }
double dot(Vec2 a, Vec2 b) { return double(a.x) * b.x + double(a.y) * b.y; }

// Turn at point i, as |e1| |e2| sin and cos of the angle between the edges meeting there.
struct Turn {
    double cross, dot, lengths;
};
Turn turnAt(const std::vector<Vec2>& p, size_t i) {
    size_t n = p.size();
    Vec2 e1 = p[i] - p[(i + n - 1) % n];
    Vec2 e2 = p[(i + 1) % n] - p[i];
    return {cross(e1, e2), dot(e1, e2), double(e1.length()) * e2.length()};
}

std::string at(size_t i) { return "point " + std::to_string(i); }

}  // namespace

std::string PolygonCollider2D::checkOutline(const std::vector<Vec2>& p) {
    size_t n = p.size();
    if (n < 3) return "an outline needs at least 3 points, got " + std::to_string(n);
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return at(i) + " is not a finite number";
    for (size_t i = 0; i < n; ++i)
        if ((p[(i + 1) % n] - p[i]).length() < kMinEdge)
            return at(i) + " and " + at((i + 1) % n) + " are closer than " + std::to_string(kMinEdge).substr(0, 5);
    double twiceArea = 0;
    for (size_t i = 0; i < n; ++i) twiceArea += cross(p[i], p[(i + 1) % n]);
    if (std::fabs(twiceArea) < 2 * kMinEdge * kMinEdge) return "the outline encloses no area (all points on a line)";
    double winding = twiceArea > 0 ? 1 : -1;
    double turned = 0;
    for (size_t i = 0; i < n; ++i) {
        Turn t = turnAt(p, i);
        if (t.cross * winding < -kStraight * t.lengths)
            return "the outline is concave at " + at(i) + "; split it into convex colliders";
        turned += std::atan2(t.cross, t.dot);
    }
    // Every turn the same way but more than one full turn: a star that crosses itself.
    if (std::fabs(turned) > 2 * std::numbers::pi + 1e-3) return "the outline crosses itself";
    return {};
}

namespace {
// Made as the program starts, so the first collider of a run (a shard's, in a break)
// does not make it.
const std::shared_ptr<const std::vector<Vec2>> g_unitSquare = std::make_shared<const std::vector<Vec2>>(
    std::vector<Vec2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
}  // namespace

const std::shared_ptr<const std::vector<Vec2>>& PolygonCollider2D::unitSquare() { return g_unitSquare; }

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    points_ = std::make_shared<const std::vector<Vec2>>(std::move(points));
    shapeChanged();
}

void PolygonCollider2D::sharePoints(std::shared_ptr<const std::vector<Vec2>> points) {
    points_ = points ? std::move(points) : unitSquare();
    shapeChanged();
}

std::string PolygonCollider2D::outline(std::vector<Piece>& out) const {
    std::string err = checkOutline(*points_);
    if (!err.empty()) return err;
    const std::vector<Vec2>& points = *points_;
    // Points on a straight edge add nothing and would leave a thin sliver in a fan. In
    // the world's working list: a shard's outline is built without allocating.
    std::vector<Vec2> own;
    PhysicsWorld* world = PhysicsWorld::current();
    std::vector<Vec2>& pts = world ? world->scratch().points : own;
    pts.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        Turn t = turnAt(points, i);
        if (std::fabs(t.cross) > kStraight * t.lengths) pts.push_back(points[i] + offset());
    }
    if (pts.size() <= kMaxPieceVertices) {
        Piece piece;
        for (Vec2 p : pts) piece.points.push_back(p);
        out.push_back(piece);
        return {};
    }
    // A fan from point 0: each piece takes up to 7 more points in order; neighbours
    // share the edge from point 0, so the pieces tile the outline exactly.
    for (size_t k = 1; k + 1 < pts.size(); k += kMaxPieceVertices - 2) {
        Piece piece;
        piece.points.push_back(pts[0]);
        for (size_t j = k; j < pts.size() && j <= k + kMaxPieceVertices - 2; ++j) piece.points.push_back(pts[j]);
        out.push_back(piece);
    }
    return {};
}

}  // namespace engine
