#pragma once
// A simulated advertising network with the shape of a mobile ad SDK: banner views,
// interstitials and the one rewarded video of the process, loaded with an AdRequest.
// No real network is involved; the stand-in behaves the way the app has to cope with:
//
//  * Loads are asynchronous. A load completes kLoadSeconds of unscaled time after it was
//    asked for, counted frame by frame, so a headless run at 1/60 s a frame always gets
//    its ad 30 frames later. With fill off every load fails ("no fill"); offline (set
//    here, or the platform reporting no network) every load fails with
//    "network unreachable".
//  * Events are delivered on the main thread in AdNetwork::beginFrame (the input phase,
//    before any first-frame hook), never from inside a call of the app: show() does not
//    raise "opening" at once, it is raised at the next frame's start. Events raised by
//    handlers wait for the next frame too.
//  * The banner is a strip at the bottom (or top) of the 1280 x 720 canvas. A banner view
//    is visible from its creation, as with real SDKs: its ad appears as soon as it loads
//    unless the app hides it. The interstitial and the rewarded video cover the whole
//    screen above everything else, with a close button (object "AdClose"); while one is
//    up, taps do not reach the game, and a press that began on the ad is kept from the
//    game until it lifts.
//  * The rewarded video runs kVideoSeconds of unscaled time. Watched to its end it raises
//    "rewarded" with the network's reward; closed earlier it only raises "closed".
//  * An interstitial or video is shown once: after show() it is no longer loaded.
//
// Install it after the input subsystems (it takes this frame's taps away from the game
// while a full-screen ad is up); handles find the running engine's network when made.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/sdk/ad_request.h"
#include "engine/sdk/overlay_input.h"
#include "engine/sdk/platform_event.h"

namespace engine {

class Engine;
class AdNetwork;
class AdOverlay;
namespace detail {
struct AdSlot;
enum class AdEvent : int;
}

enum class AdFormat { Banner, Interstitial, RewardedVideo };
const char* adFormatName(AdFormat format);

// Density-independent size of a banner; the canvas shows kCanvasPixelsPerUnit pixels per
// unit (a phone held sideways is about 360 units tall, the canvas 720 pixels).
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr float kCanvasPixelsPerUnit = 2;
    static constexpr AdSize standardBanner() { return {320, 50}; }
    constexpr bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

struct Reward {
    std::string type;
    double amount = 0;
    bool operator==(const Reward&) const = default;
};

// Every load asked of the network, in order, for tests and the log.
struct AdLoadRecord {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdRequest request;
    uint64_t frame = 0;  // the engine's frame count when it was asked for
};

class BannerAd {
public:
    BannerAd(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerAd();
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    // A new ad replaces the shown one when it arrives; "loaded" is raised each time.
    void load(const AdRequest& request);
    void show();
    void hide();
    // On screen: visible and holding an ad.
    bool isShown() const;
    bool isLoaded() const;
    const std::string& adUnitId() const;

    PlatformEvent<>& loaded();
    PlatformEvent<const std::string&>& failedToLoad();

private:
    std::shared_ptr<detail::AdSlot> slot_;
};

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    // Ignored (logged) while the ad is on screen or a load is under way.
    void load(const AdRequest& request);
    bool isLoaded() const;
    // Shows the loaded ad; without one, logged and ignored.
    void show();
    // Drops the ad this handle holds (shown or not); the handle can load again.
    void release();
    const std::string& adUnitId() const;

    PlatformEvent<>& loaded();
    PlatformEvent<const std::string&>& failedToLoad();
    PlatformEvent<>& opening();
    PlatformEvent<>& closed();
    PlatformEvent<>& leftApplication();

private:
    std::shared_ptr<detail::AdSlot> slot_;
};

// The process's one rewarded video, owned by the ad network. Handlers attached to it stay
// attached for the whole run.
class RewardedVideo {
public:
    // The running engine's, or null when no ad network is installed.
    static RewardedVideo* instance();

