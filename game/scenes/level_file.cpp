/*
 * Turns the JSON text of a level into a LevelDef, or refuses it with one message naming the
 * source, the place and the problem. parseLevel parses the text and hands it to readLevel, which
 * reads the top-level fields, the sling and launch settings and then the object list, where a
 * table row chosen by "type" supplies the allowed fields and the reader. Checks that compare
 * several values run last, since they need the finished LevelDef. A failed check throws a Problem,
 * so the first one found ends the reading, and parseLevel turns it into a LevelFileError. The
 * folder loader finds files by their numbered names and sends them down the same path.
 */
#include "game/scenes/level_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/art/game_art.h"
#include "game/common/content_file.h"

namespace game {
namespace {

using engine::Vec2;
using nlohmann::json;

// Thrown inside the reader, turned into "SOURCE: where: what" at the top.
struct Problem {
    std::string where;
    std::string what;
};

// Does not return, so the code after a failed check can rely on the value being good. The readers
// need no error results of their own.
[[noreturn]] void fail(std::string where, std::string what) { throw Problem{std::move(where), std::move(what)}; }

// Words the kind of a value for "expected ..., got ..." messages. Fractional numbers have their
// own wording because integer() refuses them: 2.5 and also 2.0 are stored as floats, while 2 falls
// to the default case.
std::string kindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "true/false";
        case json::value_t::string: return "text";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a number with a fraction";
        default: return "a number";
    }
}

std::string joined(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view n : names) out += (out.empty() ? "" : ", ") + std::string(n);
    return out;
}

// The views borrow from names just for the length of the call; the text handed back is a copy of
// its own.
std::string joined(const std::vector<std::string>& names) {
    std::vector<std::string_view> views(names.begin(), names.end());
    return joined(views);
}

// Stream formatting keeps messages short: 0.05 prints as "0.05", where std::to_string would give
// "0.050000".
std::string number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The fields of one JSON object, read by name. Unknown fields are refused up front, so
// a misspelt optional field is an error rather than a silently used default.
class Fields {
public:
    // Checks the kind first, because the loop over the members makes sense for an object only.
    // Once this returns, the value is an object with no field outside `known`; whether a required
    // field is present is found out when it is read. The JSON value is held by reference, so it
    // must outlive this reader.
    Fields(const json& obj, std::string where, std::string what, std::span<const std::string_view> known)
        : obj_(obj), where_(std::move(where)), what_(std::move(what)) {
        if (!obj_.is_object()) fail(where_, "expected " + what_ + " as an object {...}, got " + kindOf(obj_));
        for (const auto& [key, value] : obj_.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                fail(path(key), "unknown field of " + what_ + " (its fields: " + joined(known) + ")");
    }

    std::string path(std::string_view key) const { return memberPlace(where_, key); }
    bool has(std::string_view key) const { return obj_.contains(key); }

    // The two forms of num, like those of integer, text and point, split required from optional:
    // without a default a missing field is an error. A field written as null counts as present, so
    // it is refused as the wrong kind and does not fall back to the default.
    float num(std::string_view key) const { return asNumber(key, need(key)); }
    float num(std::string_view key, float def) const { return has(key) ? num(key) : def; }

    // Takes a number written without fraction or exponent and narrows it to int in two steps, so
    // that nothing is cut off on the way.
    int integer(std::string_view key) const {
        const json& v = need(key);
        if (!v.is_number_integer()) fail(path(key), "expected a whole number, got " + kindOf(v));
        // Values without a minus sign are stored unsigned and may exceed int64_t. This must come
        // before the signed read: 18446744073709551615 would otherwise turn into -1 and pass the
        // test below.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX))
            fail(path(key), "number out of range");
        auto i = v.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) fail(path(key), "number out of range");
        return static_cast<int>(i);
    }
    int integer(std::string_view key, int def) const { return has(key) ? integer(key) : def; }

    bool flag(std::string_view key, bool def) const {
        if (!has(key)) return def;
        const json& v = obj_.at(key);
        if (!v.is_boolean()) fail(path(key), "expected true or false, got " + kindOf(v));
        return v.get<bool>();
    }

