#include "game/sling/ball_trail.h"

#include "engine/core/game_object.h"
#include "engine/render/line_renderer.h"

namespace game {

void BallTrail::awake() {
    line_ = gameObject().getComponent<engine::LineRenderer>();
    if (line_) line_->setPositionCount(kPoints);
}

// Shown afresh at each launch: the trail starts at the ball, not where it last flew.
void BallTrail::onEnable() {
    points_.fill(transform().position());
    head_ = 0;
    write();
}

void BallTrail::update() {
    head_ = (head_ + 1) % kPoints;
    points_[static_cast<size_t>(head_)] = transform().position();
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
