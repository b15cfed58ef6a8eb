/*
 * Builds planks as fixed colliders with a look, and gives the BB script only to those whose level
 * entry asks for it. read takes width and rotation from the level, while the thickness is one
 * constant shared by build and room.
 */
#include "game/scenes/pieces/shelf.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/objects/bb.h"
#include "game/scenes/piece_shapes.h"

namespace game {
namespace {

ShelfDef read(const LevelFields& f, int i, const LevelDef&) {
    ShelfDef d{.index = i, .position = placed(f, "position")};
    d.width = numWithin(f, "width", d.width, kMinSize, kMaxSize);
    d.rotation = rotation(f, d.rotation);
    d.BB = f.flag("BB", d.BB);
    return d;
}

engine::GameObject* build(engine::Scene& s, const ShelfDef& d) {
    engine::GameObject* o = pieceObject(s, "shelf", d.index, {}, d.position, d.rotation);
    // No body is added, in contrast to the mover, which needs one to be moved.
    box(*o, {d.width, kShelfThickness})->setFriction(0.7f);
    // The art is 0.3 thick and the collider 0.24, so the picture reaches 0.03 past each long face
    // and things resting on the plank appear slightly sunk into it.
    look(*o, "level/shelf", {d.width, kShelfThickness * 1.25f}, kOrderScenery);
    return o;
}

void behave(std::span<const ShelfDef> shelves, std::span<engine::GameObject* const> made) {
    // The flag sits in the def and not on the object, so the shelf is looked up by the same index
    // as its object.
    for (size_t k = 0; k < shelves.size(); ++k)
        if (shelves[k].BB) made[k]->addComponent<BB>();
}

std::optional<PieceRoom> room(const ShelfDef& d) {
    return roomTurned(d.position, {d.width, kShelfThickness}, d.rotation);
}

std::optional<PieceMark> mark(const ShelfDef& d) { return PieceMark{'S', d.position}; }

}  // namespace

const PieceKind& shelfKind() {
    static const PieceKind kind = pieceKind<ShelfDef>({
        .type = "shelf",
        .what = "a shelf",
        .fields = {"type", "position", "width", "rotation", "BB"},
        .letters = "S",
        .buildTurn = 0,
        .behaviourTurn = 1,
        .sample = R"([{"type": "shelf", "position": [1, 2], "width": 2, "BB": true},
                      {"type": "shelf", "position": [-1, 3], "rotation": 10}])",
        .read = read,
        .check = none::check,
        .build = build,
        .behave = behave,
        .problem = none::problem,
        .room = room,
        .mark = mark,
        .breaks = none::breaks,
        .cycle = none::cycle,
    });
    return kind;
}

}  // namespace game