    // An empty string is refused even where a default exists: the default stands in for an absent
    // field, not for "".
    std::string text(std::string_view key) const {
        const json& v = need(key);
        if (!v.is_string()) fail(path(key), "expected text, got " + kindOf(v));
        auto s = v.get<std::string>();
        if (s.empty()) fail(path(key), "must not be empty");
        return s;
    }
    std::string text(std::string_view key, const std::string& def) const { return has(key) ? text(key) : def; }

    Vec2 point(std::string_view key) const {
        const json& v = need(key);
        // The tests run left to right, so v[0] and v[1] are looked at only once v is known to be a
        // list of exactly two. A list of the wrong length is reported with the same words, ending
        // in "got a list".
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(path(key), "expected [x, y], two numbers, got " + kindOf(v));
        return {single(key, v[0]), single(key, v[1])};
    }
    Vec2 point(std::string_view key, Vec2 def) const { return has(key) ? point(key) : def; }

    // Checks presence only; the caller must test the kind. The reference points into the parsed
    // document and is good for as long as that lives.
    const json& raw(std::string_view key) const { return need(key); }

private:
    // The common gate of the required reads, so a missing field is worded the same way whatever
    // its kind.
    const json& need(std::string_view key) const {
        if (!has(key)) fail(path(key), "missing (" + what_ + " needs it)");
        return obj_.at(key);
    }
    float asNumber(std::string_view key, const json& v) const {
        if (!v.is_number()) fail(path(key), "expected a number, got " + kindOf(v));
        return single(key, v);
    }
    // JSON numbers are doubles; one beyond what a float holds is refused rather than
    // turned into infinity (or worse) on the way in.
    float single(std::string_view key, const json& v) const {
        // The comparison is made in double, before the cast: 1e39 is a fine double but beyond the
        // largest float, about 3.4e38. Writing it as !(<=) also refuses NaN, for which any
        // ordering comparison is false.
        const double d = v.get<double>();
        if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
            fail(path(key), "number out of range");
        return static_cast<float>(d);
    }

    const json& obj_;
    std::string where_;
    std::string what_;
};

// --- bounds ----------------------------------------------------------------------
// Every number has a range the game and Box2D handle, so a level that passes builds in
// milliseconds and plays at full speed (content/levels/README.md lists them). The shipped
// levels stay well inside: at most 10 objects, sizes 0.4 .. 11.4 m, speeds up to 86°/s.

// No shape so small that the collider drops it (Box2D welds edges under its 5 mm slop),
// none so large that it dwarfs the 17.8 m screen and Box2D's tolerances (such a shelf
// once aborted the game in Box2D's time-of-impact code).
constexpr float kMinSize = 0.05f;
constexpr float kMaxSize = 20.f;
constexpr float kMaxRadius = 3.f;
// At 0.1 m the blades are 0.012 m, still over the 5 mm slop. At kMinSize they would be 0.006 m,
// barely above it, hence a larger minimum than for other shapes.
constexpr float kMinWindmill = 0.1f;  // its blades are 12 % of it
constexpr float kMaxWindmill = 10.f;
constexpr float kMaxWindmillSpeed = 360.f;  // degrees a second
constexpr float kMaxRotation = 360.f;       // degrees either way
// Movers shuttle between starty and endy; beyond this they would leave for ever.
constexpr float kMaxMoverBound = 20.f;
// Also the upper limit for BottleTotal and the map's enemyAmount.
constexpr int kMaxObjects = 100;
// Continues add balls to lifeTotal; far below where an int would overflow.
constexpr int kMaxBalls = 99;
constexpr int kMaxSeconds = 3600;
// One object per dot.
constexpr int kMaxTrajectoryPoints = 100;
constexpr float kMaxTouchWidth = 8.f;
// The fastest launch: 1 m per physics step, so no shot tunnels through a plank.
constexpr float kMaxLaunchSpeed = 60.f;
constexpr float kMaxMagMultiplier = 100.f;
// The minimum stays above zero because the launch checks divide by the mass.
constexpr float kMinMass = 0.01f, kMaxMass = 100.f;
constexpr float kMaxGravityScale = 10.f;
constexpr float kMaxLinearDrag = 100.f;
constexpr float kMaxCameraPosition = 100.f;

