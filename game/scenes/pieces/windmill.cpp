/*
 * Supplies the windmill piece as a table of functions. A level entry is read into a WindmillDef
 * with its numbers held to a range, the def becomes a kinematic cross of two boxes, and a later
 * pass gives the built objects their WindMill with speed and direction. Room, map mark and repeat
 * time come from the def alone, without the built object.
 */
#include "game/scenes/pieces/windmill.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "game/objects/wind_mill.h"
#include "game/scenes/piece_shapes.h"

namespace game {
namespace {

constexpr float kMinWindmill = 0.1f;  // its blades are 12 % of it
constexpr float kMaxWindmill = 10.f;
constexpr float kMaxWindmillSpeed = 360.f;  // degrees a second

WindmillDef read(const LevelFields& f, int i, const LevelDef&) {
    WindmillDef d{.index = i, .position = placed(f, "position")};
    d.size = numWithin(f, "size", d.size, kMinWindmill, kMaxWindmill);
    d.speed = numWithin(f, "speed", d.speed, -kMaxWindmillSpeed, kMaxWindmillSpeed);
    d.DirectRight = f.flag("DirectRight", d.DirectRight);
    return d;
}

engine::GameObject* build(engine::Scene& s, const WindmillDef& d) {
    engine::GameObject* o = pieceObject(s, "windmill", d.index, {}, d.position);
    body(*o, engine::BodyType::Kinematic);
    // Size 2 gives blades 0.24 thick. One box lies flat and one stands upright, crossing at the
    // hub, which gives the four-fold shape that cycle counts on.
    const float blade = d.size * 0.12f;
    box(*o, {d.size, blade});
    box(*o, {blade, d.size});
    look(*o, "level/windmill", {d.size, d.size}, kOrderScenery);
    return o;
}

void behave(std::span<const WindmillDef> mills, std::span<engine::GameObject* const> made) {
    // The spans run in parallel: made[k] must be the object built from mills[k].
    for (size_t k = 0; k < mills.size(); ++k) {
        auto* mill = made[k]->addComponent<WindMill>();
        mill->DirectRight = mills[k].DirectRight;
        mill->speed = mills[k].speed;
    }
}

std::optional<PieceRoom> room(const WindmillDef& d) { return roomAround(d.position, {d.size * 0.5f, d.size * 0.5f}); }

std::optional<PieceMark> mark(const WindmillDef& d) { return PieceMark{'W', d.position}; }

// Its blades are four-fold: it stands as it did after a quarter turn, 90° at speed°/s,
// 5400 / speed frames at 60 a second.
uint64_t cycle(const WindmillDef& d) {
    // Speed 25 repeats after 216 frames, the default 40 after 135. The sign is dropped because
    // read admits negative speeds; a standing mill answers 1, which avoids dividing by zero.
    return d.speed != 0 ? static_cast<uint64_t>(std::lround(5400.f / std::abs(d.speed))) : 1;
}

}  // namespace

const PieceKind& windmillKind() {
    static const PieceKind kind = pieceKind<WindmillDef>({
        .type = "windmill",
        .what = "a windmill",
        .fields = {"type", "position", "size", "speed", "DirectRight"},
        .letters = "W",
        .buildTurn = 5,
        .behaviourTurn = 4,
        .sample = R"([{"type": "windmill", "position": [0, 6.5], "size": 2, "speed": 25, "DirectRight": false}])",
        .read = read,
        .check = none::check,
        .build = build,
        .behave = behave,
        .problem = none::problem,
        .room = room,
        .mark = mark,
        .breaks = none::breaks,
        .cycle = cycle,
        .tip = {"windmill", "WINDMILL", "The blades turn: wait for a gap, then shoot through.", "level/windmill"},
    });
    return kind;
}

}  // namespace game
