/*
 * Runs each kind's behave step over the objects built for it, as one stage of the level builder,
 * and passes the level check on.
 */
#include "game/scenes/object_stages.h"

#include "game/scenes/piece_kinds.h"

namespace game {

void addObjectBehaviours(engine::Scene&, const LevelDef& level, const BuiltPieces& built) {
    for (const PieceKind* kind : kindsInBehaviourOrder()) kind->behave(level, built.of(*kind));
}

void addObjectStages(LevelBuilder& builder) { builder.addStage(LevelBuilder::Stage(addObjectBehaviours)); }

std::optional<std::string> objectDataProblem(const LevelDef& level) { return pieceProblem(level); }

}  // namespace game
