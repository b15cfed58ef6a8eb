#include "game/menus/world_strip.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace game {

void WorldStrip::start() {
    strip_ = gameObject().getComponent<engine::ui::RectTransform>();
    follow();
}

void WorldStrip::update() { follow(); }

void WorldStrip::follow() {
    const engine::ui::RectTransform* pages = content.get();
    if (!strip_ || !pages) return;
    const float x = pages->anchoredPosition().x;
    strip_->setAnchoredPosition({x, strip_->anchoredPosition().y});
    // A backdrop is in view while less than a whole step from the middle of the screen.
    const auto& backdrops = gameObject().transform().children();
    for (size_t i = 0; i < backdrops.size(); ++i) {
        const bool inView = std::abs(static_cast<float>(i) * step + x) < step;
        if (backdrops[i]->activeSelf() != inView) backdrops[i]->setActive(inView);
    }
}

}  // namespace game