// --- value checks ----------------------------------------------------------------

void atLeast(const Fields& f, std::string_view key, float v, float min, const char* why = nullptr) {
    // The test is negated so that NaN fails it too; v < min would let NaN through. `why` is added
    // straight after the number, so it has to bring its own leading space.
    if (!(v >= min)) fail(f.path(key), "is " + number(v) + ", must be at least " + number(min) + (why ? why : ""));
}

void above(const Fields& f, std::string_view key, float v, float min) {
    if (!(v > min)) fail(f.path(key), "is " + number(v) + ", must be more than " + number(min));
}

void atMost(const Fields& f, std::string_view key, float v, float max) {
    if (!(v <= max)) fail(f.path(key), "is " + number(v) + ", must be at most " + number(max));
}

// Both limits are allowed values. `why` explains the lower limit and is left out when the value is
// too high.
int wholeWithin(const Fields& f, std::string_view key, int v, int min, int max, const char* why = nullptr) {
    const std::string is = "is " + std::to_string(v) + ", must be ";
    if (v < min) fail(f.path(key), is + "at least " + std::to_string(min) + (why ? why : ""));
    if (v > max) fail(f.path(key), is + "at most " + std::to_string(max));
    return v;
}

// Single-screen levels: everything stands on the screen, between the floor and the top
// edge (a little below the floor for strips laid into it).
Vec2 placed(const Fields& f, std::string_view key) {
    // The point is read first, so a missing or malformed one is reported as such before its place
    // on the screen is judged. Only the object's position is tested, not its extent: a wide shelf
    // near the edge may reach past it.
    Vec2 p = f.point(key);
    if (std::abs(p.x) > kPlayHalfWidth)
        fail(f.path(key), "x " + number(p.x) + " is off the screen (-" + number(kPlayHalfWidth) + " .. " +
                              number(kPlayHalfWidth) + ")");
    if (p.y < kFloorY - 0.5f || p.y > kPlayTop)
        fail(f.path(key),
             "y " + number(p.y) + " is off the screen (" + number(kFloorY - 0.5f) + " .. " + number(kPlayTop) + ")");
    return p;
}

// The match is exact, upper and lower case included, and the message lists what would have been
// accepted.
void oneOf(const Fields& f, std::string_view key, const std::string& v, const std::vector<std::string>& allowed) {
    if (std::find(allowed.begin(), allowed.end(), v) == allowed.end())
        fail(f.path(key), "\"" + v + "\" is not one of " + joined(allowed));
}

// Checked reads: the number given, or the default when the field is absent, in range.
float numAbove(const Fields& f, std::string_view key, float def, float min, float max) {
    // The default passes through the same limits as a given value, so a default outside them would
    // refuse levels that leave the field out. The lower limit itself is refused here, unlike in
    // numWithin.
    const float v = f.num(key, def);
    above(f, key, v, min);
    atMost(f, key, v, max);
    return v;
}

// Takes a value already read, which lets callers use it for required fields as well: they pass
// f.num(key) without a default.
float within(const Fields& f, std::string_view key, float v, float min, float max) {
    atLeast(f, key, v, min);
    atMost(f, key, v, max);
    return v;
}

float numWithin(const Fields& f, std::string_view key, float def, float min, float max) {
    return within(f, key, f.num(key, def), min, max);
}

float rotation(const Fields& f, float def) { return numWithin(f, "rotation", def, -kMaxRotation, kMaxRotation); }

Vec2 sizeWithin(const Fields& f, std::string_view key, Vec2 def) {
    // Width and height are judged together, so the message shows both even when one alone is out
    // of range. The default is tested too.
    Vec2 s = f.point(key, def);
    if (!(s.x >= kMinSize && s.y >= kMinSize && s.x <= kMaxSize && s.y <= kMaxSize))
        fail(f.path(key), "[" + number(s.x) + ", " + number(s.y) + "]: width and height must both be " +
                              number(kMinSize) + " .. " + number(kMaxSize));
    return s;
}

// --- objects ---------------------------------------------------------------------

using Reader = void (*)(const Fields&, int, LevelDef&);

