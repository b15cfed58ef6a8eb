#pragma once
// A headless run with the simulated ad network and game services, the game's service
// objects installed as at start-up, and two scenes to move between: the home screen
// (build index 0, with its HomeManager stand-in) and a level (build index 2).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"
#include "game/common/global_value.h"
#include "game/services/admob_controller.h"
#include "game/services/ads_cotroller.h"
#include "game/services/home_screen_marker.h"
#include "game/services/install_services.h"
#include "game/services/score_reporter.h"

namespace game::test {

// Fixed frames of 1/60 s: the network and the client answer after 30 of them.
inline constexpr int kReplyFrames = 30;
inline constexpr int kVideoFrames = 300;
inline constexpr int kHomeScene = 0;
inline constexpr int kLevelScene = 2;

inline ServicesConfig sampleConfig() {
    ServicesConfig c;
    c.bannerId = "test/banner";
    c.interstitialId = "test/interstitial";
    c.rewardedVideoId = "test/rewarded";
    c.testDeviceId = "00112233445566778899AABBCCDDEEFF";
    c.catalogue.leaderboards = {{"leaderboard_velmora", "test.board", "Highest level"}};
    c.catalogue.achievements = {{"proficent", "test.proficient", "Proficient", "Unlock level 11"}};
    return c;
}

// What the home screen's HomeManager is to the services.
class HomeManagerStandIn : public HomeScreenMarker {};

class ServicesRig : public ::testing::Test {
protected:
    void SetUp() override {
        GlobalValue::resetForTests();
        engine::LogBook::setEcho(false);
        engine::LogBook::clear();
        prefs = &engine_.addSubsystem(std::make_unique<engine::PrefsService>());
        network = &engine_.addSubsystem(std::make_unique<engine::AdNetwork>(engine_));
        services = &engine_.addSubsystem(std::make_unique<engine::GameServices>(engine_));
        engine_.scenes().set(kHomeScene, "home", [](engine::Scene& s) {
            s.createObject("HomeManager")->addComponent<HomeManagerStandIn>();
        });
        engine_.scenes().set(1, "map", [](engine::Scene&) {});
        engine_.scenes().set(kLevelScene, "level", [](engine::Scene&) {});
    }
    void TearDown() override { engine::LogBook::setEcho(true); }

    // Start-up as the game does it: the services, then the first scene.
    void startGame(int scene = kHomeScene, const ServicesConfig& config = sampleConfig()) {
        installServices(engine_, config);
        engine_.loadSceneNow(scene);
    }
    void run(int frames) { engine_.runFrames(frames); }
    uint64_t frame() { return engine_.time().frameCount; }
    int loads(engine::AdFormat f) const { return network->loadRequestCount(f); }

    engine::Engine engine_;
    engine::PrefsService* prefs = nullptr;
    engine::AdNetwork* network = nullptr;
    engine::GameServices* services = nullptr;
};

}  // namespace game::test
