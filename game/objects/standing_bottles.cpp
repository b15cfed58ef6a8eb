/*
 * Collects the objects under the two target tags with their positions and tests each position
 * against the play area; the state dump is built from that same list.
 */
#include "game/objects/standing_bottles.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/common/play_area.h"
#include "game/common/tags.h"

namespace game {

// The list is grouped by tag: objects tagged tags::bottle() come first, then those tagged
// tags::ballBottle().
std::vector<StandingBottle> standingBottles(const engine::Scene& scene) {
    std::vector<StandingBottle> out;
    for (const engine::Tag* tag : {&tags::bottle(), &tags::ballBottle()})
        scene.forEachWithTag(*tag, [&out](engine::GameObject* o) {
            const engine::Vec2 at = o->transform().position().xy();
            out.push_back({o->name(), at, onScreen(at)});
            return true;
        });
    return out;
}

bool bottleOutOfReach(const engine::Scene& scene) {
    bool out = false;
    for (const engine::Tag* tag : {&tags::bottle(), &tags::ballBottle()})
        scene.forEachWithTag(*tag, [&out](engine::GameObject* o) {
            out = !onScreen(o->transform().position().xy());
            return !out;
        });
    return out;
}

nlohmann::json standingBottlesJson(const engine::Scene& scene) {
    // Starts as an array, so a scene without bottles gives [] and not null.
    nlohmann::json out = nlohmann::json::array();
    for (const StandingBottle& b : standingBottles(scene))
        out.push_back({{"name", b.name}, {"position", {b.position.x, b.position.y}}, {"onScreen", b.onScreen}});
    return out;
}

}  // namespace game