// An object numbered by its place in the list, standing at its "position".
template <class Def>
Def placedObject(const Fields& f, int i) {
    // Fields not set here keep the defaults of Def, which the readers then pass as the fallback
    // for optional fields. The index is kept because later checks name the object as objects[i].
    Def d;
    d.index = i;
    d.position = placed(f, "position");
    return d;
}

// One row per object type. `fields` serves both to refuse unknown names and to list the valid ones
// in that message.
struct ObjectType {
    std::string_view type;
    std::string_view what;  // for messages: "a bottle"
    std::vector<std::string_view> fields;
    Reader read;
};

void readBottle(const Fields& f, int i, LevelDef& level) {
    BottleDef d;
    d.index = i;
    d.name = f.text("name");
    // The tag's default is the one in BottleDef, and it is tested against the two allowed tags
    // like a written one.
    d.tag = f.text("tag", d.tag);
    oneOf(f, "tag", d.tag, {"Bottle", "NBottle"});
    d.position = placed(f, "position");
    d.rotation = rotation(f, d.rotation);
    // Named after a painted bottle (B1 .. B6), a bottle looks like it unless told otherwise.
    const auto& painted = bottleNames();
    // Decides whether the look may be left out. A bottle named "B1" without a look gets look "B1";
    // one named "Tall" without a look is refused, and with look "B3" it keeps its name and is
    // painted as B3.
    const bool namedAfterLook = std::find(painted.begin(), painted.end(), d.name) != painted.end();
    if (!f.has("look") && !namedAfterLook)
        fail(f.path("look"), "missing (\"" + d.name + "\" is not one of the painted bottles " + joined(painted) +
                                 ", so the bottle needs a look)");
    d.look = f.text("look", d.name);
    // Matters for a look written in the file; one taken over from the name is already known to be
    // painted.
    oneOf(f, "look", d.look, painted);
    level.bottles.push_back(d);
}

void readShelf(const Fields& f, int i, LevelDef& level) {
    auto d = placedObject<ShelfDef>(f, i);
    d.width = numWithin(f, "width", d.width, kMinSize, kMaxSize);
    d.rotation = rotation(f, d.rotation);
    d.BB = f.flag("BB", d.BB);
    level.shelves.push_back(d);
}

void readBreaker(const Fields& f, int i, LevelDef& level) {
    auto d = placedObject<BreakerDef>(f, i);
    d.width = numWithin(f, "width", d.width, kMinSize, kMaxSize);
    level.breakers.push_back(d);
}

void readStone(const Fields& f, int i, LevelDef& level) {
    auto d = placedObject<StoneDef>(f, i);
    d.size = sizeWithin(f, "size", d.size);
    d.rotation = rotation(f, d.rotation);
    level.stones.push_back(d);
}

void readRollingStone(const Fields& f, int i, LevelDef& level) {
    auto d = placedObject<RollingStoneDef>(f, i);
    d.radius = numWithin(f, "radius", d.radius, kMinSize, kMaxRadius);
    level.rollingStones.push_back(d);
}

void readBalloon(const Fields& f, int i, LevelDef& level) {
    BalloonDef d;
    d.index = i;
    d.name = f.text("name");
    // Required and free text, unlike a bottle's tag, which is optional and limited to two values.
    d.tag = f.text("tag");
    d.position = placed(f, "position");
    d.colour = f.text("colour", d.colour);
    oneOf(f, "colour", d.colour, balloonColours());
    level.balloons.push_back(d);
}

void readHole(const Fields& f, int i, LevelDef& level) {
    HoleDef d;
    d.index = i;
    d.name = f.text("name");
    d.position = placed(f, "position");
    // Only stored here. The exit may be a hole further down the list, so checkObjects looks it up
    // once the whole list has been read.
    d.exit = f.text("exit");
    d.isleft = f.flag("isleft", false);
    d.isright = f.flag("isright", false);
    d.isDown = f.flag("isDown", false);
    d.isup = f.flag("isup", false);
    level.holes.push_back(d);
}

