/*
 * Polls a background load once a frame, drives the bar and the text from its progress, and
 * releases the held scene at the hold value.
 */
#include "game/level/scene_loading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// The engine's hold value is the literal 0.9f, so comparing for equality is safe.
constexpr float kActivationHold = 0.9f;

int loadingPercent(float progress) {
    const float ratio = std::clamp(progress / kActivationHold, 0.f, 1.f);
    return static_cast<int>(std::floor(ratio * 100.f));
}

engine::Routine LoadSceneWithBar(int buildIndex, engine::Handle<engine::ui::Image> bar,
                                 engine::Handle<engine::ui::Text> text) {
    co_await engine::NextFrame{};
    auto load = engine::Engine::current().loadSceneAsync(buildIndex);
    // Set before the first wait, so the load cannot switch scenes until the bar has been filled.
    load->allowSceneActivation = false;
    while (!load->isDone) {
        const float p = load->progress;
        // The bar takes the raw progress and the text the scaled one: at 0.45 the bar is 45% full
        // beside "50 %".
        if (bar) bar->setFillAmount(p);
        if (text) text->setText(std::to_string(loadingPercent(p)) + " %");
        if (p == kActivationHold) {
            if (bar) bar->setFillAmount(1);
            load->allowSceneActivation = true;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
