/*
 * Puts every static of GlobalValue back to its header initializer, so a new static needs a line
 * here.
 */
#include "game/common/global_value.h"

namespace game {

void GlobalValue::resetForTests() {
    isSound = isMusic = true;
    levelReached = "levelReached";
    totalScore = "totalScore";
    perfectLevel = "perfectLevel";
    levelno = totalStarGot = totalScoreGot = 0;
    isstore = isgamem = false;
}

}  // namespace game
