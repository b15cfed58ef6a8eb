/*
 * Checks the simulated ad network inside a running Engine, from a load request to the ad on screen
 * and the player's taps on it. The tests step the engine by whole frames and tag events with the
 * frame they arrive in, so timing is pinned exactly. Ad handles take no network argument and use
 * the one added to the engine, so it has to be added before they load. The fixtures build on each
 * other: AdNetworkTest adds a fake finger and the network, RewardedVideoTest puts a video on
 * screen, and AdScreenTest adds the UI with a game button beneath it.
 */
#include "engine/sdk/ad_network.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/sdk/fake_finger.h"

namespace engine {
namespace {

using test::FakeFinger;

// Fixed frames of 1/60 s: half a second is 30 frames, the video's 5 s are 300.
constexpr int kLoadFrames = 30;
constexpr int kVideoFrames = 300;

// Writes what the frame loop did into a shared list, to check where events land.
class FrameNotes : public Component {
public:
    // The list is held by reference and written on each update, so no frame may run once the list
    // is gone.
    explicit FrameNotes(std::vector<std::string>& notes) : notes_(notes) {}
    void update() override {
        notes_.push_back("update@" + std::to_string(GameTime().frameCount));
        // Runs after the note is written, so a hook finds its own frame's update entry already
        // last in the list.
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;

private:
    std::vector<std::string>& notes_;
};

// What the game would see of the primary pointer, frame by frame.
class PointerWatcher : public Component {
public:
    void update() override {
        const InputState& in = Engine::current().input();
        if (in.pointerDown) ++downs;
        if (in.pointerUp) ++ups;
        if (in.pointerHeld) ++heldFrames;
    }
    // downs and ups count changes while heldFrames counts frames, so a sum of 0 means that not
    // even one frame of holding got through.
    int downs = 0, ups = 0, heldFrames = 0;
};

class AdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log is reached through static calls and not through the engine, so lines left by an
        // earlier test have to be cleared or contains could match them.
        LogBook::setEcho(false);
        LogBook::clear();
        // Ownership moves to the engine. The pointers kept here only borrow, and are valid as long
        // as the engine is.
        input = &engine.addSubsystem(std::make_unique<FakeFinger>());
        network = &engine.addSubsystem(std::make_unique<AdNetwork>(engine));
    }
    // Reads the frame counter when called, so it has to be called inside the event handler to
    // record when the event arrived.
    std::string frameTag(const std::string& what) {
        return what + "@" + std::to_string(engine.time().frameCount);
    }

