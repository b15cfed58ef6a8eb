#include "game/menus/pager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/audio/sound_m.h"

namespace game {
namespace {

// Within this many units the content counts as arrived.
constexpr float kArrived = 10;
// Share of the remaining distance closed per second of frame time.
constexpr float kClosingRate = 10;

SoundM* soundPlayer() { return engine::ActiveScene().findObjectOfType<SoundM>(); }

float contentX(const PagerView& p) { return p.content ? p.content->anchoredPosition().x : 0.f; }

void press(const PagerView& p, float direction, int dotChange) {
    if (!p.moving) {
        if (SoundM* s = soundPlayer()) s->onButtonTap();
        p.desX = std::clamp(contentX(p) + direction * p.step, p.limitedLeft, p.limitedRight);
        p.moving = true;
        const int nextDot = p.dot + dotChange;
        if (nextDot >= 0 && nextDot <= p.highestDot) {
            p.dot = nextDot;
            PagerRefreshDots(p);
        }
    }
    if (std::abs(contentX(p) - p.desX) < kArrived)
        if (SoundM* s = soundPlayer()) s->onLevelLock();
}

}  // namespace

void PagerNext(const PagerView& pager) { press(pager, -1, +1); }

void PagerPrevious(const PagerView& pager) { press(pager, +1, -1); }

void PagerFrameStep(const PagerView& p, float frameSeconds) {
    if (!p.moving || !p.content) return;
    // Sideways only: the pages keep the height the screen gave them. (Pulling y to 0
    // moved the map's tiles 10 up and the store's balls 24 down onto the page dots
    // after the first page turn.)
    const engine::Vec2 at = p.content->anchoredPosition();
    const float t = std::clamp(frameSeconds * kClosingRate, 0.f, 1.f);
    const float x = at.x + (p.desX - at.x) * t;
    const bool arrived = std::abs(x - p.desX) < kArrived;
    p.content->setAnchoredPosition({arrived ? p.desX : x, at.y});
    if (arrived) p.moving = false;
}

void PagerRefreshDots(const PagerView& p) {
    if (!p.allDots) return;
    const auto& dots = p.allDots->transform().children();
    for (size_t i = 0; i < dots.size(); ++i)
        if (engine::GameObject* lit = dots[i]->transform().child(0)) lit->setActive(static_cast<int>(i) == p.dot);
}

}  // namespace game
