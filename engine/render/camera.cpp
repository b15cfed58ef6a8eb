/*
 * Picks the scene's main camera and converts between canvas pixels and world units. Both
 * conversions and the visible area derive from the transform's position and orthographicSize_, so
 * they stay each other's inverse in x and y without any cached matrix.
 */
#include "engine/render/camera.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/logical_canvas.h"

namespace engine {

Camera* Camera::main() {
    Engine* engine = Engine::currentOrNull();
    return engine ? mainIn(engine->scene()) : nullptr;
}

Camera* Camera::mainIn(const Scene& scene) {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    scene.forEachOfType<Camera>([&](Camera* c) {
        if (!c->enabled()) return true;
        static const Tag kMainCamera("MainCamera");
        if (c->gameObject().compareTag(kMainCamera)) {
            tagged = c;
            return false;
        }
        // Only remembered, since a tagged camera may still follow.
        if (!first) first = c;
        return true;
    });
    return tagged ? tagged : first;
}

void Camera::setOrthographicSize(float halfHeight) {
    // NaN compares false with <= 0, so it needs the finite test; zero would make pixelsPerUnit()
    // divide by zero.
    if (!std::isfinite(halfHeight) || halfHeight <= 0) {
        LogError("camera on '" + gameObject().name() +
                 "': orthographic size must be positive, got " + std::to_string(halfHeight));
        return;
    }
    orthographicSize_ = halfHeight;
}

float Camera::pixelsPerUnit() const {
    return kCanvasHeight / (2 * orthographicSize_);
}

Vec3 Camera::screenToWorld(Vec2 px, float depth) const {
    Vec3 eye = transform().position();
    float k = pixelsPerUnit();
    // y is subtracted because pixels grow downward and the world upward. With size 5 and the
    // camera at the origin, k is 72, so pixel (1000, 0) becomes (360 / 72, 360 / 72) = (5, 5).
    return {eye.x + (px.x - kCanvasWidth * 0.5f) / k, eye.y - (px.y - kCanvasHeight * 0.5f) / k,
            eye.z + depth};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    Vec3 eye = transform().position();
    float k = pixelsPerUnit();
    return {kCanvasWidth * 0.5f + (world.x - eye.x) * k,
            kCanvasHeight * 0.5f - (world.y - eye.y) * k};
}

Rect Camera::viewRect() const {
    Vec3 eye = transform().position();
    float h = 2 * orthographicSize_;
    float w = h * kCanvasWidth / kCanvasHeight;
    return {eye.x - w / 2, eye.y - h / 2, w, h};
}

}  // namespace engine
