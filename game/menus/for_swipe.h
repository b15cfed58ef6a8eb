#pragma once
// Recognises a horizontal swipe of the first touch and writes "Left" or "Right" to the
// diagnostic log, at most once per touch (a later frame, by a zero wait). It moves
// nothing: the map's and the store's pages move only by their buttons. Only the
// horizontal part of a move counts, and it must be longer than a sixth of the screen's
// width. Mouse input is not watched.
//
// `isTouch` goes back to false only when a touch lifts normally: after the system
// cancels a touch that had swiped, the next touch cannot swipe until it is lifted.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace game {

class forSwipe : public engine::Component {
public:
    engine::Vec3 startPos{};
    float minSwipeDistX = 0;
    bool isTouch = false;

    void start() override;
    void update() override;

    engine::Routine right();
    engine::Routine left();
};

}  // namespace game
