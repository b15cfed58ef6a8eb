/*
 * Keeps a rewarded video on request and turns its events into log lines, reloads and reward flags.
 * start() takes the shared video object, attaches the handlers and asks for the first video;
 * ShowRewardBasedVideo plays it when it is loaded. Closing it leads back to
 * RequestRewardBasedVideo, so the next one is on its way. The reward handler only sets a
 * GlobalValue flag, which other code picks up.
 */
#include "game/services/admob_controller.h"

#include "engine/core/log.h"
#include "game/common/global_value.h"
#include "game/services/home_screen_marker.h"

namespace game {

void AdmobController::awake() { instance = this; }

void AdmobController::start() {
    instance = this;
    rewardBasedVideo = engine::RewardedVideo::instance();
    // With no video object nothing is attached, and ShowRewardBasedVideo later only logs that no
    // ad is ready.
    if (!rewardBasedVideo) return;
    engine::RewardedVideo* video = rewardBasedVideo;
    Settings s = settings();
    video->loaded().subscribe(&HandleRewardBasedVideoLoaded);
    video->failedToLoad().subscribe(&HandleRewardBasedVideoFailedToLoad);
    video->opening().subscribe(&HandleRewardBasedVideoOpened);
    video->started().subscribe(&HandleRewardBasedVideoStarted);
    video->rewarded().subscribe(&HandleRewardBasedVideoRewarded);
    // Captures the video pointer and a copy of the settings, not `this`, because this handler can
    // run after its controller is gone.
    video->closed().subscribe([video, s] { HandleRewardBasedVideoClosed(*video, s); });
    video->leftApplication().subscribe(&HandleRewardBasedVideoLeftApplication);
    // Requested after the handlers are attached, so that a load or failure report reaches them
    // however soon it comes.
    RequestRewardBasedVideo(*video, s);
}

bool fullScreenAdUp() {
    const engine::AdNetwork* network = engine::AdNetwork::current();
    // Having no ad network counts as having no ad on screen.
    return network && network->fullScreenShown();
}

void AdmobController::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) {
        rewardBasedVideo->show();
        return;
    }
    // The new request does not lead to a show: the loaded handler only logs, so the player has to
    // ask again once the video has arrived.
    if (rewardBasedVideo) RequestRewardBasedVideo(*rewardBasedVideo, settings());
    engine::Log("Reward based video ad is not ready yet");
}

void AdmobController::RequestRewardBasedVideo(engine::RewardedVideo& video, const Settings& s) {
    engine::AdRequest request = engine::AdRequest::Builder()
                                    .addTestDevice(engine::AdRequest::kSimulator)
                                    .addTestDevice(s.testDevice)
                                    .addKeyword("game")
                                    .setChildDirected(false)
                                    .addExtra("color_bg", "9B30FF")
                                    .build();
    video.load(request, s.adUnitId);
}

void AdmobController::HandleRewardBasedVideoLoaded() { engine::Log("HandleRewardBasedVideoLoaded event received"); }

void AdmobController::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    engine::Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdmobController::HandleRewardBasedVideoOpened() { engine::Log("HandleRewardBasedVideoOpened event received"); }

void AdmobController::HandleRewardBasedVideoStarted() { engine::Log("HandleRewardBasedVideoStarted event received"); }

// Exactly one flag per reward: the store's on the home screen, the level's elsewhere.
void AdmobController::HandleRewardBasedVideoRewarded(const engine::Reward&) {
    // The screen is judged when the reward arrives, not when the video was requested.
    if (homeScreenIsLoaded()) {
        GlobalValue::isstore = true;
        engine::Log("storevideo");
    }
    if (!homeScreenIsLoaded()) {
        GlobalValue::isgamem = true;
        engine::Log("Gamevideo");
    }
}

void AdmobController::HandleRewardBasedVideoClosed(engine::RewardedVideo& video, const Settings& s) {
    RequestRewardBasedVideo(video, s);
    engine::Log("HandleRewardBasedVideoClosed event received");
}

void AdmobController::HandleRewardBasedVideoLeftApplication() {
    engine::Log("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace game
