#pragma once
// The level's counters on screen and the info panel's numbers (GameManager::hud): the
// balls and bottles left, rewritten every frame, the countdown or the untimed marks, and
// what the info panel says at start. The fields are set by the level scene builder.
#include "game/level/level_panels.h"

namespace game {

struct LevelHud {
    Ref<engine::ui::Text> BallTxt;     // balls left, rewritten every frame
    Ref<engine::ui::Text> BottleTxt;   // bottles left, rewritten every frame
    Panel TimerObj;                    // shown in untimed levels
    Panel TimerTxt;                    // shown in timed levels; carries the countdown text
    Panel infoTimerOBJ;                // shown in untimed levels
    Ref<engine::ui::Text> targetText;  // bottles to break, written once at start
    Ref<engine::ui::Text> ballText;    // balls available, written once at start
    Ref<engine::ui::Text> secondText;  // its object is shown only in timed levels
    Ref<engine::ui::Text> LevelNo;     // "LEVEL " + the level number

    // The level's start: the countdown's or the untimed marks, the countdown's length and
    // the level number.
    void showStart(bool timed, int seconds, int level) const;
    // The info panel's counts, once at start (a level without counters leaves them).
    void showInfoCounts(int balls, int bottles) const;
    // Every frame.
    void showCounters(int balls, int bottles) const;
};

}  // namespace game