    Engine engine;
    FakeFinger* input = nullptr;
    AdNetwork* network = nullptr;
    std::vector<std::string> events;
};

AdRequest plainRequest() { return AdRequest::Builder().build(); }

// --- requests ------------------------------------------------------------------------------

TEST(AdRequestTest, KeepsEverySettingInTheOrderGiven) {
    AdRequest r = AdRequest::Builder()
                      .addTestDevice("SIMULATOR")
                      .addTestDevice("0123456789ABCDEF0123456789ABCDEF")
                      .addKeyword("game")
                      .setChildDirected(false)
                      .addExtra("color_bg", "9B30FF")
                      .build();
    EXPECT_EQ(r.testDevices(), (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords(), std::vector<std::string>{"game"});
    // A setting of false is kept apart from no setting at all: here it is described as
    // "child-directed no", while the plain request below returns nullopt.
    EXPECT_EQ(r.childDirected(), std::optional<bool>(false));
    EXPECT_EQ(r.extra("color_bg"), std::optional<std::string>("9B30FF"));
    EXPECT_EQ(r.describe(),
              "test devices [SIMULATOR, 0123456789ABCDEF0123456789ABCDEF], keywords [game], child-directed no, "
              "color_bg=9B30FF");
    AdRequest plain = plainRequest();
    EXPECT_EQ(plain.childDirected(), std::nullopt);
    EXPECT_EQ(plain.describe(), "plain");
    EXPECT_FALSE(plain == r);
}

// --- loading --------------------------------------------------------------------------------

// Each kind of ad, driven through the same three questions.
struct Kind {
    const char* name;
    AdFormat format;
    // Does the load only when run, so each kind of ad is asked for at its own frame and not all at
    // once.
    std::function<void(std::vector<std::string>& events)> makeAndLoad;
    std::function<bool()> isLoaded;
};

TEST_F(AdNetworkTest, EveryKindOfAdArrivesHalfASecondAfterItsLoadAndSaysSoOnce) {
    // Both handles live out here because they must outlast the lambda that makes them: a handle
    // destroyed before its ad arrives would hear nothing.
    std::unique_ptr<BannerAd> banner;
    std::unique_ptr<InterstitialAd> interstitial;
    RewardedVideo& video = network->rewardedVideo();
    std::vector<Kind> kinds = {
        {"banner", AdFormat::Banner,
         [&](std::vector<std::string>& ev) {
             banner = std::make_unique<BannerAd>("unit-banner", AdSize::standardBanner(), AdPosition::Bottom);
             // ev refers to the fixture's events, which outlive this lambda, so the handler may
             // keep the reference and use it many frames later.
             banner->loaded().subscribe([&ev, this] { ev.push_back(frameTag("banner loaded")); });
             banner->load(plainRequest());
         },
         [&] { return banner->isLoaded(); }},
        {"interstitial", AdFormat::Interstitial,
         [&](std::vector<std::string>& ev) {
             interstitial = std::make_unique<InterstitialAd>("unit-interstitial");
             interstitial->loaded().subscribe([&ev, this] { ev.push_back(frameTag("interstitial loaded")); });
             interstitial->load(plainRequest());
         },
         [&] { return interstitial->isLoaded(); }},
        {"rewarded video", AdFormat::RewardedVideo,
         [&](std::vector<std::string>& ev) {
             video.loaded().subscribe([&ev, this] { ev.push_back(frameTag("rewarded video loaded")); });
             video.load(plainRequest(), "unit-video");
         },
         [&] { return video.isLoaded(); }},
    };
    for (Kind& k : kinds) {
        events.clear();
        uint64_t asked = engine.time().frameCount;
        k.makeAndLoad(events);
        // Stops one frame short, where nothing may have arrived yet; the next frame brings the ad,
        // and 30 more show that the event is not repeated. One kind takes 60 frames, so the banner
        // is asked for at 0 and arrives at 30, and the interstitial is asked for at 60 and arrives
        // at 90.
        engine.runFrames(kLoadFrames - 1);
        EXPECT_FALSE(k.isLoaded()) << k.name;
        EXPECT_TRUE(events.empty()) << k.name;
        engine.runFrames(1);
        EXPECT_TRUE(k.isLoaded()) << k.name;
        engine.runFrames(kLoadFrames);
        EXPECT_EQ(events, std::vector<std::string>{std::string(k.name) + " loaded@" +
                                                   std::to_string(asked + kLoadFrames)})
            << k.name;
        ASSERT_FALSE(network->loadRequests().empty());
        EXPECT_EQ(network->loadRequests().back().format, k.format) << k.name;
        EXPECT_EQ(network->loadRequests().back().frame, asked) << k.name;
        EXPECT_EQ(network->loadRequestCount(k.format), 1) << k.name;
    }
}

TEST_F(AdNetworkTest, EventsArriveAtTheStartOfTheNextFrameNeverInsideTheCall) {
    std::vector<std::string> notes;
    GameObject* o = engine.scene().createObject("notes");
    auto* watcher = o->addComponent<FrameNotes>(notes);
    InterstitialAd ad("unit-interstitial");
    ad.loaded().subscribe([&] { notes.push_back("loaded@" + std::to_string(engine.time().frameCount)); });
    ad.opening().subscribe([&] { notes.push_back("opening@" + std::to_string(engine.time().frameCount)); });
    ad.load(plainRequest());
    engine.runFrames(kLoadFrames);
    bool openedInsideShow = false;
    watcher->onUpdate = [&] {
        // Acts in frame 31 alone, the first frame after the ad has arrived. Without this check
        // show would be called in each update.
        if (engine.time().frameCount != kLoadFrames + 1) return;
        ad.show();
        // FrameNotes has just written update@31. Had show raised opening within the call, that
        // entry would no longer be the last one.
        openedInsideShow = notes.back() != "update@" + std::to_string(kLoadFrames + 1);
    };
    engine.runFrames(2);
    EXPECT_FALSE(openedInsideShow);
    // The load's answer comes before the frame ticks of frame 30; the opening of a show
    // asked for in frame 31's tick comes before frame 32's.
    std::vector<std::string> tail(notes.end() - 5, notes.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"loaded@30", "update@30", "update@31", "opening@32", "update@32"}));
}

