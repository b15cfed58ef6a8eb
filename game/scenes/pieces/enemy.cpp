/*
 * Builds the kit's enemy as a dynamic box with a sprite and an Enemy script. The data goes from
 * read into an EnemyDef, then through build to the scene object; behave comes after build because
 * it looks up the body that build attached.
 */
#include "game/scenes/pieces/enemy.h"

#include "engine/core/game_object.h"
#include "game/scenes/piece_shapes.h"
#include "game/sling/enemy.h"

namespace game {
namespace {

EnemyDef read(const LevelFields& f, int i, const LevelDef&) {
    EnemyDef d{.index = i, .position = placed(f, "position")};
    d.rotation = rotation(f, d.rotation);
    return d;
}

engine::GameObject* build(engine::Scene& s, const EnemyDef& d) {
    engine::GameObject* o = pieceObject(s, "enemy", d.index, {}, d.position, d.rotation);
    body(*o, engine::BodyType::Dynamic);
    // The collider is narrower than the square art: 0.63 against 0.9, so 0.135 of the picture on
    // either side touches nothing.
    box(*o, {kEnemyHeight * 0.7f, kEnemyHeight});
    look(*o, "level/enemy", {kEnemyHeight, kEnemyHeight}, kOrderProps);
    return o;
}

void behave(std::span<const EnemyDef>, std::span<engine::GameObject* const> made) {
    // Enemy gets its body handed over here; without the body call in build there would be none to
    // find.
    for (engine::GameObject* o : made) o->addComponent<Enemy>()->rigid2D = o->getComponent<engine::Rigidbody2D>();
}

std::optional<PieceRoom> room(const EnemyDef& d) {
    // Reserves the full square of the art, not the narrower collider.
    return roomTurned(d.position, {kEnemyHeight, kEnemyHeight}, d.rotation);
}

}  // namespace

// The kit's pieces are left out of the similarity: the 80 levels have none.
const PieceKind& enemyKind() {
    static const PieceKind kind = pieceKind<EnemyDef>({
        .type = "enemy",
        .what = "an enemy",
        .fields = {"type", "position", "rotation"},
        .letters = "",
        .buildTurn = 9,
        .behaviourTurn = 6,
        .sample = R"([{"type": "enemy", "position": [7, 0]}])",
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
