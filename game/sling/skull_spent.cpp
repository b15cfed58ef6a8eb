// When a flying ball has nothing left to do, so that the next shot need not wait for it
// to roll to a stop: what it does from then on cannot touch anything of the level's.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "game/common/tags.h"
#include "game/sling/skull.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {

// The logical screen the camera shows (1280 × 720): width over height.
constexpr float kScreenAspect = 1280.f / 720.f;
// How far above the ground's top the ball's lowest point may sit (on a flat piece on the
// floor, a breaker strip) and how fast it may rise or fall while it counts as rolling on
// the floor; what lies wholly below its lowest point (+ the slack) it rolls over.
constexpr float kFloorBand = 0.5f;
constexpr float kOnGroundSlack = 0.05f;
constexpr float kRollingVerticalSpeed = 0.5f;
// Slower than this across the screen, the ball is left to come to rest as before.
constexpr float kMovingAway = 0.05f;
// Far enough to take in every piece beyond the ball (the border stands at about 10 m).
constexpr float kFar = 1000.f;

}  // namespace

void Skull::findPassable() {
    passableCount_ = 0;
    hasGround_ = false;
    auto add = [this](const engine::Collider2D* c) {
        if (c && passableCount_ < passable_.size()) passable_[passableCount_++] = c;
    };
    add(circleCol2D);
    if (engine::GameObject* ground = scene().find("Ground"))
        if (const auto* box = ground->getComponent<engine::BoxCollider2D>()) {
            add(box);
            const Vec3 at = ground->transform().position();
            groundTop_ = at.y + (box->offset().y + box->size().y * 0.5f) * ground->transform().lossyScale().y;
            hasGround_ = true;
        }
    scene().forEachWithTag(tags::outOfMap(), [&add](engine::GameObject* o) {
        add(o->getComponent<engine::BoxCollider2D>());
        return true;
    });
}

bool Skull::spent() const {
    if (!rigid2D || !circleCol2D) return false;
    const Vec3 at = transform().position();
    const Vec2 v = rigid2D->velocity();
    const float r = circleCol2D->radius() * std::fabs(transform().lossyScale().x);

    // Wholly off screen beside or below it and moving farther out: the border ahead
    // sends it back anyway, and nothing of the level's is out there.
    if (const engine::Camera* camera = engine::Camera::main()) {
        const Vec3 eye = camera->transform().position();
        const float halfHeight = camera->orthographicSize();
        const float halfWidth = halfHeight * kScreenAspect;
        if (at.x - r > eye.x + halfWidth && v.x > 0) return true;
        if (at.x + r < eye.x - halfWidth && v.x < 0) return true;
        if (at.y + r < eye.y - halfHeight && v.y < 0) return true;
    }

    // Rolling on the floor (the ground or a flat piece on it), away from every piece:
    // from its trailing edge on in the direction it rolls, nothing but the ground, the
    // border and what it rolls over reaches above its lowest point.
    if (!hasGround_) return false;
    const float bottom = at.y - r;
    const bool onFloor = bottom <= groundTop_ + kFloorBand && std::fabs(v.y) <= kRollingVerticalSpeed;
    if (!onFloor || std::fabs(v.x) < kMovingAway) return false;
    const std::span<const engine::Collider2D* const> except(passable_.data(), passableCount_);
    const float above = bottom + kOnGroundSlack;
    if (v.x > 0) return !engine::Physics2D::OverlapAny({at.x - r, above}, {kFar, kFar}, except);
    return !engine::Physics2D::OverlapAny({-kFar, above}, {at.x + r, kFar}, except);
}

}  // namespace game
