#pragma once
// The game's long-lived service objects, made once at set-up before the first scene:
// "AdsCotroller" (banner and interstitial), "AdmobController" (rewarded video) and
// "ScoreReporter" (the score restore after sign-in), each on an object of that name
// that survives every scene load. The game-services client gets the catalogue of
// leaderboards and achievements.
//
// The engine's AdNetwork and GameServices should be installed first (after the input),
// with the run's settings and data folder; one that is missing is added with defaults
// (ads filled, services data in memory only).
#include <filesystem>

#include "engine/core/engine.h"
#include "game/services/services_config.h"

namespace game {

// Reads `servicesFile` (the content folder's services.json). A file that does not pass
// is logged as an error and the objects are still made, with no identifiers: every ad
// then fails to load and every score is refused, and the game plays on.
void installServices(engine::Engine& engine, const std::filesystem::path& servicesFile);
void installServices(engine::Engine& engine, const ServicesConfig& config);

}  // namespace game