void readWindmill(const Fields& f, int i, LevelDef& level) {
    auto d = placedObject<WindmillDef>(f, i);
    d.size = numWithin(f, "size", d.size, kMinWindmill, kMaxWindmill);
    // The sign is allowed, so a speed can be anything from -360 to 360 degrees a second, and 0
    // passes.
    d.speed = numWithin(f, "speed", d.speed, -kMaxWindmillSpeed, kMaxWindmillSpeed);
    d.DirectRight = f.flag("DirectRight", d.DirectRight);
    level.windmills.push_back(d);
}

void readMover(const Fields& f, int i, LevelDef& level) {
    auto d = placedObject<MoverDef>(f, i);
    d.size = sizeWithin(f, "size", d.size);
    // Both ends are required and may come in either order. They are positions on the axis the
    // mover travels: y normally, x when ishorizontal is set, whatever the names say. They are held
    // to the mover limit rather than to the screen, so the path may run past the edge.
    d.starty = within(f, "starty", f.num("starty"), -kMaxMoverBound, kMaxMoverBound);
    d.endy = within(f, "endy", f.num("endy"), -kMaxMoverBound, kMaxMoverBound);
    d.ishorizontal = f.flag("ishorizontal", false);
    d.zpos = f.flag("zpos", false);
    level.movers.push_back(d);
}

void readEnemy(const Fields& f, int i, LevelDef& level) {
    auto d = placedObject<EnemyDef>(f, i);
    d.rotation = rotation(f, d.rotation);
    level.enemies.push_back(d);
}

void readTnt(const Fields& f, int i, LevelDef& level) {
    level.tnts.push_back(placedObject<TntDef>(f, i));
}

void readMap(const Fields& f, int i, LevelDef& level) {
    // The map is a single optional value, not a list, so a second one would overwrite the first
    // unnoticed. The index stored with the first lets the message point at it.
    if (level.map) fail(f.path("type"), "a second \"map\"; a level has at most one (objects[" +
                                            std::to_string(level.map->index) + "] is the first)");
    MapDef d;
    d.index = i;
    d.maxPositionOfCamera =
        numWithin(f, "maxPositionOfCamera", d.maxPositionOfCamera, -kMaxCameraPosition, kMaxCameraPosition);
    d.enemyAmount = wholeWithin(f, "enemyAmount", f.integer("enemyAmount", d.enemyAmount), 0, kMaxObjects);
    level.map = d;
}

// Built on first use and kept for the rest of the run. A new type needs a row here and a reader.
// The field list must hold each name the reader asks for, and "type" as well, because Fields
// refuses an unlisted name before the reader starts.
const std::vector<ObjectType>& objectTable() {
    static const std::vector<ObjectType> table = {
        {"bottle", "a bottle", {"type", "name", "tag", "position", "rotation", "look"}, readBottle},
        {"shelf", "a shelf", {"type", "position", "width", "rotation", "BB"}, readShelf},
        {"breaker", "a bottle breaker", {"type", "position", "width"}, readBreaker},
        {"stone", "a stone", {"type", "position", "size", "rotation"}, readStone},
        {"rollingStone", "a rolling stone", {"type", "position", "radius"}, readRollingStone},
        {"balloon", "a balloon", {"type", "name", "tag", "position", "colour"}, readBalloon},
        {"hole",
         "a hole",
         {"type", "name", "position", "exit", "isleft", "isright", "isDown", "isup"},
         readHole},
        {"windmill", "a windmill", {"type", "position", "size", "speed", "DirectRight"}, readWindmill},
        {"mover",
         "a mover",
         {"type", "position", "size", "starty", "endy", "ishorizontal", "zpos"},
         readMover},
        {"enemy", "an enemy", {"type", "position", "rotation"}, readEnemy},
        {"tnt", "a TNT crate", {"type", "position"}, readTnt},
        {"map", "the kit's level settings", {"type", "maxPositionOfCamera", "enemyAmount"}, readMap},
    };
    return table;
}

// The views refer to the string literals of the table, so they stay good after this vector is
// gone. The order is that of the table.
std::vector<std::string_view> typeNames() {
    std::vector<std::string_view> out;
    for (const ObjectType& t : objectTable()) out.push_back(t.type);
    return out;
}

