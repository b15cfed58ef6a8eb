/*
 * Turns the counts it is given into on-screen text and switches between timed and untimed marks,
 * keeping no counts itself.
 */
#include "game/level/level_hud.h"

#include <string>

#include "engine/ui/text.h"

namespace game {

void LevelHud::showStart(bool timed, int seconds, int level) const {
    setShown(TimerObj, !timed);
    setShown(TimerTxt, timed);
    setShown(infoTimerOBJ, !timed);
    // This handle is a text, not a Panel, so setShown cannot take it and the null check is
    // repeated here.
    if (secondText) secondText->gameObject().setActive(timed);
    setText(secondText, std::to_string(seconds));
    setText(LevelNo, "LEVEL " + std::to_string(level));
}

void LevelHud::showInfoCounts(int balls, int bottles) const {
    setText(ballText, std::to_string(balls));
    setText(targetText, std::to_string(bottles));
}

void LevelHud::showCounters(int balls, int bottles) const {
    setText(BallTxt, std::to_string(balls));
    setText(BottleTxt, std::to_string(bottles));
}

}  // namespace game
