#pragma once
// The target bottles still standing in a scene (tagged "Bottle" or "NBottle", not being
// removed): where each is and whether it is on the screen (game/common/play_area.h).
//
// A bottle off the screen can no longer be reached by any shot, so a level with one left
// has nothing a continue could buy (GameManager's offers show the failure panel then).
// Off-screen is the one unreachable state the game can tell cheaply while playing; the
// level checker also looks for bottles wedged where no shot touches them, and every
// shipped level is checked to have none.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {
class Scene;
}

namespace game {

struct StandingBottle {
    std::string name;
    engine::Vec2 position;
    bool onScreen = true;
};

// In the scene's object order.
std::vector<StandingBottle> standingBottles(const engine::Scene& scene);

// A standing target bottle that no shot can reach any more (off the screen).
bool bottleOutOfReach(const engine::Scene& scene);

// For the state dump: [{"name", "position": [x, y], "onScreen"}, ...].
nlohmann::json standingBottlesJson(const engine::Scene& scene);

}  // namespace game