// "type" is read by hand, ahead of Fields, because the list of known fields depends on it.
void readObject(const json& obj, int i, LevelDef& level) {
    const std::string where = "objects[" + std::to_string(i) + "]";
    if (!obj.is_object()) fail(where, "expected an object {\"type\": ...}, got " + kindOf(obj));
    if (!obj.contains("type")) fail(where + ".type", "missing (every object says what it is)");
    const json& type = obj.at("type");
    if (!type.is_string()) fail(where + ".type", "expected text, got " + kindOf(type));
    const auto name = type.get<std::string>();
    for (const ObjectType& t : objectTable())
        if (t.type == name) {
            // Unknown fields are refused here, before the reader looks at any value. With a
            // misspelt field and a bad position in one object, the misspelling is the one
            // reported.
            Fields f(obj, where, std::string(t.what), t.fields);
            t.read(f, i, level);
            return;
        }
    fail(where + ".type", "unknown object type \"" + name + "\" (types: " + joined(typeNames()) + ")");
}

// --- the level as a whole --------------------------------------------------------

constexpr std::array<std::string_view, 9> kLevelFields = {"lifeTotal",  "BottleTotal", "istimerlevel",
                                                          "seconds",    "numOfTrajectoryPoints",
                                                          "sling",      "launch",      "objects",
                                                          "note"};
// The array size must equal the number of names, here and in the lists beside it. A larger size
// would leave empty names at the end, and a field called "" would then be accepted.
constexpr std::array<std::string_view, 3> kSlingFields = {"position", "touchWidth", "cpoint"};
constexpr std::array<std::string_view, 4> kLaunchFields = {"magMultiplier", "mass", "gravityScale",
                                                           "linearDrag"};

void readSling(const Fields& top, LevelDef& level) {
    // Without "sling" the LevelDef defaults stand, and so do those of single fields left out of
    // it. The rest height is checked later in either case.
    if (!top.has("sling")) return;
    Fields f(top.raw("sling"), "sling", "the slingshot", kSlingFields);
    level.sling.position = f.has("position") ? placed(f, "position") : level.sling.position;
    level.sling.touchWidth = numAbove(f, "touchWidth", level.sling.touchWidth, 0.6f, kMaxTouchWidth);
    // Assigned only when given, within the same heights that placed() allows for a position.
    if (f.has("cpoint")) level.sling.cpoint = within(f, "cpoint", f.num("cpoint"), kFloorY - 0.5f, kPlayTop);
}

void readLaunch(const Fields& top, LevelDef& level) {
    if (!top.has("launch")) return;
    Fields f(top.raw("launch"), "launch", "the launch settings", kLaunchFields);
    LaunchDef& l = level.launch;
    // Zero itself is refused, because checkRestHeight divides by the square of magMultiplier /
    // mass. gravityScale and linearDrag may be 0.
    l.magMultiplier = numAbove(f, "magMultiplier", l.magMultiplier, 0, kMaxMagMultiplier);
    l.mass = numWithin(f, "mass", l.mass, kMinMass, kMaxMass);
    l.gravityScale = numWithin(f, "gravityScale", l.gravityScale, 0, kMaxGravityScale);
    l.linearDrag = numWithin(f, "linearDrag", l.linearDrag, 0, kMaxLinearDrag);
}

// The longest pull launches at radiusPull · magMultiplier / mass.
void checkLaunchSpeed(const LevelDef& level) {
    // Needs sling and launch already read. With a pull radius of 2 m, magMultiplier 30 and mass 1,
    // the speed is 2 · 30 / 1 = 60 m/s, which just passes; mass 0.5 would double it to 120 and be
    // refused.
    const float fastest = level.radiusPull() * level.launch.magMultiplier / level.launch.mass;
    if (!(fastest <= kMaxLaunchSpeed))
        fail("launch", "the longest pull launches the ball at " + number(fastest) + " m/s, must be at most " +
                           number(kMaxLaunchSpeed) + " (pull radius " + number(level.radiusPull()) +
                           " m × magMultiplier / mass)");
}