TEST_F(AdNetworkTest, NoFillOrOfflineMakesEveryLoadFailWithItsMessage) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string message;
    };
    // Stays null until the last row creates it, so the rows before it run with no Platform at all
    // and the reset in the loop has to test for it.
    Platform* platform = nullptr;
    // When both are set, being offline decides the message: the request never gets as far as an
    // answer about fill.
    std::vector<Case> cases = {
        {"no fill", [&] { network->setFill(false); }, "no fill: the network had no ad for this request"},
        {"offline", [&] { network->setOffline(true); }, "network unreachable"},
        {"offline and no fill", [&] {
             network->setOffline(true);
             network->setFill(false);
         }, "network unreachable"},
        {"device without network",
         [&] {
             if (!platform)
                 platform = &engine.addSubsystem(std::make_unique<Platform>(engine, PlatformOptions{true, false}));
             platform->setReachability(NetworkReachability::NotReachable);
         },
         "network unreachable"},
    };
    for (const Case& c : cases) {
        // Puts everything back to working before the row's own set-up, as the settings of the
        // previous row would otherwise carry over.
        network->setFill(true);
        network->setOffline(false);
        if (platform) platform->setReachability(NetworkReachability::ViaLocalAreaNetwork);
        c.setUp();
        std::vector<std::string> failures;
        int loads = 0;
        auto note = [&](const std::string& m) { failures.push_back(m); };
        BannerAd banner("unit-banner", AdSize::standardBanner(), AdPosition::Bottom);
        InterstitialAd interstitial("unit-interstitial");
        RewardedVideo& video = network->rewardedVideo();
        banner.failedToLoad().subscribe(note);
        interstitial.failedToLoad().subscribe(note);
        // The banner and the interstitial are new in each row, but the rewarded video belongs to
        // the network and lives on. Its handlers refer to this row's local variables, so they are
        // unsubscribed by id before the row ends.
        int id = video.failedToLoad().subscribe(note);
        banner.loaded().subscribe([&] { ++loads; });
        interstitial.loaded().subscribe([&] { ++loads; });
        int loadedId = video.loaded().subscribe([&] { ++loads; });
        banner.load(plainRequest());
        interstitial.load(plainRequest());
        video.load(plainRequest(), "unit-video");
        engine.runFrames(kLoadFrames);
        video.failedToLoad().unsubscribe(id);
        video.loaded().unsubscribe(loadedId);
        // The same message three times, one for each kind of ad; a kind that failed twice or not
        // at all would change the list.
        EXPECT_EQ(failures, (std::vector<std::string>{c.message, c.message, c.message})) << c.name;
        EXPECT_EQ(loads, 0) << c.name;
        EXPECT_FALSE(banner.isShown() || interstitial.isLoaded() || video.isLoaded()) << c.name;
    }
}

TEST_F(AdNetworkTest, AdWithoutUnitIdFailsToLoad) {
    InterstitialAd ad("");
    std::string message;
    ad.failedToLoad().subscribe([&](const std::string& m) { message = m; });
    // A missing unit id is not refused in the call itself. The answer comes through failedToLoad,
    // as for other failed loads.
    ad.load(plainRequest());
    engine.runFrames(kLoadFrames);
    EXPECT_EQ(message, "no ad unit id given");
}

