/*
 * Supplies a circle's radius and offset as one piece for the base class to build.
 */
#include "engine/physics/circle_collider2d.h"

#include <cmath>
#include <cstdio>

namespace engine {

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::string CircleCollider2D::outline(std::vector<Piece>& out) const {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(radius_ > 0) || !std::isfinite(radius_)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "radius must be a positive number, got %g", radius_);
        return buf;
    }
    Piece p;
    p.circle = true;
    p.center = offset();
    p.radius = radius_;
    out.push_back(std::move(p));
    return {};
}

}  // namespace engine
