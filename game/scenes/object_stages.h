#pragma once
// The level objects' behaviours, joined to the shapes the level builder made from the
// file: each kind of the table (piece_kinds.h) adds its own to the objects its shapes
// made, kind after kind in behaviour order. Breakers break bottles (Bottle), shelves
// with "BB" clink, balloons pop (BalloonHit), holes pass the ball on (InHole, exit found
// by name), windmills turn (WindMill), movers shuttle (objrct_move), and the kit's
// enemies and crates (Enemy, TNT). Bottles tagged "NBottle" need nothing: the ball
// breaks them. Holes ignoring bottles is the level controller's own start-up rule
// (GameManager); the builder gives it what it looks for, holes tagged "InHole" and
// bottles tagged "Bottle".
#include <optional>
#include <string>

#include "game/scenes/level_builder.h"
#include "game/scenes/level_def.h"

namespace game {

void addObjectStages(LevelBuilder& builder);
// The stage itself, for builders made by hand.
void addObjectBehaviours(engine::Scene& scene, const LevelDef& level, const BuiltPieces& built);

// What a level asks of the named resources and of the objects' rules, beyond the file
// format: every bottle name has its cracked bottle painted in the bottle's look, every
// balloon tag its burst of the balloon's colour, every mover can set off (each kind's
// problem, piece_kinds.h). "objects[3].name: ..." naming the place, or nothing when the
// level is fine.
std::optional<std::string> objectDataProblem(const LevelDef& level);

}  // namespace game
