/*
 * Passes the level's break figures to the room-keeping helper at start.
 */
#include "game/objects/break_room.h"

#include "game/objects/cracked_bottles.h"

namespace game {

void BreakRoom::start() { keepRoomForBreaks(scene(), figures); }

}  // namespace game
