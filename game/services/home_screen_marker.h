#pragma once
// How the services tell the home screen from a level: the rewarded video's reward goes
// to the ball store while the home screen (with the store) is loaded, and to the level
// otherwise. The home screen's controller, HomeManager, makes itself known by being a
// HomeScreenMarker: it derives from this class instead of engine::Component, so "the
// scene holds a HomeManager" is exactly what homeScreenIsLoaded() asks. (A home scene
// built without a HomeManager can carry a plain HomeScreenMarker on any object instead.)
#include "engine/core/component.h"

namespace game {

class HomeScreenMarker : public engine::Component {};

// An active HomeScreenMarker (a HomeManager) is in the running scene.
bool homeScreenIsLoaded();

}  // namespace game
