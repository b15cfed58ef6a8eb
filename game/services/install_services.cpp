/*
 * Prepares the ad and game-service objects for the whole run. The file overload reads the
 * configuration and passes it to the other one, which makes sure both engine subsystems exist,
 * hands over the catalogue, and creates three persistent objects carrying the configured
 * identifiers.
 */
#include "game/services/install_services.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"
#include "game/services/admob_controller.h"
#include "game/services/ads_cotroller.h"
#include "game/services/score_reporter.h"

namespace game {
namespace {

engine::GameObject* persistentObject(engine::Scene& scene, const char* name) {
    engine::GameObject* o = scene.createObject(name);
    // Marked now, not in a first-frame hook: the first scene may load before any frame.
    scene.dontDestroyOnLoad(o);
    return o;
}

}  // namespace

void installServices(engine::Engine& engine, const std::filesystem::path& servicesFile) {
    // Stays default-constructed if loading throws, and is installed all the same. Only
    // ServicesConfigError is caught; other exceptions reach the caller.
    ServicesConfig config;
    try {
        config = loadServicesConfig(servicesFile);
    } catch (const ServicesConfigError& e) {
        engine::LogError(std::string("services: ") + e.what() + "; ads and game services run without identifiers");
    }
    installServices(engine, config);
}

void installServices(engine::Engine& engine, const ServicesConfig& config) {
    engine::Scene& scene = engine.scene();
    // An existing AdsCotroller stands for a finished installation, so this check comes before
    // anything is added or changed.
    if (scene.findObjectOfType<AdsCotroller>()) {
        engine::LogError("services: installed twice; the second call is ignored");
        return;
    }
    if (!engine.subsystem<engine::AdNetwork>()) engine.addSubsystem(std::make_unique<engine::AdNetwork>(engine));
    auto* services = engine.subsystem<engine::GameServices>();
    if (!services) services = &engine.addSubsystem(std::make_unique<engine::GameServices>(engine));
    services->setCatalogue(config.catalogue);

    // Every field is set before any creation hook runs.
    engine::Scene::BuildScope scope(scene);
    auto* ads = persistentObject(scene, "AdsCotroller")->addComponent<AdsCotroller>();
    ads->AndroidBannerID = config.bannerId;
    ads->AndroidInterstitialID = config.interstitialId;
    auto* video = persistentObject(scene, "AdmobController")->addComponent<AdmobController>();
    video->rewardBasedVideoID = config.rewardedVideoId;
    video->testDeviceID = config.testDeviceId;
    persistentObject(scene, "ScoreReporter")->addComponent<Quarn::ScoreReporter>();
}

}  // namespace game
