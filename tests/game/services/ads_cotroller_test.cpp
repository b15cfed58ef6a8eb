/*
 * Drives the banner and interstitial controller through its static calls and checks the simulated
 * network for what was loaded and shown. Both ads are asked for when the controller starts on the
 * first frame, the banner first and the interstitial second, and some tests index the load records
 * by that order. The banner stays hidden until a call shows it, while the interstitial is shown
 * once, released on close and loaded again.
 */
#include "game/services/ads_cotroller.h"

#include <gtest/gtest.h>

#include "tests/game/services/services_rig.h"

namespace game::test {
namespace {

using engine::AdFormat;

class AdsCotrollerTest : public ServicesRig {
protected:
    // Null until the controller has started, which takes one frame after startGame().
    AdsCotroller* controller() const { return AdsCotroller::instance.get(); }
    bool bannerOnScreen() { return engine_.scene().find("AdBanner") != nullptr; }
};

TEST_F(AdsCotrollerTest, TheBannerLoadsHiddenAndShowsOnlyWhenAScreenAsksForIt) {
    startGame();
    run(1);  // the controller starts and asks for both ads
    ASSERT_NE(controller(), nullptr);
    EXPECT_EQ(loads(AdFormat::Banner), 1);
    EXPECT_EQ(network->loadRequests()[0].adUnitId, "test/banner");
    bool everDrawn = false;
    // Looks on each frame, since a banner drawn briefly on arrival would be missed by one check at
    // the end. The loop covers frames 2 to 36 and the ad arrives on frame 31.
    for (int i = 0; i < kReplyFrames + 5; ++i) {
        run(1);
        everDrawn |= bannerOnScreen();
    }
    EXPECT_TRUE(controller()->bannerView->isLoaded());
    EXPECT_FALSE(controller()->bannerView->isShown());
    EXPECT_FALSE(everDrawn);

    AdsCotroller::ShowAds_banner();
    EXPECT_TRUE(controller()->bannerView->isShown());
    // isShown() changes within the call; the scene's banner object is looked for after one more
    // frame.
    run(1);
    EXPECT_TRUE(bannerOnScreen());
    AdsCotroller::HideAds();
    EXPECT_FALSE(controller()->bannerView->isShown());
    run(1);
    EXPECT_FALSE(bannerOnScreen());
}

TEST_F(AdsCotrollerTest, ABannerAskedForBeforeItsAdArrivesIsHiddenWhenItArrives) {
    startGame();
    run(10);
    // Called on frame 10, while the ad arrives on frame 31. The arrival hides the banner, so an
    // early request is lost and has to be repeated.
    AdsCotroller::ShowAds_banner();
    run(kReplyFrames);
    EXPECT_TRUE(controller()->bannerView->isLoaded());
    EXPECT_FALSE(controller()->bannerView->isShown());
}

struct NothingLoaded {
    const char* name;
    bool fill;
    int framesBefore;  // after the controller's start
};

class ShowAdsWithNothingLoaded : public AdsCotrollerTest, public ::testing::WithParamInterface<NothingLoaded> {};

TEST_P(ShowAdsWithNothingLoaded, DoesNothingAndAsksForNothing) {
    network->setFill(GetParam().fill);
    startGame();
    run(1 + GetParam().framesBefore);
    AdsCotroller::ShowAds();
    // In the StillLoading case ShowAds() comes on frame 11 and the ad arrives on frame 31. Running
    // on to frame 101 shows that the early call is not remembered and carried out then.
    run(kReplyFrames * 3);
    EXPECT_FALSE(network->fullScreenShown());
    // A failed interstitial is not retried either: one load in all.
    EXPECT_EQ(loads(AdFormat::Interstitial), 1);
}

// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores but no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ShowAdsWithNothingLoaded,
                         ::testing::Values(NothingLoaded{"StillLoading", true, 10},
                                           NothingLoaded{"LoadFailed", false, kReplyFrames + 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsCotrollerTest, AClosedInterstitialIsReleasedAndTheNextLoadedWithTheSameRequest) {
    startGame();
    run(1 + kReplyFrames);
    AdsCotroller::ShowAds();
    EXPECT_EQ(network->fullScreenFormat(), std::optional<AdFormat>(AdFormat::Interstitial));
    run(20);
    network->closeFullScreen();
    run(1);  // the closed report arrives, and with it the next load
    const uint64_t closedAt = frame();
    ASSERT_EQ(loads(AdFormat::Interstitial), 2);
    const auto& reload = network->loadRequests().back();
    EXPECT_EQ(reload.format, AdFormat::Interstitial);
    EXPECT_EQ(reload.frame, closedAt);
    EXPECT_EQ(reload.adUnitId, "test/interstitial");
    // Record 1 is the first interstitial load, because record 0 is the banner's.
    EXPECT_EQ(reload.request, network->loadRequests()[1].request);
    EXPECT_EQ(reload.request, controller()->request);

    // The reload went out on frame 52, so it is due on frame 82; this run ends on frame 81.
    run(kReplyFrames - 1);
    AdsCotroller::ShowAds();  // not there yet
    EXPECT_FALSE(network->fullScreenShown());
    run(1);
    AdsCotroller::ShowAds();
    EXPECT_TRUE(network->fullScreenShown());
    // The early ShowAds() did not ask for another ad, unlike the rewarded video's refused show.
    EXPECT_EQ(loads(AdFormat::Interstitial), 2);
}

TEST_F(AdsCotrollerTest, WithoutAStartedControllerTheStaticsDoNothing) {
    AdsCotroller::ShowAds_banner();
    AdsCotroller::HideAds();
    AdsCotroller::ShowAds();
    startGame();  // made, not started yet
    AdsCotroller::ShowAds_banner();
    AdsCotroller::ShowAds();
    EXPECT_EQ(controller(), nullptr);
    EXPECT_TRUE(network->loadRequests().empty());
}

TEST_F(AdsCotrollerTest, TheControllerSurvivesSceneLoadsAndACopyInALaterSceneRemovesItself) {
    // The banner id "copy" marks the second controller's settings. A banner count that stays at 1
    // shows that it never got as far as loading.
    engine_.scenes().set(kLevelScene, "level with its own controller", [](engine::Scene& s) {
        s.createObject("Ads")->addComponent<AdsCotroller>()->AndroidBannerID = "copy";
    });
    startGame();
    run(1 + kReplyFrames);
    AdsCotroller* first = controller();
    engine_.loadSceneNow(kLevelScene);
    run(kReplyFrames * 2);
    EXPECT_EQ(controller(), first);
    EXPECT_EQ(engine_.scene().find("Ads"), nullptr);
    EXPECT_EQ(engine_.scene().findObjectsOfType<AdsCotroller>().size(), 1u);
    EXPECT_EQ(loads(AdFormat::Banner), 1);
    AdsCotroller::ShowAds_banner();
    EXPECT_TRUE(first->bannerView->isShown());
}

}  // namespace
}  // namespace game::test