// A launched ball passes through everything until it rises to y >= 0. Pulled d metres
// below its rest height c it leaves upwards at k·d (k = magMultiplier / mass) and climbs
// k²d²/2g, so it gets above 0 from every pull only when c >= g / 2k² (drag ignored).
// Lower, some shots would fall through the floor for ever.
void checkRestHeight(const LevelDef& level) {
    const float k = level.launch.magMultiplier / level.launch.mass;
    const float g = 9.81f * level.launch.gravityScale;
    // With k = 5 and gravityScale 1 this is 9.81 / 50, about 0.2, so the ball must rest at y = 0.2
    // or higher. Without gravity it is 0: the ball need not climb, but may not rest below the
    // floor line.
    const float lowest = std::max(0.f, g / (2 * k * k));
    if (level.sling.position.y < lowest)
        fail("sling.position", "the ball rests at y = " + number(level.sling.position.y) +
                                   ", must rest at or above y = " + number(lowest) +
                                   ": a launched ball passes through everything until it rises above y = 0");
}

void checkObjects(const LevelDef& level) {
    // Fewer than the level holds is fine, so a level can be cleared with bottles to spare.
    if (level.BottleTotal > static_cast<int>(level.bottles.size()))
        fail("BottleTotal", "is " + std::to_string(level.BottleTotal) + " but the level has " +
                                std::to_string(level.bottles.size()) + " bottles, so it could never be cleared");
    // A bottle's name picks its cracked bottle, which is painted in the bottle's look.
    std::map<std::string, const BottleDef*> byName;
    for (const BottleDef& b : level.bottles) {
        // emplace keeps the first bottle of a name, and later ones are compared with that one. Two
        // bottles "A" both looking like B2 pass; a third "A" looking like B4 is refused. The
        // stored pointers hold because level.bottles does not change here.
        auto [it, fresh] = byName.emplace(b.name, &b);
        if (!fresh && it->second->look != b.look)
            fail("objects[" + std::to_string(b.index) + "].look",
                 "\"" + b.look + "\", but objects[" + std::to_string(it->second->index) + "] named \"" + b.name +
                     "\" is \"" + it->second->look + "\"; bottles of one name share their cracked bottle");
    }
    // First collects the names, then checks the exits, so a hole may lead to one listed after it.
    // Names must be unique, since an exit is found by name alone. Exits need not be mutual: A may
    // lead to B while B leads to C.
    std::map<std::string, int> holes;
    for (const HoleDef& h : level.holes)
        if (auto [it, fresh] = holes.emplace(h.name, h.index); !fresh)
            fail("objects[" + std::to_string(h.index) + "].name",
                 "\"" + h.name + "\" is already the name of objects[" + std::to_string(it->second) + "]");
    for (const HoleDef& h : level.holes) {
        const std::string where = "objects[" + std::to_string(h.index) + "].exit";
        if (h.exit == h.name) fail(where, "a hole cannot be its own exit");
        if (!holes.count(h.exit)) fail(where, "no hole named \"" + h.exit + "\" in this level");
    }
}

LevelDef readLevel(const json& doc, const std::string& source, int number) {
    Fields top(doc, "", "a level", kLevelFields);
    LevelDef level;
    level.source = source;
    level.number = number;
    level.lifeTotal = wholeWithin(top, "lifeTotal", top.integer("lifeTotal"), 1, kMaxBalls);
    level.BottleTotal = wholeWithin(top, "BottleTotal", top.integer("BottleTotal"), 0, kMaxObjects);
    level.istimerlevel = top.flag("istimerlevel", false);
    // A timed level must give at least 1 second. An untimed one may leave "seconds" out and gets
    // 0, but a value written there is still checked.
    if (level.istimerlevel) {
        if (!top.has("seconds")) fail("seconds", "missing (a timed level needs its countdown)");
        level.seconds = wholeWithin(top, "seconds", top.integer("seconds"), 1, kMaxSeconds);
    } else {
        level.seconds = wholeWithin(top, "seconds", top.integer("seconds", 0), 0, kMaxSeconds);
    }
    level.numOfTrajectoryPoints =
        wholeWithin(top, "numOfTrajectoryPoints", top.integer("numOfTrajectoryPoints", level.numOfTrajectoryPoints), 6,
                    kMaxTrajectoryPoints, " (the dots 2 to 5 are drawn smaller)");
    // The note is checked for its kind and then dropped. It does not go through text(), so an
    // empty note is accepted.
    if (top.has("note") && !top.raw("note").is_string()) fail("note", "expected text");
    readSling(top, level);
    readLaunch(top, level);

    const json& objects = top.raw("objects");
    if (!objects.is_array()) fail("objects", "expected a list [...], got " + kindOf(objects));
    // Tested before any object is read, so an overlong list is refused at once, and the index
    // below fits an int.
    if (objects.size() > static_cast<size_t>(kMaxObjects))
        fail("objects", std::to_string(objects.size()) + " objects, a level holds at most " +
                            std::to_string(kMaxObjects));
    for (size_t i = 0; i < objects.size(); ++i) readObject(objects[i], static_cast<int>(i), level);

    // These come after the readers because they compare values from different parts of the level.
    // They also cover defaults, so a level without "sling" or "launch" must pass them too.
    checkRestHeight(level);
    checkLaunchSpeed(level);
    checkObjects(level);
    return level;
}


}  // namespace

