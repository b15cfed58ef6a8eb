#pragma once
// The tags the game's code checks, each interned once (engine/core/tag.h), so a contact
// or a look-up compares ids. The texts are those of the level content and the objects'
// builders. Each is interned as the program starts (the _atStart variable), so the
// first use in play (a break's shard tag) interns nothing.
#include "engine/core/tag.h"

namespace game::tags {

#define VELMORA_TAG(fn, text)                          \
    inline const engine::Tag& fn() {                   \
        static const engine::Tag tag(text);            \
        return tag;                                    \
    }                                                  \
    inline const engine::Tag& fn##_atStart = fn();
VELMORA_TAG(ball, "Skull")
VELMORA_TAG(bottle, "Bottle")
VELMORA_TAG(ballBottle, "NBottle")  // broken by the ball only
VELMORA_TAG(shard, "Breake")
VELMORA_TAG(rollerStone, "RollerStone")
VELMORA_TAG(outOfMap, "OutOfMap")
VELMORA_TAG(hole, "InHole")
VELMORA_TAG(map, "Map")
#undef VELMORA_TAG

}  // namespace game::tags
