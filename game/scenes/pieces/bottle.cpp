#include "game/scenes/pieces/bottle.h"

#include <algorithm>
#include <map>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/art/game_art.h"
#include "game/objects/cracked_bottles.h"
#include "game/scenes/piece_shapes.h"

namespace game {
namespace {

using engine::Vec2;

// A generous box around any bottle's art, for the scenery.
constexpr Vec2 kBottleBox{0.5f, 1.f};

BottleDef read(const LevelFields& f, int i, const LevelDef&) {
    BottleDef d;
    d.index = i;
    d.name = f.text("name");
    d.tag = f.text("tag", d.tag);
    oneOf(f, "tag", d.tag, {"Bottle", "NBottle"});
    d.position = placed(f, "position");
    d.rotation = rotation(f, d.rotation);
    // Named after a painted bottle (B1 .. B6), a bottle looks like it unless told otherwise.
    const auto& painted = bottleNames();
    const bool namedAfterLook = std::find(painted.begin(), painted.end(), d.name) != painted.end();
    if (!f.has("look") && !namedAfterLook)
        failField(f.path("look"), "missing (\"" + d.name + "\" is not one of the painted bottles " +
                                      joinedNames(painted) + ", so the bottle needs a look)");
    d.look = f.text("look", d.name);
    oneOf(f, "look", d.look, painted);
    return d;
}

void check(const LevelDef& level, std::span<const BottleDef> bottles) {
    if (level.BottleTotal > static_cast<int>(bottles.size()))
        failField("BottleTotal", "is " + std::to_string(level.BottleTotal) + " but the level has " +
                                     std::to_string(bottles.size()) + " bottles, so it could never be cleared");
    // A bottle's name picks its cracked bottle, which is painted in the bottle's look.
    std::map<std::string, const BottleDef*> byName;
    for (const BottleDef& b : bottles) {
        auto [it, fresh] = byName.emplace(b.name, &b);
        if (!fresh && it->second->look != b.look)
            failField(objectField(b.index, "look"),
                      "\"" + b.look + "\", but objects[" + std::to_string(it->second->index) + "] named \"" + b.name +
                          "\" is \"" + it->second->look + "\"; bottles of one name share their cracked bottle");
    }
}

engine::GameObject* build(engine::Scene& s, const BottleDef& d) {
    engine::SpritePtr art = pieceSprite(bottleArtName(d.look));
    const Vec2 size = art ? art->worldSize() : Vec2{0.3f, 0.8f};
    // Stands on its foot: the object sits at the bottle's middle.
    engine::GameObject* o =
        pieceObject(s, "bottle", d.index, d.name, {d.position.x, d.position.y + size.y * 0.5f}, d.rotation, d.tag);
    body(*o, engine::BodyType::Dynamic);
    auto* c = box(*o, {size.x * 0.72f, size.y * 0.96f});
    c->setFriction(0.6f);
    paint(*o, bottleArtName(d.look), kOrderProps);
    return o;
}

std::string names(const std::vector<CrackedBottleName>& table) {
    std::string out;
    for (const CrackedBottleName& n : table) out += (out.empty() ? "" : ", ") + n.name;
    return out;
}

std::optional<std::string> problem(const BottleDef& b) {
    std::optional<std::string> look = crackedBottleLook(b.name);
    if (!look)
        return objectField(b.index, "name") + ": no cracked bottle \"" + crackedBottleResource(b.name) + "\" for \"" +
               b.name + "\" (bottle names: " + names(crackedBottleNames()) +
               "; a new one is a line in cracked_bottles.cpp)";
    if (*look != b.look)
        return objectField(b.index, "look") + ": \"" + b.look + "\", but a bottle named \"" + b.name +
               "\" breaks into " + *look + " pieces; give it \"look\": \"" + *look + "\"";
    return std::nullopt;
}

std::optional<PieceRoom> room(const BottleDef& d) {
    return roomTurned(d.position + Vec2{0, kBottleBox.y * 0.5f}, kBottleBox, d.rotation);
}

// An NBottle and a Bottle are different kinds to a player: one breaks on the ball.
std::optional<PieceMark> mark(const BottleDef& d) { return PieceMark{d.tag == "NBottle" ? 'N' : 'B', d.position}; }

// Its cracked bottle: a root, the group "Pieces" and the shards, each with a sprite, a
// body, a collider and a BottleBreake; the standing bottle is a partner of the shards'
// ignore lists.
BreakFigures breaks(const BottleDef& d) {
    BreakFigures f{.partners = 1};
    if (std::optional<std::string> look = crackedBottleLook(d.name)) {
        const size_t n = crackedBottleShardCount(*look);
        f.shards = n;
        f.objects = 2 + n;
        f.components = 4 * n;
        f.bodies = n;
    }
    return f;
}

}  // namespace

const PieceKind& bottleKind() {
    static const PieceKind kind = pieceKind<BottleDef>({
        .type = "bottle",
        .what = "a bottle",
        .fields = {"type", "name", "tag", "position", "rotation", "look"},
        .letters = "BN",
        .buildTurn = 7,
        .behaviourTurn = 8,
        .sample = R"([{"type": "bottle", "name": "B2", "position": [2, 0]},
                      {"type": "bottle", "name": "NB4", "tag": "NBottle", "look": "B4", "position": [3, 0]}])",
        .read = read,
        .check = check,
        .build = build,
        .behave = none::behave,
        .problem = problem,
        .room = room,
        .mark = mark,
        .breaks = breaks,
        .cycle = none::cycle,
        .tip = {"milkBottle", "MILK BOTTLE", "A milk bottle breaks when the ball itself hits it: no spikes needed.", "bottle/B4"},
        .tipAbout = [](const BottleDef& d) { return d.tag == "NBottle"; },
    });
    return kind;
}

}  // namespace game
