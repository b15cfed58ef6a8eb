/*
 * Turns conditions polled every frame into single actions by counters that act only at 0: hiding
 * the banner and granting the video reward.
 */
#include "game/level/ad_hand_over.h"

#include "game/common/global_value.h"
#include "game/services/admob_controller.h"
#include "game/services/ads_cotroller.h"

namespace game {

void AdHandOver::bannerTick(bool panelShown) {
    if (panelShown)
        hd = 0;
    else if (hd++ == 0)
        AdsCotroller::HideAds();
}

// vl++ comes last so that frames spent waiting behind a full-screen ad do not use up the grant.
bool AdHandOver::rewardDue() { return GlobalValue::isgamem && !fullScreenAdUp() && vl++ == 0; }

void AdHandOver::rewardDone() {
    vl = 0;
    GlobalValue::isgamem = false;
}

void AdHandOver::watchVideo() {
    if (AdmobController* video = AdmobController::instance.get()) video->ShowRewardBasedVideo();
}

engine::Routine AdHandOver::showBannerSoon() {
    co_await engine::WaitForSeconds{0.1f};
    AdsCotroller::ShowAds_banner();
}

}  // namespace game
