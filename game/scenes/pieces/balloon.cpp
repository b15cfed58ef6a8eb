/*
 * Turns a level's balloon entries into kinematic trigger circles that burst on touch, and
 * describes them for the level checks. balloonKind hands out one table that binds the functions:
 * read fills a BalloonDef, build makes the object from it, and behave later adds BalloonHit to the
 * objects already built. The tag and the colour have to agree, since the tag picks the burst and
 * the colour picks the sprite; problem compares the two.
 */
#include "game/scenes/pieces/balloon.h"

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "game/art/game_art.h"
#include "game/objects/balloon_hit.h"
#include "game/objects/cracked_bottles.h"
#include "game/scenes/piece_shapes.h"

namespace game {
namespace {

// Its string hangs this far below it, for the scenery.
constexpr float kBalloonString = 0.9f;

BalloonDef read(const LevelFields& f, int i, const LevelDef&) {
    BalloonDef d;
    d.index = i;
    d.name = f.text("name");
    d.tag = f.text("tag");
    d.position = placed(f, "position");
    d.colour = f.text("colour", d.colour);
    // The check runs after the default is filled in. The tag does not set the colour: an entry
    // with no colour reads as red, and problem reports it if its burst is blue.
    oneOf(f, "colour", d.colour, balloonColours());
    return d;
}

engine::GameObject* build(engine::Scene& s, const BalloonDef& d) {
    engine::GameObject* o = pieceObject(s, "balloon", d.index, d.name, d.position, 0, d.tag);
    body(*o, engine::BodyType::Kinematic);
    auto* c = o->addComponent<engine::CircleCollider2D>();
    c->setRadius(kBalloonRadius);
    c->setTrigger(true);  // popped, not bounced off (BalloonHit)
    const std::string art = "level/balloon_" + d.colour;
    if (engine::SpritePtr a = pieceSprite(art)) {
        // Scales by width, so the art is as wide as the collider (0.76) and keeps its proportions:
        // a sprite 0.5 by 0.75 gives k = 1.52 and is drawn 0.76 by 1.14. Without a sprite the
        // balloon still has its trigger, just no look.
        const float k = kBalloonRadius * 2 / a->worldSize().x;
        look(*o, art, a->worldSize() * k, kOrderProps);
    }
    return o;
}

void behave(std::span<const BalloonDef>, std::span<engine::GameObject* const> made) {
    for (engine::GameObject* o : made) o->addComponent<BalloonHit>();
}

std::optional<std::string> problem(const BalloonDef& b) {
    // The tag comes first, because an unknown burst has no colour to compare with.
    std::optional<std::string> colour = balloonBurstColour(b.tag);
    if (!colour) {
        std::string tags;
        for (const BalloonBurst& burst : balloonBursts()) tags += (tags.empty() ? "" : ", ") + burst.tag;
        return objectField(b.index, "tag") + ": no balloon burst named \"" + b.tag + "\" (bursts: " + tags + ")";
    }
    if (*colour != b.colour)
        return objectField(b.index, "colour") + ": \"" + b.colour + "\", but the burst \"" + b.tag + "\" is " +
               *colour;
    return std::nullopt;
}

std::optional<PieceRoom> room(const BalloonDef& d) {
    PieceRoom r = roomAround(d.position, {kBalloonRadius, kBalloonRadius});
    // Only the lower edge moves: a balloon at y 6 takes up 4.72 to 6.38.
    r.y0 -= kBalloonString;
    return r;
}

std::optional<PieceMark> mark(const BalloonDef& d) { return PieceMark{'L', d.position}; }

// Its burst: one object with a sprite.
BreakFigures breaks(const BalloonDef& d) {
    if (!balloonBurstColour(d.tag)) return {};
    return {.objects = 1, .components = 1};
}

}  // namespace

const PieceKind& balloonKind() {
    static const PieceKind kind = pieceKind<BalloonDef>({
        .type = "balloon",
        .what = "a balloon",
        .fields = {"type", "name", "tag", "position", "colour"},
        .letters = "L",
        .buildTurn = 8,
        .behaviourTurn = 2,
        .sample = R"([{"type": "balloon", "name": "bl1", "tag": "BurstBlue", "colour": "blue", "position": [2, 6]}])",
        .read = read,
        .check = none::check,
        .build = build,
        .behave = behave,
        .problem = problem,
        .room = room,
        .mark = mark,
        .breaks = breaks,
        .cycle = none::cycle,
        .tip = {"balloon", "BALLOON", "Pop every balloon with the ball: it bursts at a touch.", "level/balloon_red"},
    });
    return kind;
}

}  // namespace game
