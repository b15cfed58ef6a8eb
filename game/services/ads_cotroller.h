#pragma once
// The banner and the interstitial of the whole run. Loads both once when it starts,
// keeps the banner hidden until a screen asks for it (the banner shows by itself when
// its ad arrives, so every load report hides it again), and lets any screen show and
// hide the banner and show a loaded interstitial without holding a reference. After an
// interstitial closes, the next one is loaded into the same handle with the request
// the first was loaded with; one that fails to load is not retried.
//
// The first controller that starts stays for the whole run; a copy brought by a later
// scene removes its object at creation.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/sdk/ad_network.h"

namespace game {

class AdsCotroller : public engine::Component {
public:
    std::string AndroidBannerID;        // ad unit of the banner (content/services.json)
    std::string AndroidInterstitialID;  // ad unit of the interstitial
    static inline engine::Handle<AdsCotroller> instance;  // the controller that started last
    std::unique_ptr<engine::BannerAd> bannerView;
    std::unique_ptr<engine::InterstitialAd> interstitial;
    engine::AdRequest request;  // the interstitial's first request, reused for every reload

    void awake() override;
    void start() override;

    // Each does nothing without a started controller.
    static void ShowAds_banner();
    static void HideAds();
    // Shows the interstitial if one is loaded; otherwise nothing, and nothing is asked for.
    static void ShowAds();

private:
    void HandleOnAdLoaded();
    void HandleOnAdClosed();
};

}  // namespace game
