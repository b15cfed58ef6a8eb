/*
 * Gives the shapes of a built level their behaviour, and separately checks the level data those
 * behaviours depend on. addObjectBehaviours runs as a builder stage: it fetches the pieces of one
 * kind at a time, adds the component and copies the settings from the level definition. Where
 * settings are needed, the k-th piece is matched with the k-th definition, so both lists must keep
 * the same order. objectDataProblem touches no scene; it compares names, looks, colours and
 * positions with the resource tables and returns a message for the first mismatch.
 */
#include "game/scenes/object_stages.h"

#include <sstream>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/objects/balloon_hit.h"
#include "game/objects/bb.h"
#include "game/objects/bottle.h"
#include "game/objects/cracked_bottles.h"
#include "game/objects/in_hole.h"
#include "game/objects/objrct_move.h"
#include "game/objects/wind_mill.h"
#include "game/sling/enemy.h"
#include "game/sling/tnt.h"

namespace game {
namespace {

using engine::GameObject;

// Gives the place a message refers to: at(3, "name") is "objects[3].name".
std::string at(int index, const char* field) { return "objects[" + std::to_string(index) + "]." + field; }

// Stream output drops the trailing zeros that std::to_string would print: 2.5 comes out as "2.5",
// not "2.500000".
std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::string names(const std::vector<CrackedBottleName>& table) {
    std::string out;
    for (const CrackedBottleName& n : table) out += (out.empty() ? "" : ", ") + n.name;
    return out;
}

// The name is checked first because the expected look comes from it; only a name that resolves can
// be compared with the look in the file.
std::optional<std::string> bottleProblem(const BottleDef& b) {
    std::optional<std::string> look = crackedBottleLook(b.name);
    if (!look)
        return at(b.index, "name") + ": no cracked bottle \"" + crackedBottleResource(b.name) + "\" for \"" + b.name +
               "\" (bottle names: " + names(crackedBottleNames()) + "; a new one is a line in cracked_bottles.cpp)";
    if (*look != b.look)
        return at(b.index, "look") + ": \"" + b.look + "\", but a bottle named \"" + b.name + "\" breaks into " +
               *look + " pieces; give it \"look\": \"" + *look + "\"";
    return std::nullopt;
}

// The tag decides the colour, so an unknown tag is reported with the list of valid ones before any
// colour is compared.
std::optional<std::string> balloonProblem(const BalloonDef& b) {
    std::optional<std::string> colour = balloonBurstColour(b.tag);
    if (!colour) {
        std::string tags;
        for (const BalloonBurst& burst : balloonBursts()) tags += (tags.empty() ? "" : ", ") + burst.tag;
        return at(b.index, "tag") + ": no balloon burst named \"" + b.tag + "\" (bursts: " + tags + ")";
    }
    if (*colour != b.colour)
        return at(b.index, "colour") + ": \"" + b.colour + "\", but the burst \"" + b.tag + "\" is " + *colour;
    return std::nullopt;
}

// A mover strictly between its bounds never sets off.
std::optional<std::string> moverProblem(const MoverDef& m) {
    // zpos overrides ishorizontal: a mover with zpos set is checked on y even when it is also
    // marked horizontal.
    const bool alongX = !m.zpos && m.ishorizontal;
    const float c = alongX ? m.position.x : m.position.y;
    // Both comparisons are strict, so standing on a bound or outside the range passes. With starty
    // -2 and endy 2, positions -2 and 3 are accepted and 0 is refused.
    if (c > m.starty && c < m.endy)
        return at(m.index, "position") + ": " + (alongX ? "x " : "y ") + number(c) + " lies between starty " +
               number(m.starty) + " and endy " + number(m.endy) +
               ", where a mover never sets off; start it on one of them";
    return std::nullopt;
}

void addBreakers(engine::Scene& s) {
    for (GameObject* o : levelPieces(s, "breaker")) o->addComponent<Bottle>();
}

void addShelfSounds(engine::Scene& s, const LevelDef& level) {
    std::vector<GameObject*> shelves = levelPieces(s, "shelf");
    // Pairing is by position in the two lists, and the loop stops at the shorter one. A shelf
    // without BB gets no component.
    for (size_t k = 0; k < shelves.size() && k < level.shelves.size(); ++k)
        if (level.shelves[k].BB) shelves[k]->addComponent<BB>();
}

void addBalloons(engine::Scene& s) {
    for (GameObject* o : levelPieces(s, "balloon")) o->addComponent<BalloonHit>();
}

void addHoles(engine::Scene& s, const LevelDef& level) {
    std::vector<GameObject*> holes = levelPieces(s, "hole");
    for (size_t k = 0; k < holes.size() && k < level.holes.size(); ++k) {
        const HoleDef& d = level.holes[k];
        auto* hole = holes[k]->addComponent<InHole>();
        hole->isDown = d.isDown;
        hole->isup = d.isup;
        hole->isleft = d.isleft;
        hole->isright = d.isright;
        // All the hole objects exist by now, so an exit may name a hole further down the list: if
        // hole 0 has exit "b" and hole 1 is named "b", hole 0 gets holes[1]. If a name occurs
        // twice the last match stays, and without a match outHole keeps its initial value.
        for (size_t j = 0; j < holes.size() && j < level.holes.size(); ++j)
            if (level.holes[j].name == d.exit) hole->outHole = holes[j];
    }
}

void addWindmills(engine::Scene& s, const LevelDef& level) {
    std::vector<GameObject*> mills = levelPieces(s, "windmill");
    for (size_t k = 0; k < mills.size() && k < level.windmills.size(); ++k) {
        auto* mill = mills[k]->addComponent<WindMill>();
        mill->DirectRight = level.windmills[k].DirectRight;
        mill->speed = level.windmills[k].speed;
    }
}

void addMovers(engine::Scene& s, const LevelDef& level) {
    std::vector<GameObject*> movers = levelPieces(s, "mover");
    for (size_t k = 0; k < movers.size() && k < level.movers.size(); ++k) {
        const MoverDef& d = level.movers[k];
        auto* mover = movers[k]->addComponent<objrct_move>();
        mover->starty = d.starty;
        mover->endy = d.endy;
        mover->ishorizontal = d.ishorizontal;
        mover->zpos = d.zpos;
    }
}

void addKitPieces(engine::Scene& s) {
    // The Rigidbody2D must already be on the piece, since nothing here adds one; Enemy gets a
    // pointer to the body on its own object.
    for (GameObject* o : levelPieces(s, "enemy"))
        o->addComponent<Enemy>()->rigid2D = o->getComponent<engine::Rigidbody2D>();
    for (GameObject* o : levelPieces(s, "tnt")) o->addComponent<TNT>();
}

}  // namespace

void addObjectBehaviours(engine::Scene& scene, const LevelDef& level) {
    addBreakers(scene);
    addShelfSounds(scene, level);
    addBalloons(scene);
    addHoles(scene, level);
    addWindmills(scene, level);
    addMovers(scene, level);
    addKitPieces(scene);
}

// Only registers the stage. No component is added until the builder runs it with a scene and a
// level.
void addObjectStages(LevelBuilder& builder) { builder.addStage(addObjectBehaviours); }

// Stops at the first problem, looking at bottles, then balloons, then movers, so correcting one
// entry can bring up a message about the next.
std::optional<std::string> objectDataProblem(const LevelDef& level) {
    for (const BottleDef& b : level.bottles)
        if (auto p = bottleProblem(b)) return p;
    for (const BalloonDef& b : level.balloons)
        if (auto p = balloonProblem(b)) return p;
    for (const MoverDef& m : level.movers)
        if (auto p = moverProblem(m)) return p;
    return std::nullopt;
}

}  // namespace game
