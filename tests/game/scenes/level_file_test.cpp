/*
 * Exercises the level reader from two sides: parseLevel on JSON text held in memory, and
 * loadLevelFolder on real files in a temporary folder. Most tests start from goodLevel(), change
 * one thing in their own copy, and send the dumped text through errorOf(), which turns the outcome
 * into a string to compare. Refusals are matched by their full text in nearly all cases, so
 * rewording a message in the reader means changing the tables here too. The folder tests share a
 * fixture that gives each test an empty directory and removes it afterwards.
 */
#include "game/scenes/level_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/common/content_file.h"
#include "game/scenes/pieces/balloon.h"
#include "game/scenes/pieces/bottle.h"
#include "game/scenes/pieces/breaker.h"
#include "game/scenes/pieces/enemy.h"
#include "game/scenes/pieces/hole.h"
#include "game/scenes/pieces/map.h"
#include "game/scenes/pieces/mover.h"
#include "game/scenes/pieces/rolling_stone.h"
#include "game/scenes/pieces/shelf.h"
#include "game/scenes/pieces/stone.h"
#include "game/scenes/pieces/tnt.h"
#include "game/scenes/pieces/windmill.h"

namespace game {
namespace {

using nlohmann::json;

// A small level that passes, with one object of every type.
json goodLevel() {
    // The order of the objects matters to the tests below, which address them by position:
    // objects[2] is the shelf, objects[7] and objects[8] are the linked holes, objects[13] is the
    // map. Inserting one in the middle shifts those places, and even appending one changes the
    // expected counts, since the limit cases add to exactly 14 objects. The names "B2" and "b2"
    // have different looks and still pass, so names are compared with case.
    return json::parse(R"({
        "lifeTotal": 3,
        "BottleTotal": 2,
        "sling": {"position": [-6, 1], "touchWidth": 3.6},
        "launch": {"magMultiplier": 9, "mass": 1},
        "objects": [
            {"type": "bottle", "name": "B2", "position": [4, 2.6]},
            {"type": "bottle", "name": "b2", "tag": "NBottle", "position": [5, 2.6], "look": "B3", "rotation": 5},
            {"type": "shelf", "position": [4.5, 2.5], "width": 3, "BB": true},
            {"type": "breaker", "position": [4.5, -0.8], "width": 5},
            {"type": "stone", "position": [0, 0], "size": [1, 2], "rotation": 10},
            {"type": "rollingStone", "position": [1, 3], "radius": 0.5},
            {"type": "balloon", "name": "bl1", "tag": "BurstRed", "position": [2, 5], "colour": "blue"},
            {"type": "hole", "name": "h1", "position": [-2, 4], "exit": "h2", "isright": true},
            {"type": "hole", "name": "h2", "position": [2, 7], "exit": "h1"},
            {"type": "windmill", "position": [0, 6], "size": 2.5, "speed": 30, "DirectRight": false},
            {"type": "mover", "position": [3, 1], "starty": 1, "endy": 4, "zpos": true},
            {"type": "enemy", "position": [6, 0]},
            {"type": "tnt", "position": [7, 0]},
            {"type": "map", "maxPositionOfCamera": 2, "enemyAmount": 3}
        ]
    })");
}

// The types of the table, as the refusal lists them (the kinds' own test holds their order).
std::string allTypes() {
    std::string out;
    // The separator goes in front of each type but the first, giving "a, b, c" with no trailing
    // comma. Reading the list from levelObjectTypes() means a newly added type does not break the
    // expected text of the unknown type case.
    for (std::string_view t : levelObjectTypes()) out += (out.empty() ? "" : ", ") + std::string(t);
    return out;
}

// Returns the refusal text, or "(accepted)" when parsing succeeds, so one string comparison covers
// both outcomes. Only LevelFileError is caught: an exception of another type leaves this function
// and fails the calling test, which is how an unconverted library error would show up.
std::string errorOf(const json& level) {
    try {
        parseLevel(level.dump(), "levelX.json");
    } catch (const LevelFileError& e) {
        return e.what();
    }
    // The tables of cases compare with this exact text, and `ok` in the bounds test repeats it;
    // change both together.
    return "(accepted)";
}

// Checks both kinds of value: those written in goodLevel(), and the defaults for fields it leaves
// out, such as numOfTrajectoryPoints, istimerlevel and the size of the mover.
TEST(LevelFile, ReadsEveryObjectTypeWithItsValuesAndDefaults) {
    LevelDef l = parseLevel(goodLevel().dump(), "level05.json", 5);
    EXPECT_EQ(l.source, "level05.json");
    EXPECT_EQ(l.number, 5);
    EXPECT_EQ(l.lifeTotal, 3);
    EXPECT_EQ(l.BottleTotal, 2);
    EXPECT_FALSE(l.istimerlevel);
    EXPECT_EQ(l.numOfTrajectoryPoints, 30);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(l.sling.position, (engine::Vec2{-6, 1}));
    EXPECT_FLOAT_EQ(l.cpoint(), 1.85f);  // when not given, not the rest height
    // Follows from the touch width of 3.6 less 0.6, halved: (3.6 - 0.6) / 2 = 1.5. The same rule
    // makes a touch width of 0.6 leave no pull at all, which is why the refusal cases reject that
    // value.
    EXPECT_FLOAT_EQ(l.radiusPull(), 1.5f);

    // Sizes are checked with ASSERT wherever elements are read afterwards, because a shorter list
    // would make the following subscripts run past its end; EXPECT would carry on into them.
    ASSERT_EQ(l.of<BottleDef>().size(), 2u);
    EXPECT_EQ(l.of<BottleDef>()[0].tag, "Bottle");
    EXPECT_EQ(l.of<BottleDef>()[0].look, "B2") << "named after a painted bottle";
    EXPECT_EQ(l.of<BottleDef>()[1].tag, "NBottle");
    EXPECT_EQ(l.of<BottleDef>()[1].look, "B3");
    // The index is the place in the whole "objects" list, not among objects of the same type. The
    // second bottle has 1, the first and only shelf has 2, and the map has 13. Refusals print the
    // same number as objects[N].
    EXPECT_EQ(l.of<BottleDef>()[1].index, 1);
    EXPECT_FLOAT_EQ(l.of<BottleDef>()[1].rotation, 5);
    ASSERT_EQ(l.of<ShelfDef>().size(), 1u);
    EXPECT_TRUE(l.of<ShelfDef>()[0].BB);
    EXPECT_EQ(l.of<ShelfDef>()[0].index, 2);
    ASSERT_EQ(l.of<BreakerDef>().size(), 1u);
    EXPECT_FLOAT_EQ(l.of<BreakerDef>()[0].width, 5);
    ASSERT_EQ(l.of<StoneDef>().size(), 1u);
    EXPECT_EQ(l.of<StoneDef>()[0].size, (engine::Vec2{1, 2}));
    ASSERT_EQ(l.of<RollingStoneDef>().size(), 1u);
    EXPECT_FLOAT_EQ(l.of<RollingStoneDef>()[0].radius, 0.5f);
    ASSERT_EQ(l.of<BalloonDef>().size(), 1u);
    EXPECT_EQ(l.of<BalloonDef>()[0].tag, "BurstRed");
    EXPECT_EQ(l.of<BalloonDef>()[0].colour, "blue");
    ASSERT_EQ(l.of<HoleDef>().size(), 2u);
    EXPECT_TRUE(l.of<HoleDef>()[0].isright);
    // The level sets only "isright" on this hole, so this pins the default of the other flag to
    // false.
    EXPECT_FALSE(l.of<HoleDef>()[0].isleft);
    // The exit is kept as the name of the other hole; h1 and h2 point at each other, so the reader
    // has to accept a reference to a hole that comes later in the list.
    EXPECT_EQ(l.of<HoleDef>()[1].exit, "h1");
    ASSERT_EQ(l.of<WindmillDef>().size(), 1u);
    EXPECT_FALSE(l.of<WindmillDef>()[0].DirectRight);
    EXPECT_FLOAT_EQ(l.of<WindmillDef>()[0].speed, 30);
    ASSERT_EQ(l.of<MoverDef>().size(), 1u);
    EXPECT_TRUE(l.of<MoverDef>()[0].zpos);
    EXPECT_FLOAT_EQ(l.of<MoverDef>()[0].endy, 4);
    // The level gives the mover no size, so this is the default of 2 by 0.3.
    EXPECT_EQ(l.of<MoverDef>()[0].size, (engine::Vec2{2, 0.3f}));
    EXPECT_EQ(l.of<EnemyDef>().size(), 1u);
    EXPECT_EQ(l.of<TntDef>().size(), 1u);
    ASSERT_TRUE(l.of<MapDef>().size() == 1);
    EXPECT_EQ(l.of<MapDef>()[0].enemyAmount, 3);
    EXPECT_EQ(l.of<MapDef>()[0].index, 13);
}

// Both fields are set because a timed level without "seconds" is refused; the refusal table covers
// that half.
TEST(LevelFile, TimedLevelReadsItsCountdown) {
    json j = goodLevel();
    j["istimerlevel"] = true;
    j["seconds"] = 45;
    LevelDef l = parseLevel(j.dump(), "t.json");
    EXPECT_TRUE(l.istimerlevel);
    EXPECT_EQ(l.seconds, 45);
}

// Each bad file gives exactly one line naming the file, the place and the problem.
TEST(LevelFile, RefusesBadFilesWithFileObjectAndField) {
    struct Case {
        // Label printed when the comparison fails, since all cases share one assertion.
        std::string name;
        // Edits a good level in place so that one rule is broken. Should a second rule break as
        // well, the result would depend on which check the reader makes first.
        std::function<void(json&)> spoil;
        std::string expected;
    };
    // Several cases depend on the exact number. 1e39 is a valid double but exceeds the largest
    // float, about 3.4e38, so it gives "out of range" and not a limit message. "lifetotal" is
    // added beside the intact "lifeTotal", so the unknown field is the only error. Renaming
    // objects[1] to "B2" clashes because its look is B3 while objects[0] takes its look, B2, from
    // its name. BottleTotal 3 is compared with 2, which counts the bottle tagged NBottle along
    // with the plain one.
    const std::vector<Case> cases = {
        {"missing top field", [](json& j) { j.erase("lifeTotal"); },
         "levelX.json: lifeTotal: missing (a level needs it)"},
        {"fractional ball count", [](json& j) { j["lifeTotal"] = 2.5; },
         "levelX.json: lifeTotal: expected a whole number, got a number with a fraction"},
        {"ball count beyond any", [](json& j) { j["lifeTotal"] = 18446744073709551615ull; },
         "levelX.json: lifeTotal: number out of range"},
        {"no balls", [](json& j) { j["lifeTotal"] = 0; }, "levelX.json: lifeTotal: is 0, must be at least 1"},
        {"unknown top field", [](json& j) { j["lifetotal"] = 3; },
         "levelX.json: lifetotal: unknown field of a level (its fields: lifeTotal, BottleTotal, istimerlevel, "
         "seconds, numOfTrajectoryPoints, sling, launch, objects, note)"},
        {"objects not a list", [](json& j) { j["objects"] = json::object(); },
         "levelX.json: objects: expected a list [...], got an object"},
        {"missing object field", [](json& j) { j["objects"][3].erase("position"); },
         "levelX.json: objects[3].position: missing (a bottle breaker needs it)"},
        {"wrong type of position", [](json& j) { j["objects"][0]["position"] = "4, 2"; },
         "levelX.json: objects[0].position: expected [x, y], two numbers, got text"},
        {"position of three numbers", [](json& j) { j["objects"][0]["position"] = {1, 2, 3}; },
         "levelX.json: objects[0].position: expected [x, y], two numbers, got a list"},
        {"number as text", [](json& j) { j["objects"][2]["width"] = "3"; },
         "levelX.json: objects[2].width: expected a number, got text"},
        {"number beyond a float", [](json& j) { j["objects"][2]["width"] = 1e39; },
         "levelX.json: objects[2].width: number out of range"},
        {"coordinate beyond a float", [](json& j) { j["objects"][0]["position"] = {-1e300, 2}; },
         "levelX.json: objects[0].position: number out of range"},
        {"flag as number", [](json& j) { j["objects"][2]["BB"] = 1; },
         "levelX.json: objects[2].BB: expected true or false, got a number"},
        {"unknown object type", [](json& j) { j["objects"][6]["type"] = "ballon"; },
         "levelX.json: objects[6].type: unknown object type \"ballon\" (types: " + allTypes() + ")"},
        {"object without type", [](json& j) { j["objects"][4].erase("type"); },
         "levelX.json: objects[4].type: missing (every object says what it is)"},
        {"object that is not an object", [](json& j) { j["objects"][4] = 7; },
         "levelX.json: objects[4]: expected an object {\"type\": ...}, got a number"},
        {"unknown object field", [](json& j) { j["objects"][0]["color"] = "green"; },
         "levelX.json: objects[0].color: unknown field of a bottle (its fields: type, name, tag, position, "
         "rotation, look)"},
        {"bad bottle tag", [](json& j) { j["objects"][0]["tag"] = "bottle"; },
         "levelX.json: objects[0].tag: \"bottle\" is not one of Bottle, NBottle"},
        {"unpainted bottle look", [](json& j) { j["objects"][0]["look"] = "B9"; },
         "levelX.json: objects[0].look: \"B9\" is not one of B1, B2, B3, B4, B5, B6"},
        {"no look for a bottle not named after one", [](json& j) { j["objects"][0]["name"] = "top1"; },
         "levelX.json: objects[0].look: missing (\"top1\" is not one of the painted bottles B1, B2, B3, B4, B5, "
         "B6, so the bottle needs a look)"},
        {"empty name", [](json& j) { j["objects"][0]["name"] = ""; },
         "levelX.json: objects[0].name: must not be empty"},
        {"off the screen", [](json& j) { j["objects"][12]["position"] = {9.5, 0}; },
         "levelX.json: objects[12].position: x 9.5 is off the screen (-8.8 .. 8.8)"},
        {"below the floor", [](json& j) { j["objects"][12]["position"] = {0, -3}; },
         "levelX.json: objects[12].position: y -3 is off the screen (-1.4 .. 8.5)"},
        {"zero width shelf", [](json& j) { j["objects"][2]["width"] = 0; },
         "levelX.json: objects[2].width: is 0, must be at least 0.05"},
        {"flat stone", [](json& j) { j["objects"][4]["size"] = {1, 0}; },
         "levelX.json: objects[4].size: [1, 0]: width and height must both be 0.05 .. 20"},
        {"unknown balloon colour", [](json& j) { j["objects"][6]["colour"] = "green"; },
         "levelX.json: objects[6].colour: \"green\" is not one of red, blue, yellow"},
        {"mover without bounds", [](json& j) { j["objects"][10].erase("endy"); },
         "levelX.json: objects[10].endy: missing (a mover needs it)"},
        {"hole exit missing", [](json& j) { j["objects"][7]["exit"] = "h9"; },
         "levelX.json: objects[7].exit: no hole named \"h9\" in this level"},
        {"hole is its own exit", [](json& j) { j["objects"][8]["exit"] = "h2"; },
         "levelX.json: objects[8].exit: a hole cannot be its own exit"},
        {"two holes of one name", [](json& j) { j["objects"][8]["name"] = "h1"; },
         "levelX.json: objects[8].name: \"h1\" is already the name of objects[7]"},
        {"second map", [](json& j) { j["objects"].push_back({{"type", "map"}}); },
         "levelX.json: objects[14].type: a second \"map\"; a level has at most one (objects[13] is the first)"},
        {"more bottles to break than there are", [](json& j) { j["BottleTotal"] = 3; },
         "levelX.json: BottleTotal: is 3 but the level has 2 bottles, so it could never be cleared"},
        {"one name, two looks", [](json& j) { j["objects"][1]["name"] = "B2"; },
         "levelX.json: objects[1].look: \"B3\", but objects[0] named \"B2\" is \"B2\"; bottles of one name "
         "share their cracked bottle"},
        {"timed without seconds", [](json& j) { j["istimerlevel"] = true; },
         "levelX.json: seconds: missing (a timed level needs its countdown)"},
        {"too few dots", [](json& j) { j["numOfTrajectoryPoints"] = 5; },
         "levelX.json: numOfTrajectoryPoints: is 5, must be at least 6 (the dots 2 to 5 are drawn smaller)"},
        {"touch area without a pull", [](json& j) { j["sling"]["touchWidth"] = 0.6; },
         "levelX.json: sling.touchWidth: is 0.6, must be more than 0.6"},
        {"unknown sling field", [](json& j) { j["sling"]["radius"] = 1; },
         "levelX.json: sling.radius: unknown field of the slingshot (its fields: position, touchWidth, cpoint)"},
        {"massless ball", [](json& j) { j["launch"]["mass"] = 0; },
         "levelX.json: launch.mass: is 0, must be at least 0.01"},
        // k = 2: a ball has to rest at least 9.81 / 8 m up.
        {"ball resting too low for its launch", [](json& j) { j["launch"]["magMultiplier"] = 2; },
         "levelX.json: sling.position: the ball rests at y = 1, must rest at or above y = 1.22625: a launched "
         "ball passes through everything until it rises above y = 0"},
        {"a list instead of the level", [](json& j) { j = json::array(); },
         "levelX.json: expected a level as an object {...}, got a list"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that one case's damage does not carry over into the next.
        json j = goodLevel();
        c.spoil(j);
        EXPECT_EQ(errorOf(j), c.expected) << c.name;
    }
}

// Every number is bounded to what the game and Box2D handle. Before, each of the refused
// values below was accepted: a 1e38 shelf or a 1e30 stone aborted the game inside Box2D, a
// 1e30 rolling stone failed Box2D's mass assertion, 2e9 trajectory dots ran out of memory,
// a 1e-30 shelf was built and then dropped by the collider.
TEST(LevelFile, EveryNumberIsBounded) {
    struct Case {
        std::string name;
        std::function<void(json&)> change;
        // The full message is compared, including how the number is printed: 1e30 comes back as
        // 1e+30.
        std::string expected;  // "(accepted)" for a value on the bound
    };
    // Used for values lying exactly on a limit, which shows that those limits are inclusive: 99
    // balls, 100 dots, a shelf 0.05 wide and a stone of 20 by 20 all pass.
    const std::string ok = "(accepted)";
    // Values such as 1e38 and 2147483647 still fit a float or an int, so they get past the "out of
    // range" check and reach the field's own limit. Launch speed is pull radius × magMultiplier /
    // mass: 1.5 × 9 / 0.1 = 135 is refused, while a touch width of 8 gives a radius of 3.7, and
    // 3.7 × 16.2162 = 59.99994 stays just under 60. The object cases add copies of the enemy,
    // which has no name to clash and no limit of one per level: 14 + 86 = 100 passes, 14 + 87 =
    // 101 does not.
    const std::vector<Case> cases = {
        {"balls", [](json& j) { j["lifeTotal"] = 100; }, "levelX.json: lifeTotal: is 100, must be at most 99"},
        {"balls at the bound", [](json& j) { j["lifeTotal"] = 99; }, ok},
        {"countdown", [](json& j) { j["istimerlevel"] = true, j["seconds"] = 2147483647; },
         "levelX.json: seconds: is 2147483647, must be at most 3600"},
        {"countdown of an untimed level", [](json& j) { j["seconds"] = 3601; },
         "levelX.json: seconds: is 3601, must be at most 3600"},
        {"trajectory dots", [](json& j) { j["numOfTrajectoryPoints"] = 2000000000; },
         "levelX.json: numOfTrajectoryPoints: is 2000000000, must be at most 100"},
        {"trajectory dots at the bound", [](json& j) { j["numOfTrajectoryPoints"] = 100; }, ok},
        {"touch area", [](json& j) { j["sling"]["touchWidth"] = 1e30; },
         "levelX.json: sling.touchWidth: is 1e+30, must be at most 8"},
        {"fork height", [](json& j) { j["sling"]["cpoint"] = 1e30; },
         "levelX.json: sling.cpoint: is 1e+30, must be at most 8.5"},
        {"launch multiplier", [](json& j) { j["launch"]["magMultiplier"] = 1e30; },
         "levelX.json: launch.magMultiplier: is 1e+30, must be at most 100"},
        {"feather ball", [](json& j) { j["launch"]["mass"] = 1e-30; },
         "levelX.json: launch.mass: is 1e-30, must be at least 0.01"},
        {"gravity", [](json& j) { j["launch"]["gravityScale"] = 11; },
         "levelX.json: launch.gravityScale: is 11, must be at most 10"},
        {"drag", [](json& j) { j["launch"]["linearDrag"] = 101; },
         "levelX.json: launch.linearDrag: is 101, must be at most 100"},
        {"launch speed", [](json& j) { j["launch"]["mass"] = 0.1; },
         "levelX.json: launch: the longest pull launches the ball at 135 m/s, must be at most 60 (pull radius 1.5 "
         "m × magMultiplier / mass)"},
        {"launch speed at the bound", [](json& j) { j["sling"]["touchWidth"] = 8, j["launch"]["magMultiplier"] = 16.2162; },
         ok},
        {"huge shelf", [](json& j) { j["objects"][2]["width"] = 1e38; },
         "levelX.json: objects[2].width: is 1e+38, must be at most 20"},
        {"shelf too thin to keep", [](json& j) { j["objects"][2]["width"] = 1e-30; },
         "levelX.json: objects[2].width: is 1e-30, must be at least 0.05"},
        {"shelf at the smallest", [](json& j) { j["objects"][2]["width"] = 0.05; }, ok},
        {"breaker", [](json& j) { j["objects"][3]["width"] = 21; },
         "levelX.json: objects[3].width: is 21, must be at most 20"},
        {"huge stone", [](json& j) { j["objects"][4]["size"] = {1e30, 1e30}; },
         "levelX.json: objects[4].size: [1e+30, 1e+30]: width and height must both be 0.05 .. 20"},
        {"stone at the largest", [](json& j) { j["objects"][4]["size"] = {20, 20}; }, ok},
        {"spun stone", [](json& j) { j["objects"][4]["rotation"] = 1e38; },
         "levelX.json: objects[4].rotation: is 1e+38, must be at most 360"},
        {"rolling stone", [](json& j) { j["objects"][5]["radius"] = 1e30; },
         "levelX.json: objects[5].radius: is 1e+30, must be at most 3"},
        {"windmill", [](json& j) { j["objects"][9]["size"] = 1e30; },
         "levelX.json: objects[9].size: is 1e+30, must be at most 10"},
        {"windmill speed", [](json& j) { j["objects"][9]["speed"] = -1e38; },
         "levelX.json: objects[9].speed: is -1e+38, must be at least -360"},
        {"mover bound", [](json& j) { j["objects"][10]["endy"] = 1e38; },
         "levelX.json: objects[10].endy: is 1e+38, must be at most 20"},
        {"mover size", [](json& j) { j["objects"][10]["size"] = {0.01, 1}; },
         "levelX.json: objects[10].size: [0.01, 1]: width and height must both be 0.05 .. 20"},
        {"enemy", [](json& j) { j["objects"][11]["rotation"] = -361; },
         "levelX.json: objects[11].rotation: is -361, must be at least -360"},
        {"kit camera", [](json& j) { j["objects"][13]["maxPositionOfCamera"] = 1e30; },
         "levelX.json: objects[13].maxPositionOfCamera: is 1e+30, must be at most 100"},
        {"kit enemies", [](json& j) { j["objects"][13]["enemyAmount"] = 2147483647; },
         "levelX.json: objects[13].enemyAmount: is 2147483647, must be at most 100"},
        {"objects", [](json& j) { j["objects"].insert(j["objects"].end(), 87, j["objects"][11]); },
         "levelX.json: objects: 101 objects, a level holds at most 100"},
        {"objects at the bound", [](json& j) { j["objects"].insert(j["objects"].end(), 86, j["objects"][11]); }, ok},
    };
    for (const Case& c : cases) {
        json j = goodLevel();
        c.change(j);
        // A value on its limit is expected to yield "(accepted)", so a limit made too strict fails
        // here just as one made too loose does.
        EXPECT_EQ(errorOf(j), c.expected) << c.name;
    }
}

TEST(LevelFile, SyntaxErrorNamesLineAndColumn) {
    const std::string text = "{\n  \"lifeTotal\": 3,\n  \"BottleTotal\": }\n";
    try {
        parseLevel(text, "level09.json");
        FAIL() << "accepted";
    } catch (const LevelFileError& e) {
        std::string what = e.what();
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. The words after the prefix are left open; only the place and the lack of a line
        // break are fixed.
        EXPECT_EQ(what.rfind("level09.json:3:18: JSON syntax error: ", 0), 0u) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
}

// Both once escaped the reader: an "internal error" exit, or a crash on the stack.
TEST(LevelFile, NumbersBeyondADoubleAndDeepNestingAreSyntaxErrors) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Columns count from 1. In the first text the number fills columns 15 to 19 and the error
    // points at its last character. In the second the outer object is depth 1 and the first
    // bracket, in column 10, is depth 2; depth 33, the first beyond the limit of 32, is therefore
    // in column 41.
    const std::vector<Case> cases = {
        {"{\"lifeTotal\": 1e400}", "level09.json:1:19: JSON syntax error: number overflow parsing '1e400'"},
        {"{\"note\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
         "level09.json:1:41: JSON syntax error: nested deeper than 32 arrays and objects"},
    };
    for (const Case& c : cases) {
        try {
            parseLevel(c.text, "level09.json");
            // ADD_FAILURE records the failure and lets the remaining cases run, whereas FAIL would
            // return from the test.
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const LevelFileError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}

// The whole name has to match: "level", digits, ".json", with nothing before or after. Leading
// zeros are dropped, so level0080.json is level 80, and the results run from 1 to 9999; 0 and
// 10000 give no number.
TEST(LevelFile, LevelNumberComesFromTheFileName) {
    struct Case {
        std::string file;
        // Empty when the name is not that of a level file; `{}` in the table stands for this.
        std::optional<int> number;
    };
    const std::vector<Case> cases = {{"level01.json", 1}, {"level7.json", 7},  {"level80.json", 80},
                                     {"level00.json", {}}, {"level1.txt", {}}, {"mylevel01.json", {}},
                                     {"level01.json~", {}}, {"level.json", {}},     {"level0080.json", 80},
                                     {"level9999.json", 9999}, {"level10000.json", {}}, {"level-1.json", {}},
                                     {"level 1.json", {}}};
    for (const Case& c : cases) EXPECT_EQ(levelNumberFromFileName(c.file), c.number) << c.file;
}

// Gives each test its own directory on disk. The fixture is built anew for every test, with SetUp
// before the body and TearDown after it, also when an ASSERT ends the body early.
class LevelFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes that run at the same time
        // from sharing a directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora_levels_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, so that stale
        // level files are not loaded along with the new ones.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    // Removes symbolic links themselves and does not follow them, so the link to /dev/zero made by
    // one test is deleted without touching the device.
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary that is closed at the end of the statement, so the text is on file
    // before the loader opens it. An existing file of that name is replaced.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }

    std::filesystem::path dir_;
};

TEST_F(LevelFolder, LoadsLevelFilesInNumberOrderAndIgnoresOthers) {
    // Written before level02 so that the order of creation differs from the expected order by
    // number.
    write("level10.json", goodLevel().dump());
    write("level02.json", goodLevel().dump());
    write("README.md", "not a level");
    auto levels = loadLevelFolder(dir_);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].number, 2);
    EXPECT_EQ(levels[1].number, 10);
    // Levels loaded from a folder carry the full path as their source, not the bare file name, and
    // refusals begin with that same path.
    EXPECT_EQ(levels[1].source, (dir_ / "level10.json").string());
}

// A good file beside a bad one does not yield a partial list: the load throws, and the message
// names the bad file by its path followed by the usual place and problem.
TEST_F(LevelFolder, OneBadFileRefusesTheFolderNamingThatFile) {
    write("level01.json", goodLevel().dump());
    json bad = goodLevel();
    bad["objects"][2]["width"] = "wide";
    write("level02.json", bad.dump());
    try {
        loadLevelFolder(dir_);
        FAIL() << "accepted";
    } catch (const LevelFileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  (dir_ / "level02.json").string() + ": objects[2].width: expected a number, got text");
    }
}

