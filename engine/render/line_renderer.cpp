/*
 * Keeps a strip of points and turns it into a world-space box or a polyline on the screen. Both
 * results pass the points through the object's transform only when world space is off, so the
 * stored points stay in the space the caller chose. Reads and writes by index share one check,
 * which logs a bad index instead of touching the vector.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_2d.h"

namespace engine {

void LineRenderer::setPositionCount(int n) {
    if (n < 0) {
        LogError("LineRenderer on '" + gameObject().name() + "': position count " +
                 std::to_string(n) + " is negative");
        return;
    }
    points_.resize(static_cast<size_t>(n));
}

bool LineRenderer::validIndex(int index, const char* what) const {
    if (index >= 0 && index < positionCount()) return true;
    // With no points every index fails, and the logged range reads 0..-1.
    LogError(std::string("LineRenderer on '") + gameObject().name() + "': " + what + " index " +
             std::to_string(index) + " is outside 0.." + std::to_string(positionCount() - 1));
    return false;
}

void LineRenderer::setPosition(int index, Vec3 p) {
    if (validIndex(index, "setPosition")) points_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::position(int index) const {
    return validIndex(index, "position") ? points_[static_cast<size_t>(index)] : Vec3{};
}

std::vector<Vec3> LineRenderer::worldPositions() const {
    if (worldSpace_) return points_;
    std::vector<Vec3> out;
    out.reserve(points_.size());
    for (Vec3 p : points_) out.push_back(transform().transformPoint(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    auto pts = worldPositions();
    // The box below starts from pts[0], so an empty strip collapses to the object's own position.
    if (pts.empty()) {
        Vec3 p = transform().position();
        return {p, p};
    }
    // Widths stay in world units even for local points. Widths 0.2 and 0.6 pad the box by 0.3 in x
    // and y, not in z.
    float half = std::max(startWidth_, endWidth_) * 0.5f;
    Bounds b{pts[0], pts[0]};
    for (Vec3 p : pts) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    b.min = b.min - Vec3{half, half, 0};
    b.max = b.max + Vec3{half, half, 0};
    return b;
}

void LineRenderer::draw(Draw2D& draw, const Camera& camera) const {
    if (points_.empty()) return;
    // Kept across frames, with room for longer lines than the game draws (its trails hold
    // a few dozen points): drawing runs on one thread, one line at a time.
    static thread_local std::vector<Vec2> screen = [] {
        std::vector<Vec2> room;
        room.reserve(256);
        return room;
    }();
    screen.clear();
    for (Vec3 p : points_) screen.push_back(camera.worldToScreen(worldSpace_ ? p : transform().transformPoint(p)));
    // At least a pixel wide, so a thin line never vanishes.
    float k = camera.pixelsPerUnit();
    // At 50 pixels per unit a width of 0.01 comes to 0.5 and is raised to 1.
    draw.polyline(screen, std::max(startWidth_ * k, 1.f), std::max(endWidth_ * k, 1.f), startColor_,
                  endColor_);
}

}  // namespace engine
