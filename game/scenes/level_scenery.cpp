#include "game/scenes/level_scenery.h"

#include <algorithm>
#include <cmath>

#include "game/scenes/level_builder.h"
#include "game/scenes/piece_kinds.h"

namespace game {
namespace {

using engine::Vec2;

// Room kept between a prop and anything of the level, and between two props.
constexpr float kClearance = 0.35f;
constexpr float kPropSpacing = 1.2f;
// Spots are tried every this many metres along the floor.
constexpr float kSpotStep = 0.4f;
// The slingshot's fork is this wide.
constexpr float kSlingHalfWidth = 0.7f;
// A prop at least this tall still reads behind a breaker; a smaller one would only peek
// over it.
constexpr float kTallProp = 1.2f;

using Box = PieceRoom;

// Everything a prop must keep away from, as boxes in metres: the pieces' rooms (each
// kind's, piece_kinds.h) and the slingshot. Its faint touch area may lie over a prop,
// its fork and the ball in it may not. Flat pieces lie on the floor in front of
// everything: a tall prop may stand behind one (`floorStrips`).
void occupied(const LevelDef& level, std::vector<Box>& taken, std::vector<Box>& floorStrips) {
    const Vec2 rest = level.sling.position;
    taken.push_back({rest.x - kSlingHalfWidth, kFloorY - 1, rest.x + kSlingHalfWidth, rest.y + kBallRadius * 2});
    for (const PieceRoom& r : pieceRooms(level)) (r.flat ? floorStrips : taken).push_back(r);
}

bool clear(const Box& spot, const std::vector<Box>& taken) {
    return std::none_of(taken.begin(), taken.end(), [&](const Box& b) { return spot.overlaps(b); });
}

}  // namespace

std::vector<PlacedProp> placeSceneryProps(const LevelDef& level, const std::vector<SceneryProp>& props) {
    std::vector<PlacedProp> placed;
    if (props.empty()) return placed;
    std::vector<Box> taken, floorStrips;
    occupied(level, taken, floorStrips);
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