// A FIFO once hung the start for ever, a link to /dev/zero read until memory ran out.
TEST_F(LevelFolder, ALevelThatIsNotARegularFileOrTooLargeIsRefusedAtOnce) {
    // A valid neighbour, so that the refusal can only come from the level02.json made in each
    // case.
    write("level01.json", goodLevel().dump());
    struct Case {
        const char* name;
        // Creates the unusual entry at the given path, which must not exist yet: mkfifo and
        // create_symlink both fail on a path already in use.
        std::function<void(const std::filesystem::path&)> make;
        std::string problem;
    };
    // Opening a FIFO for reading waits until a writer appears, so a loader that opened it before
    // checking its type would hang this test and not fail it. The last file is one byte over the
    // limit and holds only spaces; read without a size check it would give a syntax error, so the
    // expected text shows that the size is looked at first. That text spells out 1048576 and has
    // to change along with kMaxContentFileBytes.
    const std::vector<Case> cases = {
        {"a FIFO", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ": not a regular file"},
        {"a folder", [](const auto& p) { std::filesystem::create_directory(p); }, ": not a regular file"},
        {"a link to an endless device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
         ": not a regular file"},
        {"too large", [](const auto& p) { std::ofstream(p) << std::string(engine::kMaxContentFileBytes + 1, ' '); },
         ": larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir_ / "level02.json";
        // Has to come before make(), as each case reuses the same path. If the link to /dev/zero
        // were still there, the stream of the next case would write through it into the device and
        // leave no large file behind. remove_all also copes with the folder case and does nothing
        // when the path is absent.
        std::filesystem::remove_all(file);
        c.make(file);
        try {
            loadLevelFolder(dir_);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const LevelFileError& e) {
            EXPECT_EQ(std::string(e.what()), file.string() + c.problem) << c.name;
        }
    }
}

// Leading zeros do not count, so both names mean level 7. Only the type of the exception is
// checked here, not its text.
TEST_F(LevelFolder, TwoFilesForOneLevelAreRefused) {
    write("level07.json", goodLevel().dump());
    write("level7.json", goodLevel().dump());
    EXPECT_THROW(loadLevelFolder(dir_), LevelFileError);
}

}  // namespace
}  // namespace game
