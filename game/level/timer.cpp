#include "game/level/timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/text.h"

namespace game {

void timer::startTimer(float from) {
    timeLeft = from;
    stop = false;
    countStep();
    StartCoroutine(refresh());
}

void timer::update() { countStep(); }

void timer::countStep() {
    if (stop) return;
    timeLeft -= engine::GameTime().deltaTime();
    minutes = std::floor(timeLeft / 60.f);
    // The cap keeps the display from ever reading 60 seconds: 59.6 s left shows 0:59.
    seconds = std::min(59.f, std::fmod(timeLeft, 60.f));
    if (minutes < 0) {
        stop = true;
        minutes = 0;
        seconds = 0;
    }
}

engine::Routine timer::refresh() {
    while (!stop) {
        co_await engine::WaitForSeconds{1.f};
        if (text) text->setText(format(minutes, seconds));
    }
}

std::string timer::format(float minutes, float seconds) {
    // To the nearest second, halves away from zero (std::lround): 0.5 s left shows 0:01.
    const long m = std::lround(minutes);
    const long s = std::lround(seconds);
    const long digits = s < 0 ? -s : s;
    return std::to_string(m) + ":" + (s < 0 ? "-" : "") + (digits < 10 ? "0" : "") + std::to_string(digits);
}

}  // namespace game
