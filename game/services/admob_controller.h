#pragma once
// The rewarded video. Loads one when it starts and after each one closes, shows it on
// request, and turns the network's reward into one of the two hand-over flags: on the
// home screen GlobalValue::isstore (the ball store grants the coins), anywhere else
// GlobalValue::isgamem (the level does). The amount the network reports is not used;
// the consumers fix the reward.
//
// The video is the network's one object for the whole process: the handlers attached by
// a controller stay attached after the controller is gone, and each controller that
// starts attaches a further set. So the handlers use nothing of their controller but
// the settings they were attached with.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/sdk/ad_network.h"

namespace game {

// A video or interstitial covers the screen. The network reports a video's reward while
// the video is still up; on a phone the game stands still behind a full-screen ad, here
// it runs on, so the reward's notice waits for the close: otherwise it would come and
// go behind the video, unseen.
bool fullScreenAdUp();

class AdmobController : public engine::Component {
public:
    engine::RewardedVideo* rewardBasedVideo = nullptr;  // fetched when the controller starts
    static inline engine::Handle<AdmobController> instance;  // the controller created last
    // From content/services.json.
    std::string rewardBasedVideoID;  // the rewarded video's ad unit
    std::string testDeviceID;        // the sample test device, 32 hexadecimal digits

    void awake() override;
    void start() override;

    // Shows the video if one is loaded; otherwise asks for one and logs that none is
    // ready. Any reward arrives later through the hand-over flags.
    void ShowRewardBasedVideo();

private:
    struct Settings {
        std::string adUnitId;
        std::string testDevice;
    };
    Settings settings() const { return {rewardBasedVideoID, testDeviceID}; }
    static void RequestRewardBasedVideo(engine::RewardedVideo& video, const Settings& settings);

    static void HandleRewardBasedVideoLoaded();
    static void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    static void HandleRewardBasedVideoOpened();
    static void HandleRewardBasedVideoStarted();
    static void HandleRewardBasedVideoRewarded(const engine::Reward& reward);
    static void HandleRewardBasedVideoClosed(engine::RewardedVideo& video, const Settings& settings);
    static void HandleRewardBasedVideoLeftApplication();
};

}  // namespace game
