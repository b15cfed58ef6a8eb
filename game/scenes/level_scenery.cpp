#include "game/scenes/level_scenery.h"

#include <algorithm>
#include <cmath>

#include "game/scenes/level_builder.h"

namespace game {
namespace {

using engine::Vec2;

// Room kept between a prop and anything of the level, and between two props.
constexpr float kClearance = 0.35f;
constexpr float kPropSpacing = 1.2f;
// Spots are tried every this many metres along the floor.
constexpr float kSpotStep = 0.4f;
// Generous sizes of what the file does not size: the bottles' art is at most this big,
// a balloon's string hangs this far below it, the slingshot's fork is this wide.
constexpr Vec2 kBottleBox{0.5f, 1.f};
constexpr float kBalloonString = 0.9f;
constexpr float kSlingHalfWidth = 0.7f;
// A prop at least this tall still reads behind a breaker; a smaller one would only peek
// over it.
constexpr float kTallProp = 1.2f;

struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box around(Vec2 centre, Vec2 half) {
    return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

// The box a rectangle of `size` turned by `degrees` covers.
Box turned(Vec2 centre, Vec2 size, float degrees) {
    const float r = degrees * engine::kDegToRad, c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    return around(centre, {(c * size.x + s * size.y) * 0.5f, (s * size.x + c * size.y) * 0.5f});
}

Box joined(Box a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Everything a prop must keep away from, as boxes in metres. The slingshot's faint touch
// area may lie over a prop, its fork and the ball in it may not.
std::vector<Box> occupied(const LevelDef& level) {
    std::vector<Box> boxes;
    const Vec2 rest = level.sling.position;
    boxes.push_back(
        {rest.x - kSlingHalfWidth, kFloorY - 1, rest.x + kSlingHalfWidth, rest.y + kBallRadius * 2});
    for (const BottleDef& d : level.bottles)
        boxes.push_back(turned(d.position + Vec2{0, kBottleBox.y * 0.5f}, kBottleBox, d.rotation));
    for (const ShelfDef& d : level.shelves)
        boxes.push_back(turned(d.position, {d.width, kShelfThickness}, d.rotation));
    for (const StoneDef& d : level.stones) boxes.push_back(turned(d.position, d.size, d.rotation));
    for (const RollingStoneDef& d : level.rollingStones)
        boxes.push_back(around(d.position, {d.radius, d.radius}));
    for (const BalloonDef& d : level.balloons) {
        Box b = around(d.position, {kBalloonRadius, kBalloonRadius});
        b.y0 -= kBalloonString;
        boxes.push_back(b);
    }
    for (const HoleDef& d : level.holes)
        boxes.push_back(around(d.position, {kHoleRadius * 1.2f, kHoleRadius * 1.2f}));
    for (const WindmillDef& d : level.windmills)
        boxes.push_back(around(d.position, {d.size * 0.5f, d.size * 0.5f}));
    for (const MoverDef& d : level.movers) {
        // The whole way it shuttles: its bounds are positions on its axis.
        Vec2 a = d.position, b = d.position;
        (d.ishorizontal ? a.x : a.y) = d.starty;
        (d.ishorizontal ? b.x : b.y) = d.endy;
        boxes.push_back(joined(joined(around(d.position, d.size * 0.5f), around(a, d.size * 0.5f)),
                               around(b, d.size * 0.5f)));
    }
    for (const EnemyDef& d : level.enemies)
        boxes.push_back(turned(d.position, {kEnemyHeight, kEnemyHeight}, d.rotation));
    for (const TntDef& d : level.tnts)
        boxes.push_back(around(d.position, {kCrateSize * 0.5f, kCrateSize * 0.5f}));
    return boxes;
}

// Breakers lie flat on the floor in front of everything: a tall prop may stand behind one.
std::vector<Box> breakers(const LevelDef& level) {
    std::vector<Box> boxes;
    for (const BreakerDef& d : level.breakers)
        boxes.push_back(around(d.position, {d.width * 0.5f, kBreakerHeight}));
    return boxes;
}

bool clear(const Box& spot, const std::vector<Box>& taken) {
    return std::none_of(taken.begin(), taken.end(), [&](const Box& b) { return spot.overlaps(b); });
}

}  // namespace

std::vector<PlacedProp> placeSceneryProps(const LevelDef& level, const std::vector<SceneryProp>& props) {
    std::vector<PlacedProp> placed;
    if (props.empty()) return placed;
    std::vector<Box> taken = occupied(level);
    const std::vector<Box> floorStrips = breakers(level);
    const int spots = static_cast<int>(2 * kPlayHalfWidth / kSpotStep) + 1;
    const int turn = std::max(level.number, 0);
    for (size_t k = 0; k < props.size() && static_cast<int>(placed.size()) < kMaxSceneryProps; ++k) {
        const SceneryProp& prop = props[(k + static_cast<size_t>(turn)) % props.size()];
        const float half = prop.size.x * 0.5f;
        for (int i = 0; i < spots; ++i) {
            // Start a different way along the floor for each level and each prop.
            const int spot = (i + turn * 7 + static_cast<int>(k) * spots / 3) % spots;
            const float x = -kPlayHalfWidth + kSpotStep * static_cast<float>(spot);
            if (x - half < -kPlayHalfWidth || x + half > kPlayHalfWidth) continue;
            const Box body{x - half - kClearance, kFloorY, x + half + kClearance,
                           kFloorY + prop.size.y + kClearance};
            if (!clear(body, taken) || (prop.size.y < kTallProp && !clear(body, floorStrips))) continue;
            placed.push_back({prop.art, x});
            taken.push_back(
                {x - half - kPropSpacing, kFloorY, x + half + kPropSpacing, kFloorY + prop.size.y});
            break;
        }
    }
    return placed;
}

}  // namespace game
