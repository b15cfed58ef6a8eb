/*
 * Simulates loading, showing and closing ads on the engine's frame clock. Each handle owns a slot
 * holding its state and events, while the network keeps weak references and does the work. App
 * calls change a slot at once but only queue their events; beginFrame then handles input, finishes
 * due loads, advances the video and delivers the queue, in that order. One weak reference names
 * the full-screen ad, so at most one is up. After a change to what is on screen, syncOverlay hands
 * the overlay a fresh picture built from the slots.
 */
#include "engine/sdk/ad_network.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/sdk/ad_overlay.h"

namespace engine {
namespace {

// Unscaled time is summed from float frame times; a hair of slack keeps the 30th frame
// at 1/60 s from missing half a second by rounding.
constexpr double kSlack = 1e-6;

const char* kNoFill = "no fill: the network had no ad for this request";
const char* kUnreachable = "network unreachable";
const char* kNoUnitId = "no ad unit id given";

// RRGGBB, as the "color_bg" extra gives it; anything else is not a colour.
std::optional<Color> parseHexColour(const std::string& text) {
    // The length check also makes the three substr calls below stay in range; "#ff8000" has seven
    // characters and is refused.
    if (text.size() != 6) return std::nullopt;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        int value = 0;
        for (char c : text.substr(static_cast<size_t>(i) * 2, 2)) {
            int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0) return std::nullopt;
            // Two hex digits make one channel of 0 to 255: "ff8000" gives 15 * 16 + 15 = 255, then
            // 8 * 16 + 0 = 128, then 0.
            value = value * 16 + digit;
        }
        channels[i] = value;
    }
    return Color::rgb(channels[0], channels[1], channels[2]);
}

}  // namespace

namespace detail {

// The header declares this enum ahead with the same underlying type, int; the two declarations
// must keep agreeing.
enum class AdEvent : int { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };

// What a handle holds. The network keeps only weak references, so an ad whose handle is
// gone simply stops: no events, nothing on screen.
struct AdSlot : std::enable_shared_from_this<AdSlot> {
    AdFormat format = AdFormat::Banner;
    std::string adUnitId;
    AdNetwork* network = nullptr;  // null when made without a network, or once it is gone

    bool loading = false;
    // Unscaled time at which the load finishes; meaningful only while loading is true.
    double dueAt = 0;
    AdRequest request;  // of the load under way
    bool ready = false;  // holds an ad (a banner keeps showing its ad while reloading)
    // Outlives ready: showing a full-screen ad clears ready, but the overlay still draws from
    // this.
    AdCreative creative;

    bool visible = true;  // banners are visible from creation
    AdSize size;
    AdPosition position = AdPosition::Bottom;

    bool showing = false;  // full-screen ads
    double shownAt = 0;
    // Set once per showing, so a video left open after its end does not raise "rewarded" again.
    bool rewardGiven = false;

    PlatformEvent<> loaded;
    PlatformEvent<const std::string&> failedToLoad;
    PlatformEvent<> opening;
    PlatformEvent<> started;
    PlatformEvent<const Reward&> rewarded;
    PlatformEvent<> closed;
    PlatformEvent<> leftApplication;
};

}  // namespace detail

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::RewardedVideo: return "rewarded video";
    }
    // Reached only by a value outside the enum.
    return "ad";
}

// One event waiting for delivery. The weak slot lets a handle die in between; message is used by
// FailedToLoad alone.
struct AdNetwork::Queued {
    std::weak_ptr<detail::AdSlot> slot;
    detail::AdEvent event;
    std::string message;
};

// --- the network ------------------------------------------------------------------------

AdNetwork::AdNetwork(Engine& engine) : engine_(engine) {
    queue_.reserve(kQueueRoom);  // the events of a frame's finished loads and shows
    delivering_.reserve(kQueueRoom);
    // The network holds this slot strongly, unlike those of banners and interstitials, so handlers
    // attached to the video last as long as the network.
    rewardedSlot_ = makeSlot(AdFormat::RewardedVideo, "");
    rewarded_.reset(new RewardedVideo(rewardedSlot_));
    overlay_ = std::make_unique<AdOverlay>(engine);
}

