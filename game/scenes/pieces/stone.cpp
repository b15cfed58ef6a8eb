/*
 * Builds a fixed block whose size and rotation come straight from the level. build uses one size
 * for both collider and art, and room reserves that same size turned by the same angle. With no
 * body and no script, nothing here moves it after build.
 */
#include "game/scenes/pieces/stone.h"

#include "game/scenes/piece_shapes.h"

namespace game {
namespace {

StoneDef read(const LevelFields& f, int i, const LevelDef&) {
    StoneDef d{.index = i, .position = placed(f, "position")};
    d.size = sizeWithin(f, "size", d.size);
    d.rotation = rotation(f, d.rotation);
    return d;
}

engine::GameObject* build(engine::Scene& s, const StoneDef& d) {
    engine::GameObject* o = pieceObject(s, "stone", d.index, {}, d.position, d.rotation);
    box(*o, d.size);
    look(*o, "level/stone_block", d.size, kOrderScenery);
    return o;
}

// roomTurned takes the whole size, where roomAround takes half extents; mixing them up would
// double or halve the room.
std::optional<PieceRoom> room(const StoneDef& d) { return roomTurned(d.position, d.size, d.rotation); }

std::optional<PieceMark> mark(const StoneDef& d) { return PieceMark{'T', d.position}; }

}  // namespace

const PieceKind& stoneKind() {
    // The kind keeps a behaviour turn although its behave does nothing. No tip is given, so that
    // field keeps its default.
    static const PieceKind kind = pieceKind<StoneDef>({
        .type = "stone",
        .what = "a stone",
        .fields = {"type", "position", "size", "rotation"},
        .letters = "T",
        .buildTurn = 2,
        .behaviourTurn = 9,
        .sample = R"([{"type": "stone", "position": [4, 0], "size": [1, 2], "rotation": 5}])",
        .read = read,
        .check = none::check,
        .build = build,
        .behave = none::behave,
        .problem = none::problem,
        .room = room,
        .mark = mark,
        .breaks = none::breaks,
        .cycle = none::cycle,
    });
    return kind;
}

}  // namespace game
