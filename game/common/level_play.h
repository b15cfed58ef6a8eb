#pragma once
// What the ball, the bottles and the level controller share about the level being
// played. It sits in the lowest layer so that the ball (sling) and the bottle breakers
// (objects) need not know the level controller (level) or the counter keeper (sling):
//   LevelPlay      the play flags, and the decision the break of the last bottle starts;
//                  the level controller, GameManager, is one
//   BottleCounter  the bottles-left counter; the level's counter keeper, GameController,
//                  is one
// Both are found in the scene as the one component of their type.
//
// The play flags outlive a scene change, so every level start resets them.
#include <cstdint>

#include "engine/core/routine.h"

namespace game {

class LevelPlay {
public:
    virtual ~LevelPlay() = default;

    static inline bool isLevelComplate = false;  // the last bottle is gone
    static inline bool iscanshoot = false;       // true: the ball ignores touches and is not put back
    static inline int32_t ballhit = 0;           // ball contacts with "Bottle" objects this level

    // The flags as a level starts.
    static void resetFlags() {
        isLevelComplate = false;
        iscanshoot = false;
        ballhit = 0;
    }

    // Started by the break of the last bottle, as a routine of the breaker (the ball or
    // a Bottle): waits for the level to settle, then decides its outcome.
    virtual engine::Routine decisionWaiter() = 0;
};

class BottleCounter {
public:
    virtual ~BottleCounter() = default;

    // One bottle broken: counted off while any is left (never below 0). True when none
    // is left afterwards, also when none was.
    virtual bool countBottleOff() = 0;
};

}  // namespace game
