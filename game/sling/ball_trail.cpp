#include "game/sling/ball_trail.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/line_renderer.h"

namespace game {

void BallTrail::awake() {
    line_ = gameObject().getComponent<engine::LineRenderer>();
    if (line_) line_->setPositionCount(kPoints);
}

// Shown afresh at each launch: the trail starts at the ball, not where it last flew.
void BallTrail::onEnable() {
    engine::GameObject* ball = transform().parent();
    body_ = ball ? ball->getComponent<engine::Rigidbody2D>() : nullptr;
    lastSpeed_ = body_ ? body_->speed() : 0;
    restart(transform().position());
}

void BallTrail::update() {
    const engine::Vec3 now = transform().position();
    const float speed = body_ ? body_->speed() : 0;
    const bool jump = jumped(now, speed);
    lastSpeed_ = speed;
    if (jump) {
        restart(now);
        return;
    }
    head_ = (head_ + 1) % kPoints;
    points_[static_cast<size_t>(head_)] = now;
    write();
}

// In one frame the ball covers at most its speed × the frame time. Twice the faster of
// its speeds at the two ends of the frame, plus a quarter metre, leaves room for physics
// steps bunched into one frame and for a bounce; a hole's exit lies metres away.
bool BallTrail::jumped(engine::Vec3 to, float speed) const {
    constexpr float kSlack = 0.25f;
    const float reach = 2 * std::max(speed, lastSpeed_) * engine::GameTime().deltaTime() + kSlack;
    const engine::Vec3 from = points_[static_cast<size_t>(head_)];
    return engine::distance({from.x, from.y, 0}, {to.x, to.y, 0}) > reach;
}

void BallTrail::restart(engine::Vec3 at) {
    points_.fill(at);
    head_ = 0;
    write();
}

void BallTrail::write() {
    if (!line_) return;
    for (int i = 0; i < kPoints; ++i)
        line_->setPosition(i, points_[static_cast<size_t>((head_ - i + kPoints) % kPoints)]);
}

engine::ObjectTemplate followTemplate() {
    return {"follow", [](engine::GameObject& o) {
                auto* line = o.addComponent<engine::LineRenderer>();
                line->setWidth(0.36f, 0.04f);
                line->setColors(engine::Color::white(0.55f), engine::Color::white(0));
                line->setSortingOrder(2);
                o.addComponent<BallTrail>();
            }};
}

}  // namespace game
