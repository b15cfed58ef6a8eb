#pragma once
// The level's counters for the state dump of a headless run: lifeTotal, BottleTotal,
// GameOver and the countdown's timeLeft. An empty object outside a level.
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace game {

nlohmann::json levelCounters(const engine::Scene& scene);

}  // namespace game