TEST_F(AdNetworkTest, LoadsAskedWhileOneIsUnderWayAreRecordedButAnsweredOnce) {
    RewardedVideo& video = network->rewardedVideo();
    int loaded = 0;
    video.loaded().subscribe([&] { ++loaded; });
    AdRequest tagged = AdRequest::Builder().addKeyword("game").build();
    video.load(tagged, "unit-video");
    engine.runFrames(10);
    // Asked at frame 10 while the first load is due at 30. It is recorded but gets no answer of
    // its own, which would fall at frame 40; the run goes on to frame 60 to show that none comes.
    video.load(plainRequest(), "unit-video");
    engine.runFrames(kLoadFrames - 10);
    EXPECT_EQ(loaded, 1);
    engine.runFrames(kLoadFrames);
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(network->loadRequests().size(), 2u);
    EXPECT_EQ(network->loadRequests()[0].request, tagged);
    EXPECT_EQ(network->loadRequests()[0].frame, 0u);
    EXPECT_EQ(network->loadRequests()[1].frame, 10u);
    EXPECT_EQ(network->loadRequests()[1].adUnitId, "unit-video");
}

TEST_F(AdNetworkTest, AHandleGoneBeforeItsAdArrivesHearsNothing) {
    int loaded = 0;
    {
        // The handle dies at the end of this block, at frame 5, with its load still due at frame
        // 30. When that frame comes the network must not call into it.
        auto ad = std::make_unique<InterstitialAd>("unit-interstitial");
        ad->loaded().subscribe([&] { ++loaded; });
        ad->load(plainRequest());
        engine.runFrames(5);
    }
    engine.runFrames(kLoadFrames);
    EXPECT_EQ(loaded, 0);
}

TEST(AdNetworkAbsentTest, HandlesMadeWithoutANetworkNeverLoadAndSaySo) {
    LogBook::setEcho(false);
    LogBook::clear();
    Engine engine;
    // No network was added to this engine, so there is no instance. The handle made next can still
    // be used: its load is ignored with a line in the log, and its show has no effect.
    EXPECT_EQ(RewardedVideo::instance(), nullptr);
    InterstitialAd ad("unit-interstitial");
    bool loaded = false;
    ad.loaded().subscribe([&] { loaded = true; });
    ad.load(plainRequest());
    ad.show();
    // Twice the usual delay, so that a late answer would be noticed as well.
    engine.runFrames(kLoadFrames * 2);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(LogBook::contains("ads: no ad network is running; interstitial load ignored"));
}

// --- the banner --------------------------------------------------------------------------------

TEST_F(AdNetworkTest, BannerIsVisibleFromCreationAndOnScreenOnceItsAdArrives) {
    BannerAd banner("unit-banner", AdSize::standardBanner(), AdPosition::Bottom);
    // Being visible is not enough: isShown also needs an ad that has arrived. Hiding later keeps
    // that ad loaded, so show brings it back without another load.
    EXPECT_FALSE(banner.isShown());
    banner.load(plainRequest());
    engine.runFrames(kLoadFrames);
    EXPECT_TRUE(banner.isShown());
    banner.hide();
    EXPECT_FALSE(banner.isShown());
    EXPECT_TRUE(banner.isLoaded());
    banner.show();
    EXPECT_TRUE(banner.isShown());
    // A banner never takes the screen: the game keeps its taps.
    EXPECT_FALSE(network->fullScreenShown());
}

TEST_F(AdNetworkTest, BannerHiddenBeforeItsAdArrivesStaysHidden) {
    BannerAd banner("unit-banner", AdSize::standardBanner(), AdPosition::Bottom);
    // The call has to be remembered although there is nothing to hide yet, and the arriving ad
    // must not undo it.
    banner.hide();
    banner.load(plainRequest());
    engine.runFrames(kLoadFrames);
    EXPECT_TRUE(banner.isLoaded());
    EXPECT_FALSE(banner.isShown());
}

// --- the interstitial ------------------------------------------------------------------------------

