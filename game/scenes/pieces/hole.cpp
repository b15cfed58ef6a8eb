/*
 * Makes the level's holes as trigger circles and links each to the hole its exit names. The link
 * starts as a name in HoleDef, is verified by check over the whole list, and becomes an object
 * pointer in behave, once the objects exist. The drawn size and the reserved room both derive from
 * kHoleRadius and should change together.
 */
#include "game/scenes/pieces/hole.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "game/objects/in_hole.h"
#include "game/scenes/piece_shapes.h"

namespace game {
namespace {

HoleDef read(const LevelFields& f, int i, const LevelDef&) {
    HoleDef d;
    d.index = i;
    d.name = f.text("name");
    d.position = placed(f, "position");
    d.exit = f.text("exit");
    d.isleft = f.flag("isleft", false);
    d.isright = f.flag("isright", false);
    d.isDown = f.flag("isDown", false);
    d.isup = f.flag("isup", false);
    return d;
}

// Every exit names another hole of the level, and names are the holes' own.
void check(const LevelDef&, std::span<const HoleDef> holes) {
    // Maps each name to the index of its first holder, so a duplicate can be reported against the
    // entry that had the name first.
    std::map<std::string, int> byName;
    for (const HoleDef& h : holes)
        if (auto [it, fresh] = byName.emplace(h.name, h.index); !fresh)
            failField(objectField(h.index, "name"),
                      "\"" + h.name + "\" is already the name of objects[" + std::to_string(it->second) + "]");
    // A second pass, because an exit may name a hole further down the list: in the sample h1 leads
    // to h2, which comes after it. The self test is needed as well, since a hole's own name would
    // be found in the map.
    for (const HoleDef& h : holes) {
        const std::string where = objectField(h.index, "exit");
        if (h.exit == h.name) failField(where, "a hole cannot be its own exit");
        if (!byName.count(h.exit)) failField(where, "no hole named \"" + h.exit + "\" in this level");
    }
}

engine::GameObject* build(engine::Scene& s, const HoleDef& d) {
    engine::GameObject* o = pieceObject(s, "hole", d.index, d.name, d.position, 0, "InHole");
    auto* c = o->addComponent<engine::CircleCollider2D>();
    c->setRadius(kHoleRadius);
    c->setTrigger(true);
    // The art is 1.08 across and the trigger 0.9, so a ball has to overlap the picture's rim a
    // little before it touches the trigger. room reserves the art's size: a half extent of 0.54.
    look(*o, "level/hole", {kHoleRadius * 2.4f, kHoleRadius * 2.4f}, kOrderScenery);
    return o;
}

void behave(std::span<const HoleDef> holes, std::span<engine::GameObject* const> made) {
    // made[k] is the object built from holes[k], so one index serves both lists.
    for (size_t k = 0; k < holes.size(); ++k) {
        const HoleDef& d = holes[k];
        auto* hole = made[k]->addComponent<InHole>();
        hole->isDown = d.isDown;
        hole->isup = d.isup;
        hole->isleft = d.isleft;
        hole->isright = d.isright;
        // Searches all holes, earlier and later, so two holes can point at each other. check has
        // ruled out shared names, which leaves one match at most.
        for (size_t j = 0; j < holes.size(); ++j)
            if (holes[j].name == d.exit) hole->outHole = made[j];
    }
}

std::optional<PieceRoom> room(const HoleDef& d) {
    return roomAround(d.position, {kHoleRadius * 1.2f, kHoleRadius * 1.2f});
}

std::optional<PieceMark> mark(const HoleDef& d) { return PieceMark{'H', d.position}; }

}  // namespace

const PieceKind& holeKind() {
    static const PieceKind kind = pieceKind<HoleDef>({
        .type = "hole",
        .what = "a hole",
        .fields = {"type", "name", "position", "exit", "isleft", "isright", "isDown", "isup"},
        .letters = "H",
        .buildTurn = 4,
        .behaviourTurn = 3,
        .sample = R"([{"type": "hole", "name": "h1", "position": [-2, 6], "exit": "h2", "isDown": true},
                      {"type": "hole", "name": "h2", "position": [6, 7], "exit": "h1", "isleft": true}])",
        .read = read,
        .check = check,
        .build = build,
        .behave = behave,
        .problem = none::problem,
        .room = room,
        .mark = mark,
        .breaks = none::breaks,
        .cycle = none::cycle,
        .tip = {"hole", "HOLE", "A ball that falls into a hole comes out of its partner hole.", "level/hole"},
    });
    return kind;
}

}  // namespace game
