/*
 * Builds a heavy dynamic circle that physics alone moves; there is no script, so behave is left
 * empty. The radius from read drives the collider, the art and the reserved room, which therefore
 * stay the same size. breaks adds one ignore partner per stone to the shard figures.
 */
#include "game/scenes/pieces/rolling_stone.h"

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "game/scenes/piece_shapes.h"

namespace game {
namespace {

constexpr float kMaxRadius = 3.f;

RollingStoneDef read(const LevelFields& f, int i, const LevelDef&) {
    RollingStoneDef d{.index = i, .position = placed(f, "position")};
    d.radius = numWithin(f, "radius", d.radius, kMinSize, kMaxRadius);
    return d;
}

engine::GameObject* build(engine::Scene& s, const RollingStoneDef& d) {
    engine::GameObject* o = pieceObject(s, "rollingStone", d.index, {}, d.position, 0, "RollerStone");
    // The drag wears down the spin, so a stone set rolling does not keep turning freely.
    body(*o, engine::BodyType::Dynamic)->setAngularDrag(1);
    auto* c = o->addComponent<engine::CircleCollider2D>();
    c->setRadius(d.radius);
    // The mass follows from density and area, so doubling the radius makes the stone four times as
    // heavy.
    c->setDensity(2.5f);
    look(*o, "level/rolling_stone", {d.radius * 2, d.radius * 2}, kOrderProps);
    return o;
}

// roomAround takes half extents, hence the radius and not the diameter that look needs.
std::optional<PieceRoom> room(const RollingStoneDef& d) { return roomAround(d.position, {d.radius, d.radius}); }

std::optional<PieceMark> mark(const RollingStoneDef& d) { return PieceMark{'R', d.position}; }

// Every shard ignores every rolling stone.
BreakFigures breaks(const RollingStoneDef&) { return {.partners = 1}; }

}  // namespace

const PieceKind& rollingStoneKind() {
    static const PieceKind kind = pieceKind<RollingStoneDef>({
        .type = "rollingStone",
        .what = "a rolling stone",
        .fields = {"type", "position", "radius"},
        .letters = "R",
        .buildTurn = 3,
        .behaviourTurn = 10,
        .sample = R"([{"type": "rollingStone", "position": [0, 0], "radius": 0.5}])",
        .read = read,
        .check = none::check,
        .build = build,
        .behave = none::behave,
        .problem = none::problem,
        .room = room,
        .mark = mark,
        .breaks = breaks,
        .cycle = none::cycle,
        .tip = {"rollingStone", "ROLLING STONE", "A heavy stone rolls when hit and knocks bottles over.", "level/rolling_stone"},
    });
    return kind;
}

}  // namespace game
