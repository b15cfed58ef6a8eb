/*
 * Builds platforms that a script shuttles between two bounds on one axis, and works out their
 * reach and timing for the level checks. read fills a MoverDef, build makes a kinematic box with
 * its look, and behave copies the bounds and flags to objrct_move. problem, room and cycle never
 * touch the scene: they compute from the MoverDef alone, so cycle has to be kept in step with the
 * speeds in objrct_move.
 */
#include "game/scenes/pieces/mover.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/objects/objrct_move.h"
#include "game/scenes/piece_shapes.h"

namespace game {
namespace {

// Movers shuttle between starty and endy; beyond this they would leave for ever.
constexpr float kMaxMoverBound = 20.f;

MoverDef read(const LevelFields& f, int i, const LevelDef&) {
    MoverDef d{.index = i, .position = placed(f, "position")};
    d.size = sizeWithin(f, "size", d.size);
    d.starty = within(f, "starty", f.num("starty"), -kMaxMoverBound, kMaxMoverBound);
    d.endy = within(f, "endy", f.num("endy"), -kMaxMoverBound, kMaxMoverBound);
    d.ishorizontal = f.flag("ishorizontal", false);
    d.zpos = f.flag("zpos", false);
    return d;
}

engine::GameObject* build(engine::Scene& s, const MoverDef& d) {
    engine::GameObject* o = pieceObject(s, "mover", d.index, {}, d.position);
    body(*o, engine::BodyType::Kinematic);
    box(*o, d.size)->setFriction(0.7f);
    look(*o, "level/platform", d.size, kOrderScenery);
    return o;
}

void behave(std::span<const MoverDef> movers, std::span<engine::GameObject* const> made) {
    // The two lists run in parallel: made[k] was built from movers[k].
    for (size_t k = 0; k < movers.size(); ++k) {
        const MoverDef& d = movers[k];
        auto* mover = made[k]->addComponent<objrct_move>();
        mover->starty = d.starty;
        mover->endy = d.endy;
        mover->ishorizontal = d.ishorizontal;
        mover->zpos = d.zpos;
    }
}

// A mover strictly between its bounds never sets off.
std::optional<std::string> problem(const MoverDef& m) {
    // zpos overrides ishorizontal here: with both set, the y position is the one compared.
    const bool alongX = !m.zpos && m.ishorizontal;
    const float c = alongX ? m.position.x : m.position.y;
    // Both comparisons are strict, so standing on a bound is fine. With bounds -4 and 0 along x, a
    // start at -4 passes and one at -2 is reported.
    if (c > m.starty && c < m.endy)
        return objectField(m.index, "position") + ": " + (alongX ? "x " : "y ") + shortNumber(c) +
               " lies between starty " + shortNumber(m.starty) + " and endy " + shortNumber(m.endy) +
               ", where a mover never sets off; start it on one of them";
    return std::nullopt;
}

// The whole way it shuttles: its bounds are positions on its axis.
std::optional<PieceRoom> room(const MoverDef& d) {
    engine::Vec2 a = d.position, b = d.position;
    (d.ishorizontal ? a.x : a.y) = d.starty;
    (d.ishorizontal ? b.x : b.y) = d.endy;
    // The start is joined in too, as it may lie outside the bounds. The sample, 1.5 by 0.3 at (-4,
    // 2) going from x -4 to 0, covers x -4.75 to 0.75 and y 1.85 to 2.15.
    return roomJoined(roomJoined(roomAround(d.position, d.size * 0.5f), roomAround(a, d.size * 0.5f)),
                      roomAround(b, d.size * 0.5f));
}

std::optional<PieceMark> mark(const MoverDef& d) { return PieceMark{'M', d.position}; }

// There and back at its speed (objrct_move): 1.8 m/s, or 0.6 m/s for a plain vertical one.
uint64_t cycle(const MoverDef& m) {
    // Distance covered in one step at 60 steps a second: 0.03 or 0.01.
    const float step = (m.zpos || m.ishorizontal ? 1.8f : 0.6f) / 60.f;
    // A started step counts whole: 4 units at 0.03 are 133.3 steps, so a leg is 134 and the cycle
    // 268. The small subtraction keeps float error from adding a step when the distance divides
    // evenly, as 3 units into 100.
    const auto leg = static_cast<uint64_t>(std::ceil(std::abs(m.endy - m.starty) / step - 1e-3f));
    // Equal bounds give a leg of 0; the cycle is then 1, so the result is never zero.
    return leg > 0 ? 2 * leg : 1;
}

}  // namespace

const PieceKind& moverKind() {
    static const PieceKind kind = pieceKind<MoverDef>({
        .type = "mover",
        .what = "a mover",
        .fields = {"type", "position", "size", "starty", "endy", "ishorizontal", "zpos"},
        .letters = "M",
        .buildTurn = 6,
        .behaviourTurn = 5,
        .sample = R"([{"type": "mover", "position": [-4, 2], "size": [1.5, 0.3], "starty": -4, "endy": 0,
                       "ishorizontal": true}])",
        .read = read,
        .check = none::check,
        .build = build,
        .behave = behave,
        .problem = problem,
        .room = room,
        .mark = mark,
        .breaks = none::breaks,
        .cycle = cycle,
        .tip = {"mover", "MOVING PLATFORM", "A platform slides back and forth: time the shot to its path.", "level/platform"},
    });
    return kind;
}

}  // namespace game
