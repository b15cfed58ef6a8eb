/*
 * Measures the first touch against its starting point and starts a routine that logs the direction
 * once the distance is large enough.
 */
#include "game/menus/for_swipe.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace game {
namespace {

int screenWidth() {
    if (engine::Platform* p = engine::Platform::current()) return p->screenWidth();
    return engine::Engine::current().screen().width;
}

}  // namespace

// The division is between integers, so a width of 1000 gives 166.
void forSwipe::start() { minSwipeDistX = static_cast<float>(screenWidth() / 6); }

void forSwipe::update() {
    const auto& touches = engine::Engine::current().input().touches;
    if (touches.empty()) return;
    const engine::Touch& first = touches.front();
    switch (first.phase) {
        case engine::TouchPhase::Began:
            startPos = {first.position.x, first.position.y, 0};
            break;
        case engine::TouchPhase::Moved: {
            // The distance runs from where the touch began, not from the last frame, so a slow
            // drag counts too. With a threshold of 166 and a start at x = 500, 666 is not yet a
            // swipe but 667 is one to the right.
            const float d = first.position.x - startPos.x;
            if (std::abs(d) > minSwipeDistX && !isTouch) {
                isTouch = true;
                StartCoroutine(d > 0 ? right() : left());
            }
            break;
        }
        case engine::TouchPhase::Ended:
            isTouch = false;
            break;
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled:
            break;
    }
}

engine::Routine forSwipe::right() {
    co_await engine::WaitForSeconds{0};
    engine::Log("Right");
}

engine::Routine forSwipe::left() {
    co_await engine::WaitForSeconds{0};
    engine::Log("Left");
}

}  // namespace game
