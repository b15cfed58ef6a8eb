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
// Bottle names that have their cracked bottle (the table kCrackedBottles in
// cracked_bottles.cpp), with the painted look the pieces are cut from:
//
//   B1  green wine       B2  brown beer      B3  blue water
//   B4  clear milk       B5  red potion      B6  purple spirit
//   each in the look of its own name, and
//   NB4 in look B4 (the ball-broken "NBottle" of the drafts)
//
// A level's bottle must carry one of these names and the look listed for it; the
// level check refuses any other (objectDataProblem, object_stages.h), naming the
// object. A new name is one line of that table, {"name", "look"} with a look of
// bottleNames() (game_art.h); nothing else needs to change. Keep this list in step.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "game/objects/break_figures.h"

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
// The shards the pieces of a look are cut into.
size_t crackedBottleShardCount(const std::string& look);

// Mass of one shard. The break pushes each with a force of at most 150 × (1.1, 1.1) N
// for one step, so at this mass a piece leaves at up to 2.75 m/s sideways and upwards.
inline constexpr float kShardMass = 1.f;

// Balloon tags that have their burst (kBalloonBursts), with the balloon colour each
// belongs to: BurstRed red, BurstBlue blue, BurstYellow yellow. A new one is a line
// there too.
struct BalloonBurst {
    std::string tag;     // the balloon's tag, also the resource's name
    std::string colour;  // the balloon colour it belongs to (balloonColours())
};
const std::vector<BalloonBurst>& balloonBursts();
std::optional<std::string> balloonBurstColour(const std::string& tag);
engine::ObjectTemplate balloonBurstTemplate(const std::string& tag, const std::string& colour);

// Every cracked bottle of the table and every balloon burst, by name.
void registerObjectResources(engine::Resources& resources);

// Asks the scene and the running physics world to keep room for what a level's breaks
// make (`figures`, from the level's pieces; game/scenes/piece_kinds.h) once its first
// frame has run (Scene::keepRoom, PhysicsWorld::keepRoom), so that the breaks allocate
// only the new objects' own storage: room in the scene's and the world's lists for every
// cracked bottle and burst, and in the ignore lists of the bottles, stones, ball and
// shards for every shard there can be.
void keepRoomForBreaks(engine::Scene& scene, const BreakFigures& figures);

}  // namespace game
