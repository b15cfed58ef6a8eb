/*
 * Builds a square dynamic crate and gives it the TNT script. The position is the only thing a
 * level sets; the size comes from kCrateSize, which the collider, the art and the reserved room
 * share, so changing it changes all three.
 */
#include "game/scenes/pieces/tnt.h"

#include "engine/core/game_object.h"
#include "game/scenes/piece_shapes.h"
#include "game/sling/tnt.h"

namespace game {
namespace {

TntDef read(const LevelFields& f, int i, const LevelDef&) { return {.index = i, .position = placed(f, "position")}; }

engine::GameObject* build(engine::Scene& s, const TntDef& d) {
    engine::GameObject* o = pieceObject(s, "tnt", d.index, {}, d.position);
    body(*o, engine::BodyType::Dynamic);
    box(*o, {kCrateSize, kCrateSize});
    look(*o, "level/tnt", {kCrateSize, kCrateSize}, kOrderProps);
    return o;
}

void behave(std::span<const TntDef>, std::span<engine::GameObject* const> made) {
    // The script is added as it comes, with no fields set from the def.
    for (engine::GameObject* o : made) o->addComponent<TNT>();
}

std::optional<PieceRoom> room(const TntDef& d) {
    // Half the crate's side each way, so the room matches the collider exactly; a crate is placed
    // unrotated and needs no turned box.
    return roomAround(d.position, {kCrateSize * 0.5f, kCrateSize * 0.5f});
}

}  // namespace

const PieceKind& tntKind() {
    static const PieceKind kind = pieceKind<TntDef>({
        .type = "tnt",
        .what = "a TNT crate",
        .fields = {"type", "position"},
        .letters = "",
        .buildTurn = 10,
        .behaviourTurn = 7,
        .sample = R"([{"type": "tnt", "position": [8, 0]}])",
        .read = read,
        .check = none::check,
        .build = build,
        .behave = behave,
        .problem = none::problem,
        .room = room,
        .mark = none::mark,
        .breaks = none::breaks,
        .cycle = none::cycle,
    });
    return kind;
}

}  // namespace game
