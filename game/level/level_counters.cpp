/*
 * Reads the live counters out of the scene's GameController and the GameManager's countdown into a
 * JSON object, without changing either.
 */
#include "game/level/level_counters.h"

#include "engine/core/scene.h"
#include "game/level/game_manager.h"
#include "game/level/timer.h"
#include "game/sling/game_controller.h"

namespace game {

nlohmann::json levelCounters(const engine::Scene& scene) {
    nlohmann::json out = nlohmann::json::object();
    GameController* gc = scene.findObjectOfType<GameController>();
    if (!gc) return out;
    out["lifeTotal"] = gc->lifeTotal;
    out["BottleTotal"] = gc->BottleTotal;
    out["GameOver"] = static_cast<bool>(gc->GameOver);
    // With no GameManager or no countdown, the timeLeft key is absent rather than 0.
    if (GameManager* gm = scene.findObjectOfType<GameManager>(); gm && gm->countdown())
        out["timeLeft"] = gm->countdown()->timeLeft;
    return out;
}

}  // namespace game