    // A load while one is under way joins it (recorded, but one answer); a load while a
    // video is loaded replaces it when the new one arrives.
    void load(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const;
    // Shows the loaded video; without one, logged and ignored.
    void show();

    PlatformEvent<>& loaded();
    PlatformEvent<const std::string&>& failedToLoad();
    PlatformEvent<>& opening();
    PlatformEvent<>& started();
    PlatformEvent<const Reward&>& rewarded();
    PlatformEvent<>& closed();
    PlatformEvent<>& leftApplication();

private:
    friend class AdNetwork;
    explicit RewardedVideo(std::shared_ptr<detail::AdSlot> slot) : slot_(std::move(slot)) {}
    std::shared_ptr<detail::AdSlot> slot_;
};

class AdNetwork : public Subsystem {
public:
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kVideoSeconds = 5;

    explicit AdNetwork(Engine& engine);
    ~AdNetwork() override;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // The running engine's network; null when none is installed.
    static AdNetwork* current();

    // Settings of the run (--ads nofill, --offline). They apply to loads that complete
    // after the change.
    void setFill(bool fill) { fill_ = fill; }
    bool fill() const { return fill_; }
    void setOffline(bool offline) { offline_ = offline; }
    // Offline by setting, or because the platform reports no network.
    bool offline() const;
    // What a video watched to its end grants (the ad unit's setting on a real network).
    void setReward(Reward reward) { reward_ = std::move(reward); }
    const Reward& reward() const { return reward_; }

    RewardedVideo& rewardedVideo() { return *rewarded_; }

    // --- what is on screen --------------------------------------------------------
    std::optional<AdFormat> fullScreenFormat() const;
    bool fullScreenShown() const { return fullScreenFormat().has_value(); }
    // Seconds of the shown video still to watch for the reward; 0 once earned.
    double videoSecondsLeft() const;
    bool rewardEarned() const;

    // --- the player's taps on a full-screen ad ---------------------------------------
    // What the close button does; tools and tests call it as a tap. Nothing when no
    // full-screen ad is up.
    void closeFullScreen();
    // What the ad's call-to-action does: the player follows the ad out of the app (only
    // logged here) and comes back to the ad.
    void openAdvertiser();

    // --- records ----------------------------------------------------------------------
    const std::vector<AdLoadRecord>& loadRequests() const { return loadRequests_; }
    int loadRequestCount(AdFormat format) const;

    void beginFrame(Engine& engine) override;

private:
    friend class BannerAd;
    friend class InterstitialAd;
    friend class RewardedVideo;
    struct Queued;

    // A slot of the running engine's network; an inert one without a network.
    static std::shared_ptr<detail::AdSlot> slotFor(AdFormat format, std::string adUnitId);
    std::shared_ptr<detail::AdSlot> makeSlot(AdFormat format, std::string adUnitId);
    void requestLoad(detail::AdSlot& slot, const AdRequest& request, const std::string& adUnitId);
    void showFullScreen(detail::AdSlot& slot);
    void queue(detail::AdSlot& slot, detail::AdEvent event, std::string message = {});
    void completeLoads();
    void advanceVideo();
    void deliver();
    void guardInput(Engine& engine);
    double now() const;
    detail::AdSlot* onScreen() const;
    void syncOverlay();

    Engine& engine_;
    bool fill_ = true;
    bool offline_ = false;
    Reward reward_{"Reward", 1};
    std::vector<std::weak_ptr<detail::AdSlot>> slots_;
    std::shared_ptr<detail::AdSlot> rewardedSlot_;
    std::unique_ptr<RewardedVideo> rewarded_;
    std::weak_ptr<detail::AdSlot> fullScreen_;
    static constexpr size_t kQueueRoom = 16;
    std::vector<Queued> queue_, delivering_;
    std::vector<AdLoadRecord> loadRequests_;
    std::unique_ptr<AdOverlay> overlay_;
    int adSerial_ = 0;  // picks the sample creative of each filled ad
    OverlayInputGuard inputGuard_;
};

}  // namespace engine