// Handles may outlive the network. Clearing their back pointer turns their later loads and shows
// into logged no-ops instead of calls through a dangling pointer.
AdNetwork::~AdNetwork() {
    for (auto& weak : slots_)
        if (auto slot = weak.lock()) slot->network = nullptr;
}

AdNetwork* AdNetwork::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<AdNetwork>() : nullptr;
}

bool AdNetwork::offline() const {
    if (offline_) return true;
    // The platform knows whether the device has a network at all (the script's
    // "online 0" and --offline go there too).
    Platform* platform = engine_.subsystem<Platform>();
    // Without a platform subsystem the device counts as online.
    return platform && !platform->internetReachable();
}

double AdNetwork::now() const { return engine_.time().unscaledTime; }

std::shared_ptr<detail::AdSlot> AdNetwork::makeSlot(AdFormat format, std::string adUnitId) {
    auto slot = std::make_shared<detail::AdSlot>();
    slot->format = format;
    slot->adUnitId = std::move(adUnitId);
    slot->network = this;
    // Dead slots are swept out here, so the list does not grow with each handle ever made. The
    // survivors keep their creation order, which onScreen relies on.
    std::erase_if(slots_, [](const std::weak_ptr<detail::AdSlot>& w) { return w.expired(); });
    slots_.push_back(slot);
    return slot;
}

void AdNetwork::requestLoad(detail::AdSlot& slot, const AdRequest& request, const std::string& adUnitId) {
    // Recorded before the early return, so a request that joins a running load is counted too.
    loadRequests_.push_back({slot.format, adUnitId, request, engine_.time().frameCount});
    // The first request's ad unit and extras stay in force: asked at 0.0 s and again at 0.3 s, the
    // slot gets one answer at 0.5 s, built from the first request.
    if (slot.loading) return;  // the load under way answers this one too
    slot.loading = true;
    slot.adUnitId = adUnitId;
    slot.request = request;
    // ready is left alone, so an ad already held stays usable until the new one arrives.
    slot.dueAt = now() + kLoadSeconds;
}

void AdNetwork::queue(detail::AdSlot& slot, detail::AdEvent event, std::string message) {
    // weak_from_this works only for slots owned by a shared_ptr, which is why they are made with
    // make_shared.
    queue_.push_back({slot.weak_from_this(), event, std::move(message)});
}

int AdNetwork::loadRequestCount(AdFormat format) const {
    return static_cast<int>(std::count_if(loadRequests_.begin(), loadRequests_.end(),
                                          [format](const AdLoadRecord& r) { return r.format == format; }));
}

void AdNetwork::showFullScreen(detail::AdSlot& slot) {
    if (!slot.ready) {
        Log(std::string("ads: ") + adFormatName(slot.format) + " " + slot.adUnitId + " is not loaded; show ignored");
        return;
    }
    // Checked before any state changes, so a refused ad stays loaded and can be shown later.
    if (fullScreenShown()) {
        Log(std::string("ads: another full-screen ad is up; ") + adFormatName(slot.format) + " not shown");
        return;
    }
    slot.ready = false;  // an ad is shown once
    slot.showing = true;
    slot.shownAt = now();
    slot.rewardGiven = false;
    fullScreen_ = slot.weak_from_this();
    queue(slot, detail::AdEvent::Opening);
    // Queued after Opening, and delivery keeps that order.
    if (slot.format == AdFormat::RewardedVideo) queue(slot, detail::AdEvent::Started);
    syncOverlay();
}

std::optional<AdFormat> AdNetwork::fullScreenFormat() const {
    auto slot = fullScreen_.lock();
    if (!slot || !slot->showing) return std::nullopt;
    return slot->format;
}

double AdNetwork::videoSecondsLeft() const {
    auto slot = fullScreen_.lock();
    if (!slot || !slot->showing || slot->format != AdFormat::RewardedVideo || slot->rewardGiven) return 0;
    // Shown at 12.0 s and asked at 14.0 s, this gives 5 - 2 = 3. The clamp covers a call made
    // after the time has run out but before advanceVideo has granted the reward.
    return std::max(0.0, kVideoSeconds - (now() - slot->shownAt));
}