TEST_F(AdNetworkTest, InterstitialShowsOnceThenClosesAndCanLoadAgainAfterRelease) {
    InterstitialAd ad("unit-interstitial");
    std::vector<std::string> ev;
    ad.opening().subscribe([&] { ev.push_back(frameTag("opening")); });
    ad.closed().subscribe([&] { ev.push_back(frameTag("closed")); });
    ad.show();  // nothing loaded: nothing happens
    engine.runFrames(1);
    EXPECT_FALSE(network->fullScreenShown());
    EXPECT_TRUE(LogBook::contains("ads: interstitial unit-interstitial is not loaded; show ignored"));

    ad.load(plainRequest());
    engine.runFrames(kLoadFrames);
    ad.show();
    EXPECT_EQ(network->fullScreenFormat(), std::optional<AdFormat>(AdFormat::Interstitial));
    // Showing uses the ad up at once, before it is closed.
    EXPECT_FALSE(ad.isLoaded());
    engine.runFrames(10);
    ad.load(plainRequest());  // on screen: refused
    // The refused load is not even recorded, unlike one made while another load is under way,
    // which is.
    EXPECT_EQ(network->loadRequestCount(AdFormat::Interstitial), 1);
    network->closeFullScreen();
    EXPECT_FALSE(network->fullScreenShown());
    engine.runFrames(1);
    // The load is asked for at frame 1 and arrives at 31, where show is called, so opening comes
    // at 32. Ten frames after the show, at 41, the ad is closed, and closed comes at 42.
    EXPECT_EQ(ev, (std::vector<std::string>{"opening@32", "closed@42"}));

    ad.show();  // shown once: not again
    engine.runFrames(1);
    EXPECT_FALSE(network->fullScreenShown());
    // Returns the used handle to a state in which a load is accepted and answered again.
    ad.release();
    ad.load(plainRequest());
    engine.runFrames(kLoadFrames);
    EXPECT_TRUE(ad.isLoaded());
}

TEST_F(AdNetworkTest, OnlyOneFullScreenAdAtATime) {
    InterstitialAd ad("unit-interstitial");
    RewardedVideo& video = network->rewardedVideo();
    ad.load(plainRequest());
    video.load(plainRequest(), "unit-video");
    engine.runFrames(kLoadFrames);
    ad.show();
    // Refused because the interstitial has the screen. A refused show must not use up the video,
    // which is why it is still loaded at the end.
    video.show();
    EXPECT_EQ(network->fullScreenFormat(), std::optional<AdFormat>(AdFormat::Interstitial));
    EXPECT_TRUE(video.isLoaded());
}

// --- the rewarded video -------------------------------------------------------------------------------

