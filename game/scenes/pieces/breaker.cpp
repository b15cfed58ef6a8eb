#include "game/scenes/pieces/breaker.h"

#include "engine/core/game_object.h"
#include "game/objects/bottle.h"
#include "game/scenes/piece_shapes.h"

namespace game {
namespace {

BreakerDef read(const LevelFields& f, int i, const LevelDef&) {
    BreakerDef d{.index = i, .position = placed(f, "position")};
    d.width = numWithin(f, "width", d.width, kMinSize, kMaxSize);
    return d;
}

engine::GameObject* build(engine::Scene& s, const BreakerDef& d) {
    engine::GameObject* o = pieceObject(s, "breaker", d.index, {}, d.position);
    box(*o, {d.width, kBreakerHeight});
    look(*o, "level/breaker", {d.width, kBreakerHeight * 1.4f}, kOrderScenery);
    return o;
}

void behave(std::span<const BreakerDef>, std::span<engine::GameObject* const> made) {
    for (engine::GameObject* o : made) o->addComponent<Bottle>();
}

// Flat on the floor in front of everything: a tall prop may stand behind one.
std::optional<PieceRoom> room(const BreakerDef& d) {
    PieceRoom r = roomAround(d.position, {d.width * 0.5f, kBreakerHeight});
    r.flat = true;
    return r;
}

}  // namespace

// The similarity leaves it out: nearly every level has the same strip along the floor.
const PieceKind& breakerKind() {
    static const PieceKind kind = pieceKind<BreakerDef>({
        .type = "breaker",
        .what = "a bottle breaker",
        .fields = {"type", "position", "width"},
        .letters = "",
        .buildTurn = 1,
        .behaviourTurn = 0,
        .sample = R"([{"type": "breaker", "position": [2, -0.75], "width": 6}])",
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
