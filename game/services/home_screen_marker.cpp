/*
 * Searches the running scene for a HomeScreenMarker, and answers false when there is no engine.
 */
#include "game/services/home_screen_marker.h"

#include "engine/core/engine.h"

namespace game {

bool homeScreenIsLoaded() {
    engine::Engine* e = engine::Engine::currentOrNull();
    return e && e->scene().findObjectOfType<HomeScreenMarker>() != nullptr;
}

}  // namespace game
