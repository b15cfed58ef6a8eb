// Where the world's props stand in a level: clear of every piece, on screen, apart, and
// different from level to level.
#include "game/scenes/level_scenery.h"

#include <gtest/gtest.h>

#include <set>

#include "game/scenes/level_builder.h"
#include "game/scenes/pieces/balloon.h"
#include "game/scenes/pieces/bottle.h"
#include "game/scenes/pieces/breaker.h"
#include "game/scenes/pieces/hole.h"
#include "game/scenes/pieces/mover.h"
#include "game/scenes/pieces/rolling_stone.h"
#include "game/scenes/pieces/shelf.h"
#include "game/scenes/pieces/stone.h"
#include "game/scenes/pieces/windmill.h"

namespace game {
namespace {

using engine::Vec2;

// Width and height of each kind, in world units. The tests lean on these numbers: the
// crowded-floor test needs its gaps narrower than the narrowest prop (1.2), and the breaker case
// lets off the tallest by name.
const std::vector<SceneryProp> kProps = {
    {"bush", {1.4f, 0.9f}}, {"tree", {1.5f, 2.3f}}, {"flowers", {1.2f, 0.5f}}};

Vec2 sizeOf(const std::string& art) {
    for (const SceneryProp& p : kProps)
        if (p.art == art) return p.size;
    return {};
}

// The floor span a prop covers, and whether it reaches up to height y.
struct Span {
    float x0, x1, top;
};
// `x` is the middle of the prop and its foot stands on the floor: a bush at x = 2 covers 1.3 to
// 2.7 and its top is 0.9 above kFloorY.
Span spanOf(const PlacedProp& p) {
    const Vec2 s = sizeOf(p.art);
    return {p.x - s.x / 2, p.x + s.x / 2, kFloorY + s.y};
}

// A Def of any kind at `position`.
template <class Def>
Def at(Vec2 position) {
    // Only the position is set, so the spans expected of pieces made this way rest on the size
    // their kind has by default.
    Def d;
    d.position = position;
    return d;
}

// Nothing but the number differs between these levels, so any difference in their props comes from
// the number.
LevelDef emptyLevel(int number) {
    LevelDef level;
    level.number = number;
    return level;
}

TEST(LevelScenery, AnEmptyLevelGetsEveryKindOnceOnScreenAndApart) {
    for (int number = 1; number <= 80; ++number) {
        const auto placed = placeSceneryProps(emptyLevel(number), kProps);
        ASSERT_EQ(placed.size(), 3u) << "level " << number;
        std::set<std::string> kinds;
        for (size_t i = 0; i < placed.size(); ++i) {
            kinds.insert(placed[i].art);
            const Span s = spanOf(placed[i]);
            EXPECT_GE(s.x0, -kPlayHalfWidth) << "level " << number;
            EXPECT_LE(s.x1, kPlayHalfWidth) << "level " << number;
            // emptyLevel leaves the slingshot where a default LevelDef has it, so this is its
            // place in the level under test too.
            const Vec2 rest = LevelDef{}.sling.position;
            EXPECT_TRUE(s.x1 < rest.x - 0.7f || s.x0 > rest.x + 0.7f)
                << "level " << number << ": behind the slingshot";
            for (size_t j = 0; j < i; ++j) {
                const Span o = spanOf(placed[j]);
                // Props may come in any order along the floor, so either may be the left one. A
                // bush at 0 ends at 0.7, so a tree to its right starts at 1.7 or later, its middle
                // at 2.45 or more.
                EXPECT_TRUE(s.x1 + 1 <= o.x0 || o.x1 + 1 <= s.x0)
                    << "level " << number << ": props crowd each other";
            }
        }
        // Three props of three different kinds: none is missing and none stands twice.
        EXPECT_EQ(kinds.size(), 3u) << "level " << number;
    }
}

TEST(LevelScenery, TheSameLevelGivesTheSameSpotsAndNeighboursDiffer) {
    std::set<std::vector<float>> layouts;
    for (int number = 1; number <= 10; ++number) {
        const auto a = placeSceneryProps(emptyLevel(number), kProps),
                   b = placeSceneryProps(emptyLevel(number), kProps);
        std::vector<float> xs;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].art, b[i].art);
            // Compared exactly, with no tolerance: the same level number must repeat the very same
            // floats.
            EXPECT_EQ(a[i].x, b[i].x);
            xs.push_back(a[i].x);
        }
        layouts.insert(xs);
    }
    // Two layouts count as one only if every x matches in order; up to two repeats among the ten
    // are let through.
    EXPECT_GE(layouts.size(), 8u) << "ten levels of a page, hardly two alike";
}