bool AdNetwork::rewardEarned() const {
    auto slot = fullScreen_.lock();
    return slot && slot->showing && slot->rewardGiven;
}

// Needs no slot argument because only one ad can be up. Clearing fullScreen_ lets another ad be
// shown straight away, even before "closed" has been delivered.
void AdNetwork::closeFullScreen() {
    auto slot = fullScreen_.lock();
    if (!slot || !slot->showing) return;
    slot->showing = false;
    fullScreen_.reset();
    queue(*slot, detail::AdEvent::Closed);
    syncOverlay();
}

void AdNetwork::openAdvertiser() {
    auto slot = fullScreen_.lock();
    if (!slot || !slot->showing) return;
    Log(std::string("ads: the player followed the ") + adFormatName(slot->format) + " to the advertiser");
    // The ad stays up; showing is not touched, so the player still has to close it.
    queue(*slot, detail::AdEvent::LeftApplication);
}

// --- the frame ----------------------------------------------------------------------------

void AdNetwork::beginFrame(Engine& engine) {
    // Input goes first, so the "closed" event of a tap is delivered in this same frame. It also
    // means that a video closed in the frame its time runs out earns no reward, since advanceVideo
    // then finds nothing showing.
    guardInput(engine);
    completeLoads();
    advanceVideo();
    deliver();
    // Runs last to pick up what handlers changed and to refresh the countdown.
    syncOverlay();
}

void AdNetwork::guardInput(Engine& engine) {
    InputState& in = engine.input();
    // Taken before the taps are handled: the tap that closes the ad makes fullScreenShown() false,
    // yet the guard must still treat this frame's input as the ad's.
    bool up = fullScreenShown();
    if (up) {
        if (overlay_) overlay_->handleInput(in, *this);
        if (in.backPressed) closeFullScreen();  // the phone's back button closes the ad
    }
    inputGuard_.apply(in, up);
}

// Finishes each load that has come due. Handlers do not run here, only events are queued, so no
// new handle can change slots_ during the loop.
void AdNetwork::completeLoads() {
    double t = now();
    for (auto& weak : slots_) {
        auto slot = weak.lock();
        if (!slot || !slot->loading || t + kSlack < slot->dueAt) continue;
        slot->loading = false;
        // The first matching cause wins: offline, then no fill, then an empty unit id. All are
        // looked at now rather than when the load was asked for.
        std::string failure = offline() ? kUnreachable : !fill_ ? kNoFill : slot->adUnitId.empty() ? kNoUnitId : "";
        if (!failure.empty()) {
            queue(*slot, detail::AdEvent::FailedToLoad, failure);
            // A failure leaves ready and creative as they were, so a banner with an older ad goes
            // on showing it.
            continue;
        }
        AdCreative creative;
        // Advances only on a filled load, so failures do not skip a sample.
        creative.sample = adSerial_++;
        creative.test = !slot->request.testDevices().empty();
        if (auto colour = slot->request.extra("color_bg")) {
            if (auto parsed = parseHexColour(*colour))
                creative.background = *parsed;
            else
                Log("ads: color_bg \"" + *colour + "\" is not RRGGBB; the ad keeps its own colour");
        }
        slot->creative = creative;
        slot->ready = true;
        queue(*slot, detail::AdEvent::Loaded);
    }
}

void AdNetwork::advanceVideo() {
    auto slot = fullScreen_.lock();
    if (!slot || !slot->showing || slot->format != AdFormat::RewardedVideo || slot->rewardGiven) return;
    // A video shown at 10.0 s is due at 15.0 s. The reward does not close it; it stays up until
    // closeFullScreen is called.
    if (now() - slot->shownAt + kSlack < kVideoSeconds) return;
    slot->rewardGiven = true;
    queue(*slot, detail::AdEvent::Rewarded);
}

