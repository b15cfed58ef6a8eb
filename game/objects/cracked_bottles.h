#pragma once
// The named resources that stand in for what breaks: the cracked bottles
// ("Cracke/" + bottle name + "C") and the balloon bursts (named by the balloon's tag).
//
// A cracked bottle is a root, a group "Pieces" under it and one shard per piece the
// art cut from the bottle's picture (4 to 6 of them), each lying where it sat in the
// whole bottle: a shard sprite, a convex collider traced from the sprite, a dynamic
// body, the tag "Breake" and a BottleBreake. Dropped at a bottle's place with its
// rotation, the pieces show that bottle until they fly apart.
//
// Every bottle name a level may use is a line of the table in cracked_bottles.cpp,
// with the painted look its pieces are cut from; a level that names a bottle the table
// lacks is refused when the levels are checked (objectDataProblem, object_stages.h).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene.h"

namespace game {

struct CrackedBottleName {
    std::string name;  // the bottle object's name in a level
    std::string look;  // the painted bottle it breaks into: "B1" .. "B6"
};
const std::vector<CrackedBottleName>& crackedBottleNames();
// The look a bottle of this name breaks into; nothing for a name the table lacks.
std::optional<std::string> crackedBottleLook(const std::string& bottleName);
// "Cracke/" + name + "C".
std::string crackedBottleResource(const std::string& bottleName);
engine::ObjectTemplate crackedBottleTemplate(const std::string& bottleName, const std::string& look);

// Mass of one shard. The break pushes each with a force of at most 150 × (1.1, 1.1) N
// for one step, so at this mass a piece leaves at up to 2.75 m/s sideways and upwards.
inline constexpr float kShardMass = 1.f;

struct BalloonBurst {
    std::string tag;     // the balloon's tag, also the resource's name
    std::string colour;  // the balloon colour it belongs to (balloonColours())
};
const std::vector<BalloonBurst>& balloonBursts();
std::optional<std::string> balloonBurstColour(const std::string& tag);
engine::ObjectTemplate balloonBurstTemplate(const std::string& tag, const std::string& colour);

// Every cracked bottle of the table and every balloon burst, by name.
void registerObjectResources(engine::Resources& resources);

}  // namespace game
