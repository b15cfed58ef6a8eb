#pragma once
// The countdown of a timed level. It sits on the same object as the level's GameManager,
// which starts it when play begins, stops it on a clear or a failure and restarts it with
// 10 seconds when a continue for time is bought.
//
// Counting runs in the frame tick (so a disabled countdown does not count) and on game
// time (so a paused level does not count). The shown text is refreshed by a routine once
// a second: it changes 1 s after the start, then every second, and when the time runs
// out it is written one last time, as 0:00.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine::ui {
class Text;
}

namespace game {

// The component's name in the level scenes.
class timer : public engine::Component {
public:
    float timeLeft = 300;  // seconds left; goes a little below 0 when the time has run out
    bool stop = true;      // halted; a refresh routine ends when it sees it
    float minutes = 0;     // whole minutes of timeLeft
    float seconds = 0;     // seconds within the minute, never above 59
    engine::Handle<engine::ui::Text> text;

    // Counts from `from`, at once: one count step now and a new refresh routine. Works
    // whether or not the component is enabled; every call adds one more refresh routine,
    // and each of them ends at its first look after `stop` is set.
    void startTimer(float from);

    void update() override;

    // "{0:0}:{1:00}": minutes without leading zeros, seconds with two digits, each
    // rounded to the nearest whole number with halves away from zero.
    static std::string format(float minutes, float seconds);

private:
    void countStep();
    engine::Routine refresh();
};

}  // namespace game
