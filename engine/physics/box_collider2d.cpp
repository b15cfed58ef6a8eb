/*
 * Turns a size and offset into one four-cornered piece, which the base class builds into fixtures.
 */
#include "engine/physics/box_collider2d.h"

#include <cmath>
#include <cstdio>

namespace engine {

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

std::string BoxCollider2D::outline(std::vector<Piece>& out) const {
    // The negated comparisons also catch NaN, which fails every comparison; infinity passes them
    // and needs the isfinite checks.
    if (!(size_.x > 0) || !(size_.y > 0) || !std::isfinite(size_.x) || !std::isfinite(size_.y)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "size must be positive in both directions, got (%g, %g)", size_.x, size_.y);
        return buf;
    }
    Vec2 h = size_ * 0.5f;
    Vec2 o = offset();
    Piece p;
    p.points = {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    out.push_back(std::move(p));
    return {};
}

}  // namespace engine