class RewardedVideoTest : public AdNetworkTest {
protected:
    void SetUp() override {
        // Has to come first, since it creates the engine's network that the rest of this set-up
        // uses. Each test then starts at frame 30 with the video up and its opening and started
        // events still to come.
        AdNetworkTest::SetUp();
        network->setReward({"coins", 25});
        RewardedVideo& v = network->rewardedVideo();
        v.opening().subscribe([this] { events.push_back(frameTag("opening")); });
        v.started().subscribe([this] { events.push_back(frameTag("started")); });
        v.rewarded().subscribe([this](const Reward& r) {
            // The cast makes the amount print as 25; to_string on a floating-point value would
            // give 25.000000.
            events.push_back(frameTag("rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount))));
        });
        v.closed().subscribe([this] { events.push_back(frameTag("closed")); });
        v.leftApplication().subscribe([this] { events.push_back(frameTag("left")); });
        v.load(plainRequest(), "unit-video");
        engine.runFrames(kLoadFrames);
        v.show();  // during no frame: its events come with frame 31
    }
};

TEST_F(RewardedVideoTest, WatchedToItsEndGrantsTheRewardThenClosesWhenThePlayerDoes) {
    EXPECT_FALSE(network->rewardedVideo().isLoaded());
    engine.runFrames(kVideoFrames - 1);
    EXPECT_FALSE(network->rewardEarned());
    // After 299 of 300 frames one frame of 1/60 s is left. The tolerance allows for rounding in
    // the summed frame times.
    EXPECT_NEAR(network->videoSecondsLeft(), 1.0 / 60, 1e-6);
    engine.runFrames(1);
    EXPECT_TRUE(network->rewardEarned());
    // Compared exactly: the time left must end at 0 itself, with no small rest and nothing below
    // it.
    EXPECT_EQ(network->videoSecondsLeft(), 0);
    EXPECT_TRUE(network->fullScreenShown());  // the player still closes it
    engine.runFrames(20);
    network->closeFullScreen();
    engine.runFrames(1);
    // The video runs from frame 30, so the reward comes at 30 + 300 = 330. Twenty frames later, at
    // 350, the player closes it, and closed arrives at 351.
    EXPECT_EQ(events, (std::vector<std::string>{"opening@31", "started@31", "rewarded coins 25@330", "closed@351"}));
}

TEST_F(RewardedVideoTest, ClosedBeforeItsEndGrantsNothing) {
    // Two frames short of the end, at frame 30 + 298 = 328, so closed comes at 329. The long run
    // after it would bring out a reward that was still being counted down.
    engine.runFrames(kVideoFrames - 2);
    network->closeFullScreen();
    engine.runFrames(kVideoFrames);
    EXPECT_EQ(events, (std::vector<std::string>{"opening@31", "started@31", "closed@329"}));
}

TEST_F(RewardedVideoTest, FollowingTheAdLeavesTheAppAndComesBackToTheVideo) {
    engine.runFrames(60);
    // Called after frame 90, so the event comes with frame 91. The ad stays on screen, as the
    // player returns to it.
    network->openAdvertiser();
    engine.runFrames(1);
    EXPECT_TRUE(network->fullScreenShown());
    EXPECT_EQ(events.back(), "left@91");
}

// --- taps while a full-screen ad is up ------------------------------------------------------------------

TEST_F(RewardedVideoTest, TapsDoNotReachTheGameWhileTheAdIsUpNorThePressThatCloses) {
    auto* watcher = engine.scene().createObject("game")->addComponent<PointerWatcher>();
    engine.runFrames(1);
    input->press({640, 360});
    engine.runFrames(3);
    network->closeFullScreen();  // as the close button would, while the finger is down
    // The finger is still down with no ad above the game. The rest of this press, its three held
    // frames and its release, belongs to the ad and must stay hidden from the game.
    engine.runFrames(3);
    input->release();
    engine.runFrames(2);
    EXPECT_EQ(watcher->downs + watcher->ups + watcher->heldFrames, 0);
    // A new press after the lift does reach the game, so the blocking ends with the old press and
    // does not last.
    input->press({640, 360});
    engine.runFrames(1);
    input->release();
    engine.runFrames(1);
    EXPECT_EQ(watcher->downs, 1);
    EXPECT_EQ(watcher->ups, 1);
}

TEST_F(RewardedVideoTest, TheBackButtonClosesTheAdAndIsNotPassedOn) {
    engine.runFrames(10);
    // Pressed after frame 40 and read in frame 41. The closed event is expected in that same
    // frame, not one later.
    input->pressBack();
    bool gameSawBack = false;
    auto* o = engine.scene().createObject("game");
    std::vector<std::string> notes;
    // The |= keeps a press seen in either of the two frames; a plain assignment would let the
    // second frame wipe out the first.
    o->addComponent<FrameNotes>(notes)->onUpdate = [&] { gameSawBack |= Engine::current().input().backPressed; };
    engine.runFrames(2);
    EXPECT_FALSE(network->fullScreenShown());
    EXPECT_FALSE(gameSawBack);
    EXPECT_EQ(events.back(), "closed@41");
}

// --- what the player sees and taps -------------------------------------------------------------

class AdScreenTest : public RewardedVideoTest {
protected:
    void SetUp() override {
        RewardedVideoTest::SetUp();
        // Added while the video is already up, so the ad's screen has to appear for an ad that was
        // shown before there was any UI.
        engine.addSubsystem(std::make_unique<ui::UiSystem>());
        GameObject* canvas = ui::createCanvas(engine.scene(), "GameCanvas");
        // A big game button right under the ad's close button and its card.
        gameButton = ui::addButton(*canvas, "Play", "PLAY", ui::Layout::fill());
        gameButton->addListener([this] { ++gameTaps; });
    }
    // Presses and releases on the centre of the shown button on that object, as a
    // script's "tap" does; false when no such button is shown.
    bool tap(const std::string& objectName) {
        auto at = ui::shownButtonCentre(engine.scene(), objectName);
        if (!at) return false;
        // Press and release fall in different frames so that the input sees a down and then an up.
        // Each tap therefore moves the clock on by two frames, which the expected event frames
        // below include.
        input->press(*at);
        engine.runFrames(1);
        input->release();
        engine.runFrames(1);
        return true;
    }
    std::string shownText(const std::string& objectName) {
        GameObject* o = engine.scene().find(objectName);
        // Covers both a missing object and one without a Text, so a comparison fails with a
        // readable marker and not with a null pointer.
        auto* t = o ? o->getComponent<ui::Text>() : nullptr;
        return t ? t->text() : "(not shown)";
    }

    ui::Button* gameButton = nullptr;
    int gameTaps = 0;
};

TEST_F(AdScreenTest, TheVideoCountsDownAndClosesOnItsCloseButtonWhileTheGameGetsNoTap) {
    engine.runFrames(1);
    // Seconds are rounded up: after one frame 299 / 60 = 4.98 s are left and 5 is shown. After 60
    // more, 239 / 60 = 3.98 s are left and 4 is shown.
    EXPECT_EQ(shownText("AdCountdown"), "Reward in 5 s");
    engine.runFrames(60);
    EXPECT_EQ(shownText("AdCountdown"), "Reward in 4 s");
    EXPECT_EQ(ui::findShownButton(engine.scene(), "Play"), gameButton);  // shown, but under the ad
    input->press({640, 700});  // the game's button, through the ad: nothing
    engine.runFrames(1);
    input->release();
    engine.runFrames(1);
    ASSERT_TRUE(tap("AdClose"));
    EXPECT_FALSE(network->fullScreenShown());
    // From frame 30, 1 and 60 frames lead to 91 and the blocked tap to 93. The tap on the close
    // button presses in 94 and releases in 95, and the ad closes on the release.
    EXPECT_EQ(events.back(), "closed@95");
    EXPECT_EQ(engine.scene().find("AdFullScreen"), nullptr);
    EXPECT_EQ(gameTaps, 0);
    // Shows that the game's button does work, so the 0 above is due to the ad and not to a dead
    // button.
    ASSERT_TRUE(tap("Play"));
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(AdScreenTest, TheCallToActionLeavesTheAppAndTheTestLabelShowsForTestRequests) {
    EXPECT_EQ(engine.scene().find("AdTestLabel"), nullptr);  // a plain request
    // No frame has run since the UI was added, yet the button must already be found. The press
    // falls in frame 31 and the release in 32, where the event is expected.
    ASSERT_TRUE(tap("AdAction"));
    EXPECT_EQ(events.back(), "left@32");
    EXPECT_TRUE(network->fullScreenShown());
    // The video has to go first, because the interstitial cannot be shown while another
    // full-screen ad is up.
    network->closeFullScreen();

    InterstitialAd ad("unit-interstitial");
    // Naming a test device in the request is what brings up the label; the plain request above had
    // none.
    ad.load(AdRequest::Builder().addTestDevice(AdRequest::kSimulator).build());
    engine.runFrames(kLoadFrames);
    ad.show();
    engine.runFrames(1);
    EXPECT_NE(engine.scene().find("AdTestLabel"), nullptr);
    EXPECT_EQ(engine.scene().find("AdCountdown"), nullptr);  // no countdown on an interstitial
    EXPECT_EQ(gameTaps, 0);
}

TEST_F(AdScreenTest, TheBannerStripIsShownExactlyWhileTheBannerIsOnScreen) {
    network->closeFullScreen();
    BannerAd banner("unit-banner", AdSize::standardBanner(), AdPosition::Bottom);
    banner.load(plainRequest());
    engine.runFrames(kLoadFrames - 1);
    EXPECT_EQ(engine.scene().find("AdBanner"), nullptr);
    engine.runFrames(1);
    GameObject* strip = engine.scene().find("AdBanner");
    ASSERT_NE(strip, nullptr);
    Rect r = ui::screenRectOf(*strip);
    // The strip is 640 wide and 100 high. Its middle is at x = 320 + 640 / 2 = 640 and its lower
    // edge at y = 620 + 100 = 720. Comparing vectors lets a mismatch print all four numbers.
    EXPECT_EQ((std::vector<float>{r.x, r.y, r.w, r.h}), (std::vector<float>{320, 620, 640, 100}));
    banner.hide();
    // No frame runs between hide and this check, nor after show, so both must change the scene at
    // once.
    EXPECT_EQ(engine.scene().find("AdBanner"), nullptr);
    banner.show();
    EXPECT_NE(engine.scene().find("AdBanner"), nullptr);
}

}  // namespace
}  // namespace engine