void AdNetwork::deliver() {
    // The due events move to the kept second list (their handlers may queue more, into
    // the first), so neither list is ever made anew.
    std::vector<Queued>& due = delivering_;
    due.swap(queue_);
    for (Queued& q : due) {
        // The strong reference lasts through the handlers, so one of them may destroy its own ad
        // handle without freeing the event being raised.
        auto slot = q.slot.lock();
        if (!slot) continue;  // its handle is gone
        switch (q.event) {
            case detail::AdEvent::Loaded: slot->loaded.raise(); break;
            case detail::AdEvent::FailedToLoad: slot->failedToLoad.raise(q.message); break;
            case detail::AdEvent::Opening: slot->opening.raise(); break;
            case detail::AdEvent::Started: slot->started.raise(); break;
            // The reward is read at delivery, so a setReward made before then applies.
            case detail::AdEvent::Rewarded: slot->rewarded.raise(reward_); break;
            case detail::AdEvent::Closed: slot->closed.raise(); break;
            case detail::AdEvent::LeftApplication: slot->leftApplication.raise(); break;
        }
    }
    // clear keeps the capacity, which the next swap hands back to queue_.
    due.clear();
}

// With several visible, loaded banners the one created first wins. The returned pointer is not
// owning; the banner's handle keeps the slot alive while syncOverlay reads it.
detail::AdSlot* AdNetwork::onScreen() const {
    for (auto& weak : slots_)
        if (auto slot = weak.lock(); slot && slot->format == AdFormat::Banner && slot->visible && slot->ready)
            return slot.get();
    return nullptr;
}

void AdNetwork::syncOverlay() {
    if (!overlay_) return;
    // Starts empty each time, so whatever is no longer up drops off the screen without being
    // removed explicitly.
    AdScreen screen;
    if (detail::AdSlot* banner = onScreen()) {
        screen.banner = banner->creative;
        screen.bannerSize = banner->size;
        screen.bannerPosition = banner->position;
    }
    if (auto slot = fullScreen_.lock(); slot && slot->showing) {
        screen.fullScreen = slot->format;
        screen.fullScreenCreative = slot->creative;
        screen.secondsLeft = videoSecondsLeft();
        screen.rewardEarned = slot->rewardGiven;
    }
    overlay_->show(screen, *this);
}

// --- banner -----------------------------------------------------------------------------

std::shared_ptr<detail::AdSlot> AdNetwork::slotFor(AdFormat format, std::string adUnitId) {
    // The choice is made once: a handle created before the network is installed is not attached to
    // it later.
    if (AdNetwork* network = current()) return network->makeSlot(format, std::move(adUnitId));
    auto slot = std::make_shared<detail::AdSlot>();  // inert: nothing will ever load
    slot->format = format;
    slot->adUnitId = std::move(adUnitId);
    return slot;
}

namespace {

// Gate for calls that need the network. It is null for an inert slot and after the network's
// destructor has run.
bool reachable(const detail::AdSlot& slot, const char* what) {
    if (slot.network) return true;
    Log(std::string("ads: no ad network is running; ") + adFormatName(slot.format) + " " + what + " ignored");
    return false;
}

}  // namespace

BannerAd::BannerAd(std::string adUnitId, AdSize size, AdPosition position)
    : slot_(AdNetwork::slotFor(AdFormat::Banner, std::move(adUnitId))) {
    slot_->size = size;
    slot_->position = position;
}

// The network pointer lives in the slot, so it is copied before the reset; the reset comes before
// the sync so that the strip disappears. If a handler destroys its own banner, deliver still holds
// the slot, and the sync at the end of beginFrame removes the strip.
BannerAd::~BannerAd() {
    AdNetwork* network = slot_->network;
    slot_.reset();
    if (network) network->syncOverlay();
}

void BannerAd::load(const AdRequest& request) {
    if (reachable(*slot_, "load")) slot_->network->requestLoad(*slot_, request, slot_->adUnitId);
}

void BannerAd::show() {
    slot_->visible = true;
    if (slot_->network) slot_->network->syncOverlay();
}

