/*
 * Carries the kit's level settings from the level fields to a Map component on an object that is
 * not drawn. read limits the values and refuses a second entry, and build copies them over
 * directly, so no behave step is needed.
 */
#include "game/scenes/pieces/map.h"

#include "engine/core/game_object.h"
#include "game/scenes/piece_shapes.h"
#include "game/sling/map.h"

namespace game {
namespace {

constexpr float kMaxCameraPosition = 100.f;

MapDef read(const LevelFields& f, int i, const LevelDef& sofar) {
    // sofar holds the pieces read before this one, so a second map is caught as it is read, and
    // front() is the earlier one to name in the message.
    if (const auto& maps = sofar.of<MapDef>(); !maps.empty())
        failField(f.path("type"), "a second \"map\"; a level has at most one (objects[" +
                                      std::to_string(maps.front().index) + "] is the first)");
    MapDef d;
    d.index = i;
    d.maxPositionOfCamera =
        numWithin(f, "maxPositionOfCamera", d.maxPositionOfCamera, -kMaxCameraPosition, kMaxCameraPosition);
    // A missing amount becomes the default 1 and then passes the same range check; zero is
    // allowed.
    d.enemyAmount = wholeWithin(f, "enemyAmount", f.integer("enemyAmount", d.enemyAmount), 0, kMaxObjects);
    return d;
}

engine::GameObject* build(engine::Scene& s, const MapDef& d) {
    // The object gets no body, collider or look; its tag and its component are all it offers.
    engine::GameObject* o = pieceObject(s, "map", d.index, "Map", {}, 0, "Map");
    auto* map = o->addComponent<Map>();
    map->maxPositionOfCamera = d.maxPositionOfCamera;
    map->enemyAmount = d.enemyAmount;
    return o;
}

}  // namespace

// Settings, not a thing on screen: it takes no room and has no behaviour of its own (the
// kit's play reads its Map).
const PieceKind& mapKind() {
    static const PieceKind kind = pieceKind<MapDef>({
        .type = "map",
        .what = "the kit's level settings",
        .fields = {"type", "maxPositionOfCamera", "enemyAmount"},
        .letters = "",
        .buildTurn = 11,
        .behaviourTurn = 11,
        .sample = R"([{"type": "map", "maxPositionOfCamera": 2, "enemyAmount": 3}])",
        .read = read,
        .check = none::check,
        .build = build,
        .behave = none::behave,
        .problem = none::problem,
        .room = none::room,
        .mark = none::mark,
        .breaks = none::breaks,
        .cycle = none::cycle,
    });
    return kind;
}

}  // namespace game
