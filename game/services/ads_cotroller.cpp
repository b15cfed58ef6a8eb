/*
 * Sets up one banner and one interstitial in start(), then serves static show and hide calls
 * through the shared instance, which do nothing while that instance or its ad is missing.
 */
#include "game/services/ads_cotroller.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

// instance is set in start(), so this check recognises only a controller that has already started.
void AdsCotroller::awake() {
    if (instance) scene().destroy(&gameObject());
}

void AdsCotroller::start() {
    scene().dontDestroyOnLoad(&gameObject());
    instance = this;

    bannerView = std::make_unique<engine::BannerAd>(AndroidBannerID, engine::AdSize::standardBanner(),
                                                      engine::AdPosition::Bottom);
    bannerView->loaded().subscribe([this] { HandleOnAdLoaded(); });
    bannerView->load(engine::AdRequest::Builder().build());

    interstitial = std::make_unique<engine::InterstitialAd>(AndroidInterstitialID);
    interstitial->closed().subscribe([this] { HandleOnAdClosed(); });
    // Kept in the member because HandleOnAdClosed loads with it again after each close.
    request = engine::AdRequest::Builder().build();
    interstitial->load(request);
}

void AdsCotroller::HandleOnAdLoaded() { bannerView->hide(); }

void AdsCotroller::HandleOnAdClosed() {
    interstitial->release();
    interstitial->load(request);
}

void AdsCotroller::ShowAds_banner() {
    if (instance && instance->bannerView) instance->bannerView->show();
}

void AdsCotroller::HideAds() {
    if (instance && instance->bannerView) instance->bannerView->hide();
}

void AdsCotroller::ShowAds() {
    if (instance && instance->interstitial && instance->interstitial->isLoaded()) instance->interstitial->show();
}

}  // namespace game