// One piece of each kind that reaches down to the floor; no prop may stand behind it.
TEST(LevelScenery, NoPropStandsBehindAPiece) {
    struct Case {
        std::string name;
        std::function<void(LevelDef&)> add;
        float x0, x1, y0;  // what the piece covers: floor span and its lowest point
    };
    const std::vector<Case> cases = {
        {"bottle on the floor",
         [](LevelDef& l) {
             l.of<BottleDef>().push_back(at<BottleDef>({2, kFloorY}));
         },
         1.75f, 2.25f, kFloorY},
        {"low shelf",
         [](LevelDef& l) {
             l.of<ShelfDef>().push_back({.position = {-1, 0.5f}, .width = 4});
         },
         -3, 1, 0.38f},
        {"stone",
         [](LevelDef& l) {
             l.of<StoneDef>().push_back({.position = {4, 0}, .size = {1, 2}});
         },
         3.5f, 4.5f, kFloorY},
        {"rolling stone",
         [](LevelDef& l) {
             l.of<RollingStoneDef>().push_back(at<RollingStoneDef>({0, -0.5f}));
         },
         -0.4f, 0.4f, -0.9f},
        {"balloon and its string",
         [](LevelDef& l) {
             l.of<BalloonDef>().push_back(at<BalloonDef>({3, 1.8f}));
         },
         2.62f, 3.38f, 0.52f},
        {"hole",
         [](LevelDef& l) {
             l.of<HoleDef>().push_back(at<HoleDef>({-2, 1}));
         },
         -2.54f, -1.46f, 0.46f},
        {"windmill",
         [](LevelDef& l) {
             // The size spans both ways from the middle: 5 ± 1.5 across, and 1.5 - 1.5 = 0 at the
             // lowest.
             l.of<WindmillDef>().push_back({.position = {5, 1.5f}, .size = 3});
         },
         3.5f, 6.5f, 0},
        {"mover along the floor",
         [](LevelDef& l) {
             // A horizontal mover's `starty` and `endy` are x positions of its middle. Half its
             // width of 2 is added at both ends of the travel, giving -4 to 7, and its underside
             // is at 0.2 - 0.15 = 0.05.
             l.of<MoverDef>().push_back(
                 {.position = {-3, 0.2f}, .size = {2, 0.3f}, .starty = -3, .endy = 6, .ishorizontal = true});
         },
         -4, 7, 0.05f},
        {"breaker along the floor",
         [](LevelDef& l) {
             l.of<BreakerDef>().push_back({.position = {2, -0.75f}, .width = 12});
         },
         -4, 8, -0.9f},
    };
    // Spots depend on the level number, so one number could miss the piece by luck; each case is
    // tried with twenty.
    for (const Case& c : cases)
        for (int number = 1; number <= 20; ++number) {
            LevelDef level = emptyLevel(number);
            c.add(level);
            for (const PlacedProp& p : placeSceneryProps(level, kProps)) {
                const Span s = spanOf(p);
                // All three must hold: the spans overlap and the prop reaches above the piece's
                // lowest point. A prop low enough to fit under a raised piece is allowed, and so
                // is one that only touches an edge, such as a bush from 2.25 beside the bottle
                // that ends there.
                const bool behind = s.x1 > c.x0 && s.x0 < c.x1 && s.top > c.y0;
                // A breaker lies flat in front: only the tree is tall enough to stand behind it.
                if (c.name == "breaker along the floor" && p.art == "tree") continue;
                EXPECT_FALSE(behind) << c.name << ", level " << number << ": " << p.art << " at " << p.x;
            }
        }
}

TEST(LevelScenery, ACrowdedFloorGetsFewerPropsAndNoneWithoutKinds) {
    LevelDef level = emptyLevel(3);
    // Nine stones, one unit wide and 1.5 apart, leave gaps of 0.5 from -4.5 to 8.5, too narrow for
    // even the flowers.
    for (float x = -4; x <= 8; x += 1.5f) level.of<StoneDef>().push_back({.position = {x, 0}, .size = {1, 2}});
    EXPECT_LE(placeSceneryProps(level, kProps).size(), 1u) << "only the strip left of the slingshot is free";
    EXPECT_TRUE(placeSceneryProps(emptyLevel(3), {}).empty());
}

}  // namespace
}  // namespace game
