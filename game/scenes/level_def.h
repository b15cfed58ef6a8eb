#pragma once
// A level as data: what content/levels/levelNN.json says, read and checked by
// level_file.h before anything is built (content/levels/README.md is the format's
// description). Plain structs; every default here is the default of the file format,
// so a Def made in code (tests, tools) and a Def read from a file mean the same thing.
//
// World units are metres, y up, angles in degrees counter-clockwise. A level is one
// screen: the camera is 10 m tall, centred on x = 0 and y = kCameraY, about 17.8 m wide
// at 16:9. The ground's top is at kFloorY.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

inline constexpr float kCameraY = 3.5f;
inline constexpr float kCameraHeight = 10.f;
inline constexpr float kFloorY = -0.9f;
// Where objects may stand: the screen at its narrowest (16:9), floor to top edge.
inline constexpr float kPlayHalfWidth = 8.8f;
inline constexpr float kPlayTop = kCameraY + kCameraHeight * 0.5f;

// The slingshot and the ball in it. `position` is the ball's rest point, where the two
// rubber bands meet; the slingshot's foot stands kSlingBackTie.y (1.69 m) below it.
struct SlingDef {
    engine::Vec2 position{-6.f, kFloorY + 1.86f};
    // Width of the touch-area sprite; the pull radius is half of it less 0.3 m.
    float touchWidth = 3.6f;
    // Height the ball is lifted to when dragged down into the fork; kDefaultCpoint
    // when the file gives none.
    std::optional<float> cpoint;
    static constexpr float kDefaultCpoint = 1.85f;
};

// How the ball flies. The launch speed is pull length × magMultiplier ÷ mass.
struct LaunchDef {
    float magMultiplier = 9.f;
    float mass = 1.f;
    float gravityScale = 1.f;
    float linearDrag = 0.f;
};

// Every object remembers its place in the file's "objects" list, for messages and for
// finding the object the builder made from it (levelPieces, level_builder.h).
struct BottleDef {
    int index = -1;
    std::string name;                 // also names the cracked bottle "Cracke/" + name + "C"
    std::string tag = "Bottle";       // "Bottle": breaks on a breaker; "NBottle": on the ball
    engine::Vec2 position;            // centre of the bottle's foot
    float rotation = 0;
    std::string look = "B1";          // one of the painted bottles, B1 .. B6; the name by default
};

// A plank the bottles stand on. `BB` gives it the shelf sound: a bottle that stops
// touching it clinks.
struct ShelfDef {
    int index = -1;
    engine::Vec2 position;            // centre of the plank
    float width = 3.f;
    float rotation = 0;
    bool BB = false;
};

// A strip near the floor that breaks every "Bottle" that lands on it.
struct BreakerDef {
    int index = -1;
    engine::Vec2 position;            // centre of the strip
    float width = 4.f;
};

// A static block.
struct StoneDef {
    int index = -1;
    engine::Vec2 position;
    engine::Vec2 size{1.f, 1.f};
    float rotation = 0;
};

// A round stone that rolls (tag "RollerStone"); shards pass through it.
struct RollingStoneDef {
    int index = -1;
    engine::Vec2 position;
    float radius = 0.4f;
};

// A balloon pops when the ball touches it; its tag names the burst effect resource.
struct BalloonDef {
    int index = -1;
    std::string name;
    std::string tag;
    engine::Vec2 position;
    std::string colour = "red";       // red, blue or yellow
};

// A hole swallows the ball and lets it out at the hole named `exit`; the first set flag
// of isleft, isright, isDown, isup chooses the way out.
struct HoleDef {
    int index = -1;
    std::string name;
    engine::Vec2 position;
    std::string exit;
    bool isleft = false;
    bool isright = false;
    bool isDown = false;
    bool isup = false;
};

// Turns at `speed` degrees a second, counter-clockwise, clockwise when DirectRight is false.
struct WindmillDef {
    int index = -1;
    engine::Vec2 position;            // the hub
    float size = 2.f;                 // tip to tip
    float speed = 40.f;
    bool DirectRight = true;
};

// A platform shuttling between starty and endy (local x when ishorizontal, else local
// y); it moves only once it stands at or beyond one of them, so `position` usually
// starts on a bound.
struct MoverDef {
    int index = -1;
    engine::Vec2 position;
    engine::Vec2 size{2.f, 0.3f};
    float starty = 0;
    float endy = 0;
    bool ishorizontal = false;
    bool zpos = false;
};

// The slingshot kit's pieces.
struct EnemyDef {
    int index = -1;
    engine::Vec2 position;
    float rotation = 0;
};

struct TntDef {
    int index = -1;
    engine::Vec2 position;
};

// The kit's per-level settings object (tag "Map").
struct MapDef {
    int index = -1;
    float maxPositionOfCamera = 1.f;
    int enemyAmount = 1;
};

struct LevelDef {
    std::string source;               // the file it came from, for messages
    int number = 0;                   // from the file name: level07.json is level 7

    int lifeTotal = 3;                // balls
    int BottleTotal = 0;              // bottles to break
    bool istimerlevel = false;
    int seconds = 0;                  // countdown of a timed level
    int numOfTrajectoryPoints = 30;

    SlingDef sling;
    LaunchDef launch;

    std::vector<BottleDef> bottles;
    std::vector<ShelfDef> shelves;
    std::vector<BreakerDef> breakers;
    std::vector<StoneDef> stones;
    std::vector<RollingStoneDef> rollingStones;
    std::vector<BalloonDef> balloons;
    std::vector<HoleDef> holes;
    std::vector<WindmillDef> windmills;
    std::vector<MoverDef> movers;
    std::vector<EnemyDef> enemies;
    std::vector<TntDef> tnts;
    std::optional<MapDef> map;

    // The height the ball is lifted to in the fork.
    float cpoint() const { return sling.cpoint.value_or(SlingDef::kDefaultCpoint); }
    // Pull radius of the ball: half the touch area, less 0.3 m.
    float radiusPull() const { return sling.touchWidth * 0.5f - 0.3f; }
};

}  // namespace game
