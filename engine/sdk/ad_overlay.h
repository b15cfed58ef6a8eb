#pragma once
// How the simulated ad network looks: the banner strip and the full-screen interstitial
// and rewarded video, drawn with the UI kit on a canvas of their own that sorts above
// every game canvas and survives scene loads. The network says what is on screen after
// every change (show); the overlay builds its objects on first need and keeps them.
//
// Objects scripts and state dumps see: "AdBanner", "AdFullScreen", "AdClose" (the close
// button of the full-screen ad), "AdAction" (its call-to-action), "AdCountdown" (the
// video's countdown text).
#include <memory>
#include <optional>

#include "engine/core/input_state.h"
#include "engine/core/math.h"
#include "engine/sdk/ad_network.h"

namespace engine {

class Engine;

// The content of one filled ad: which of the sample advertisers it shows, its
// background (from the request's "color_bg"), and whether it is a test ad.
struct AdCreative {
    int sample = 0;
    std::optional<Color> background;
    bool test = false;
};

struct AdScreen {
    std::optional<AdCreative> banner;  // a banner is on screen
    AdSize bannerSize;
    AdPosition bannerPosition = AdPosition::Bottom;

    std::optional<AdFormat> fullScreen;  // interstitial or rewarded video up
    AdCreative fullScreenCreative;
    double secondsLeft = 0;  // video: still to watch for the reward
    bool rewardEarned = false;
};

class AdOverlay {
public:
    explicit AdOverlay(Engine& engine);
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    void show(const AdScreen& screen, AdNetwork& network);
    // While a full-screen ad is up: a tap released on its close button closes it, one on
    // its call-to-action follows the ad. The network then takes the input from the game.
    void handleInput(const InputState& input, AdNetwork& network);

private:
    struct Parts;
    void build(AdNetwork& network);
    void fillBanner(const AdScreen& screen);
    void fillFullScreen(const AdScreen& screen);

    Engine& engine_;
    std::unique_ptr<Parts> parts_;
};

}  // namespace engine