LevelDef parseLevel(std::string_view text, const std::string& source, int number) {
    // The document has to stay alive through readLevel, whose Fields refer into it.
    const json doc = parseContentJson<LevelFileError>(text, source);
    try {
        return readLevel(doc, source, number);
    } catch (const Problem& p) {
        // Problem is not a std::exception, so it has to be converted here; a caller catching
        // standard exceptions would miss it.
        throw LevelFileError(contentProblem(source, p.where, p.what));
    } catch (const json::exception& e) {
        // The checks above ask before they read; this is the net under a missed one.
        throw LevelFileError(contentProblem(source, "", engine::jsonErrorDetail(e.what())));
    }
}

// A file with any other name, such as "draft.json", still loads and gets level number 0.
LevelDef loadLevelFile(const std::filesystem::path& file) {
    return parseLevel(readContentFile<LevelFileError>(file), file.string(),
                      levelNumberFromFileName(file.filename().string()).value_or(0));
}

std::optional<int> levelNumberFromFileName(const std::string& fileName) {
    // "level" + the number, zeros in front allowed, + ".json"; numbers 1 to 9999.
    constexpr std::string_view kStart = "level", kEnd = ".json";
    const std::string_view name = fileName;
    // "level.json" is exactly as long as start and end together and is turned away here, so at
    // least one character is left between them. Upper and lower case matter.
    if (name.size() <= kStart.size() + kEnd.size() || !name.starts_with(kStart) || !name.ends_with(kEnd))
        return std::nullopt;
    std::string_view digits = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    // Drops the leading zeros: "007" becomes "7". For "000" the search finds nothing and returns
    // npos, which min() cuts to the length, leaving an empty string that is refused next. So there
    // is no level 0.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // Counted after the zeros are gone, so "level00012.json" is 12. Four digits at most also keep
    // the sum below from overflowing an int.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    int number = 0;
    for (char c : digits) number = number * 10 + (c - '0');
    return number;
}

std::vector<LevelDef> loadLevelFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // With an error code, a path that cannot be examined gives false instead of a filesystem
    // exception, and ends in the same LevelFileError.
    if (!std::filesystem::is_directory(folder, ec)) throw LevelFileError(folder.string() + ": no such folder");
    // The directory is listed in no particular order; the map sorts by number, so level 10 follows
    // level 9. Collecting the names first also means that two files for one number are found
    // before any file is read.
    std::map<int, std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        auto n = levelNumberFromFileName(entry.path().filename().string());
        if (!n) continue;
        if (auto [it, fresh] = files.emplace(*n, entry.path()); !fresh)
            throw LevelFileError(entry.path().string() + ": level " + std::to_string(*n) + " is also " +
                                 it->second.filename().string());
    }
    std::vector<LevelDef> levels;
    // The first file that fails throws out of the loop, so the caller gets the whole set or
    // nothing. A folder without level files gives an empty list.
    for (const auto& [n, path] : files) levels.push_back(loadLevelFile(path));
    return levels;
}

std::span<const std::string_view> levelObjectTypes() {
    // Static because the span does not own the names: it must point at a vector that outlives the
    // call.
    static const std::vector<std::string_view> names = typeNames();
    return names;
}

}  // namespace game
