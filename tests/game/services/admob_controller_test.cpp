/*
 * Runs the rewarded-video controller against the simulated ad network and reads the outcome from
 * the network's load records, the LogBook lines and the GlobalValue flags. The path under test is
 * a load on the first frame, a show on request, the reward at the video's end and a new load once
 * the video closes. The log, the flags and AdmobController::instance are static and outlive a
 * single engine, so tests that build an engine per case reset what they compare. Frame counts are
 * exact, because a report that comes one frame early or late is a failure.
 */
#include "game/services/admob_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/services/services_rig.h"

namespace game::test {
namespace {

using engine::AdFormat;
using engine::LogBook;

constexpr const char* kNotReady = "Reward based video ad is not ready yet";

// Keeps just the text of the log lines, in order, so that a test can compare the whole log with
// one vector. A surplus line then fails as surely as a missing one.
std::vector<std::string> logLines() {
    std::vector<std::string> out;
    for (const auto& line : LogBook::lines()) out.push_back(line.text);
    return out;
}

class AdmobControllerTest : public ServicesRig {
protected:
    AdmobController* controller() const { return AdmobController::instance.get(); }
    // The game starts on a scene, the controller starts with the first frame and its video
    // has arrived 30 frames later.
    void startWithVideo(int scene) {
        startGame(scene);
        // Frame 1 starts the controller and sends the load, frame 31 brings the answer, hence 1 +
        // 30. The log is cleared last so that a test sees just what follows.
        run(1 + kReplyFrames);
        ASSERT_TRUE(network->rewardedVideo().isLoaded());
        LogBook::clear();
    }
    // Shows the video and watches it to its end.
    void watchToTheEnd() {
        // Needs a loaded video, otherwise the call asks for a load and shows nothing. The video is
        // still on screen afterwards; a test that needs the close calls closeFullScreen().
        controller()->ShowRewardBasedVideo();
        run(kVideoFrames);
        ASSERT_TRUE(network->rewardEarned());
    }
};

TEST_F(AdmobControllerTest, StartAsksForAVideoWithTheGamesRequestSettings) {
    startGame();
    run(1);
    ASSERT_EQ(loads(AdFormat::RewardedVideo), 1);
    // The video's load is the last record of frame 1, behind the banner's and the interstitial's.
    const engine::AdLoadRecord& load = network->loadRequests().back();
    EXPECT_EQ(load.adUnitId, "test/rewarded");
    EXPECT_EQ(load.frame, 1u);
    EXPECT_EQ(load.request.testDevices(),
              (std::vector<std::string>{"SIMULATOR", "00112233445566778899AABBCCDDEEFF"}));
    EXPECT_EQ(load.request.keywords(), std::vector<std::string>{"game"});
    EXPECT_EQ(load.request.childDirected(), std::optional<bool>(false));
    using Extras = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(load.request.extras(), (Extras{{"color_bg", "9B30FF"}}));
    // The controller points at the network's own video object and holds no copy, so handlers added
    // there do not depend on the controller's lifetime.
    EXPECT_EQ(controller()->rewardBasedVideo, &network->rewardedVideo());

    // Asked for on frame 1 and due on frame 31: this run stops at frame 30, one short of the
    // answer.
    run(kReplyFrames - 1);
    EXPECT_FALSE(LogBook::contains("HandleRewardBasedVideoLoaded event received"));
    run(1);
    EXPECT_EQ(LogBook::count("HandleRewardBasedVideoLoaded event received"), 1);
}

TEST_F(AdmobControllerTest, NotReadyMeansOneLoadRequestAndTheLogLineAndNothingShown) {
    struct Case {
        const char* name;
        bool fill;
        int framesAfterStart;
        std::vector<std::string> logBeforeTheCall;
    };
    const std::vector<Case> cases = {
        {"still loading", true, 10, {}},
        {"the load failed", false, kReplyFrames,
         {"HandleRewardBasedVideoFailedToLoad event received with message: no fill: the network had no ad for "
          "this request"}},
    };
    for (const Case& c : cases) {
        engine::Engine fresh;  // a run of its own per case
        auto& net = fresh.addSubsystem(std::make_unique<engine::AdNetwork>(fresh));
        fresh.addSubsystem(std::make_unique<engine::GameServices>(fresh));
        fresh.scenes().set(kLevelScene, "level", [](engine::Scene&) {});
        // Must come before the first frame, which sends the load that this setting decides.
        net.setFill(c.fill);
        installServices(fresh, sampleConfig());
        fresh.loadSceneNow(kLevelScene);
        fresh.runFrames(1 + c.framesAfterStart);
        EXPECT_EQ(logLines(), c.logBeforeTheCall) << c.name;
        LogBook::clear();
        AdmobController::instance->ShowRewardBasedVideo();
        // One load from the start and one from the refused show. In the first case the second load
        // goes out on frame 11, while the first is still unanswered.
        EXPECT_EQ(net.loadRequestCount(AdFormat::RewardedVideo), 2) << c.name;
        std::vector<engine::AdRequest> videoRequests;
        // The banner and interstitial loads sit in the same list and carry requests of their own,
        // so they are filtered out before the comparison.
        for (const auto& load : net.loadRequests())
            if (load.format == AdFormat::RewardedVideo) videoRequests.push_back(load.request);
        EXPECT_EQ(videoRequests.back(), videoRequests.front()) << c.name;
        EXPECT_EQ(logLines(), std::vector<std::string>{kNotReady}) << c.name;
        fresh.runFrames(1);
        EXPECT_FALSE(net.fullScreenShown()) << c.name;
        // The log is shared by both engines; without this the second case would find the first
        // one's line in its check before the call.
        LogBook::clear();
    }
}

TEST_F(AdmobControllerTest, TheRewardGoesToTheStoreOnTheHomeScreenAndToTheLevelElsewhere) {
    struct Case {
        const char* name;
        int scene;
        bool isstore, isgamem;
        const char* line;
    };
    const Case cases[] = {
        {"home screen with the store", kHomeScene, true, false, "storevideo"},
        {"a level", kLevelScene, false, true, "Gamevideo"},
    };
    for (const Case& c : cases) {
        engine::Engine fresh;
        fresh.addSubsystem(std::make_unique<engine::AdNetwork>(fresh));
        fresh.addSubsystem(std::make_unique<engine::GameServices>(fresh));
        // The scenes differ in build index and in this marker object, which the level lacks.
        fresh.scenes().set(kHomeScene, "home",
                           [](engine::Scene& s) { s.createObject("HomeManager")->addComponent<HomeManagerStandIn>(); });
        fresh.scenes().set(kLevelScene, "level", [](engine::Scene&) {});
        // The first case leaves isstore true, and the second expects it false.
        GlobalValue::resetForTests();
        installServices(fresh, sampleConfig());
        fresh.loadSceneNow(c.scene);
        fresh.runFrames(1 + kReplyFrames);
        LogBook::clear();
        AdmobController::instance->ShowRewardBasedVideo();
        fresh.runFrames(kVideoFrames);
        EXPECT_EQ(GlobalValue::isstore, c.isstore) << c.name;
        EXPECT_EQ(GlobalValue::isgamem, c.isgamem) << c.name;
        // No closed line appears: the reward comes at the video's end, while the video is still on
        // screen.
        EXPECT_EQ(logLines(), (std::vector<std::string>{"HandleRewardBasedVideoOpened event received",
                                                         "HandleRewardBasedVideoStarted event received", c.line}))
            << c.name;
    }
}

TEST_F(AdmobControllerTest, TheRewardArrivesOnTheFrameTheVideoEnds) {
    startWithVideo(kLevelScene);
    controller()->ShowRewardBasedVideo();
    // Shown after frame 31, the video ends on frame 331. This run stops at 330, where the flag
    // must still be false.
    run(kVideoFrames - 1);
    EXPECT_FALSE(GlobalValue::isgamem);
    run(1);
    EXPECT_TRUE(GlobalValue::isgamem);
    EXPECT_FALSE(GlobalValue::isstore);
}

TEST_F(AdmobControllerTest, ClosingWithoutTheRewardSetsNoFlagButAsksForTheNextVideo) {
    startWithVideo(kLevelScene);
    controller()->ShowRewardBasedVideo();
    run(120);
    network->closeFullScreen();
    // The close is reported on the next frame and the new load goes out within that same frame: 31
    // + 120 + 1 = 152.
    run(1);
    EXPECT_EQ(loads(AdFormat::RewardedVideo), 2);
    EXPECT_EQ(network->loadRequests().back().frame, frame());
    // Long enough for the next video to arrive and for a full video length after it, so a reward
    // that was merely late would show up here.
    run(kReplyFrames + kVideoFrames);
    EXPECT_FALSE(GlobalValue::isstore || GlobalValue::isgamem);
    EXPECT_EQ(logLines(), (std::vector<std::string>{
                              "HandleRewardBasedVideoOpened event received",
                              "HandleRewardBasedVideoStarted event received",
                              "HandleRewardBasedVideoClosed event received",
                              "HandleRewardBasedVideoLoaded event received",
                          }));
    EXPECT_TRUE(network->rewardedVideo().isLoaded());
}

TEST_F(AdmobControllerTest, AWatchedVideoIsFollowedByTheNextOneAfterItsClose) {
    startWithVideo(kHomeScene);
    watchToTheEnd();
    // The reward by itself asks for no new video; the count moves to 2 with the close below.
    EXPECT_EQ(loads(AdFormat::RewardedVideo), 1);
    network->closeFullScreen();
    run(1);
    EXPECT_EQ(loads(AdFormat::RewardedVideo), 2);
    run(kReplyFrames);
    // Without this the flag would still be true from the first video and the last check would
    // prove nothing.
    GlobalValue::isstore = false;  // the store took its coins
    watchToTheEnd();
    EXPECT_TRUE(GlobalValue::isstore);
}

TEST_F(AdmobControllerTest, LeavingTheAppForTheAdvertiserIsLogged) {
    startWithVideo(kLevelScene);
    controller()->ShowRewardBasedVideo();
    run(30);
    network->openAdvertiser();
    run(1);
    EXPECT_EQ(logLines().back(), "HandleRewardBasedVideoLeftApplication event received");
}

TEST_F(AdmobControllerTest, HandlersOutliveTheirControllerAndEveryStartedControllerAddsASet) {
    startWithVideo(kLevelScene);
    // Taken now, because controller() returns the new one as soon as that has started.
    engine::GameObject* first = &controller()->gameObject();
    // Another scene brings a controller of its own, the first one goes away.
    engine_.scene().createObject("Video")->addComponent<AdmobController>()->rewardBasedVideoID = "test/rewarded";
    engine_.scene().destroy(first);
    run(1);
    EXPECT_EQ(controller()->gameObject().name(), "Video");
    LogBook::clear();
    network->rewardedVideo().load(engine::AdRequest::Builder().build(), "test/rewarded");
    run(kReplyFrames);
    // One loaded event, written once by the destroyed controller's handlers and once by those of
    // "Video".
    EXPECT_EQ(LogBook::count("HandleRewardBasedVideoLoaded event received"), 2);
    watchToTheEnd();
    // The reward is handled twice as well. Its flag is a bool, so the second write changes
    // nothing, whereas a counter would go up by two.
    EXPECT_EQ(LogBook::count("Gamevideo"), 2);
    EXPECT_TRUE(GlobalValue::isgamem);
}

}  // namespace
}  // namespace game::test
