/*
 * Each frame sets the ball's thrown flag against the copy kept from the frame before, which tells
 * a release from a flight under way. Dots leave the pool in order: shown_ is the next free index,
 * last_ the point the next gap is measured from.
 */
#include "game/sling/last_shot_path.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "game/sling/skull.h"

namespace game {

void LastShotPath::start() {
    ball_ = gameObject().getComponent<Skull>();
    // A parent of its own at the scene's root: the dots stay where the ball was.
    engine::GameObject* parent = scene().createObject("lastShotPath");
    dots_.reserve(kDots);
    for (int i = 0; i < kDots; ++i) {
        engine::GameObject* dot = scene().instantiate(dotTemplate, {});
        dot->transform().setParent(parent, /*keepWorld=*/true);
        auto* sprite = dot->getComponent<engine::SpriteRenderer>();
        if (sprite) sprite->setEnabled(false);
        dots_.push_back(sprite);
    }
}

void LastShotPath::update() {
    if (!ball_) return;
    const bool flying = ball_->isBallThrown;
    const engine::Vec3 at = transform().position();
    if (flying && !flying_) {
        clear();
        drop(at);
    } else if (flying && engine::distance(at, last_) >= kSpacing) {
        // At most one dot a frame: a ball covering 0.7 m a frame leaves gaps of 0.7 m, not 0.4.
        drop(at);
    }
    // Stored last, since the release test needs the previous frame's value.
    flying_ = flying;
}

engine::Vec3 LastShotPath::dotPosition(int i) const {
    const engine::SpriteRenderer* dot = i >= 0 && i < static_cast<int>(dots_.size()) ? dots_[static_cast<size_t>(i)] : nullptr;
    return dot ? dot->transform().position() : engine::Vec3{};
}

void LastShotPath::clear() {
    for (engine::SpriteRenderer* dot : dots_)
        if (dot) dot->setEnabled(false);
    shown_ = 0;
}

void LastShotPath::drop(engine::Vec3 at) {
    last_ = at;
    if (shown_ >= static_cast<int>(dots_.size())) return;
    if (engine::SpriteRenderer* dot = dots_[static_cast<size_t>(shown_)]) {
        dot->transform().setPosition({at.x, at.y, 2});
        dot->setEnabled(true);
    }
    // A null entry counts too, or every later drop would stall on it.
    ++shown_;
}

}  // namespace game