void BannerAd::hide() {
    // Only visibility changes: the ad and any running load are kept, so show() can bring the
    // banner back without a new load.
    slot_->visible = false;
    if (slot_->network) slot_->network->syncOverlay();
}

bool BannerAd::isShown() const { return slot_->visible && slot_->ready; }
bool BannerAd::isLoaded() const { return slot_->ready; }
const std::string& BannerAd::adUnitId() const { return slot_->adUnitId; }
PlatformEvent<>& BannerAd::loaded() { return slot_->loaded; }
PlatformEvent<const std::string&>& BannerAd::failedToLoad() { return slot_->failedToLoad; }

// --- interstitial -------------------------------------------------------------------------

InterstitialAd::InterstitialAd(std::string adUnitId) : slot_(AdNetwork::slotFor(AdFormat::Interstitial, std::move(adUnitId))) {}

// Takes an ad that is up off the screen without a "closed" event, because events need a living
// slot. Both values are read before the reset, which may free it.
InterstitialAd::~InterstitialAd() {
    AdNetwork* network = slot_->network;
    bool wasUp = slot_->showing;
    slot_.reset();
    if (network && wasUp) network->syncOverlay();
}

void InterstitialAd::load(const AdRequest& request) {
    if (!reachable(*slot_, "load")) return;
    // A finished load overwrites the slot's creative, which is also what the overlay draws for the
    // ad on screen.
    if (slot_->showing) {
        Log("ads: interstitial " + slot_->adUnitId + " is on screen; load ignored");
        return;
    }
    slot_->network->requestLoad(*slot_, request, slot_->adUnitId);
}

bool InterstitialAd::isLoaded() const { return slot_->ready; }

void InterstitialAd::show() {
    if (reachable(*slot_, "show")) slot_->network->showFullScreen(*slot_);
}

void InterstitialAd::release() {
    slot_->ready = false;
    // This slot's showing flag means it is the one full-screen ad, so the general close hits the
    // right one. "closed" follows in a later delivery if the handle still exists.
    if (slot_->showing && slot_->network) slot_->network->closeFullScreen();
}

const std::string& InterstitialAd::adUnitId() const { return slot_->adUnitId; }
PlatformEvent<>& InterstitialAd::loaded() { return slot_->loaded; }
PlatformEvent<const std::string&>& InterstitialAd::failedToLoad() { return slot_->failedToLoad; }
PlatformEvent<>& InterstitialAd::opening() { return slot_->opening; }
PlatformEvent<>& InterstitialAd::closed() { return slot_->closed; }
PlatformEvent<>& InterstitialAd::leftApplication() { return slot_->leftApplication; }

// --- rewarded video -----------------------------------------------------------------------

RewardedVideo* RewardedVideo::instance() {
    AdNetwork* network = AdNetwork::current();
    return network ? &network->rewardedVideo() : nullptr;
}

void RewardedVideo::load(const AdRequest& request, const std::string& adUnitId) {
    // The unit id comes with each load, since the shared slot is created with an empty one;
    // requestLoad stores it unless a load is already running.
    if (reachable(*slot_, "load")) slot_->network->requestLoad(*slot_, request, adUnitId);
}

bool RewardedVideo::isLoaded() const { return slot_->ready; }

void RewardedVideo::show() {
    if (reachable(*slot_, "show")) slot_->network->showFullScreen(*slot_);
}

PlatformEvent<>& RewardedVideo::loaded() { return slot_->loaded; }
PlatformEvent<const std::string&>& RewardedVideo::failedToLoad() { return slot_->failedToLoad; }
PlatformEvent<>& RewardedVideo::opening() { return slot_->opening; }
PlatformEvent<>& RewardedVideo::started() { return slot_->started; }
PlatformEvent<const Reward&>& RewardedVideo::rewarded() { return slot_->rewarded; }
PlatformEvent<>& RewardedVideo::closed() { return slot_->closed; }
PlatformEvent<>& RewardedVideo::leftApplication() { return slot_->leftApplication; }

}  // namespace engine
