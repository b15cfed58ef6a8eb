#pragma once
// The level's hand-overs with the ads (GameManager::ads): the banner, shown soon after a
// panel comes up and hidden on the first frame of play after every panel has closed, and
// the rewarded video, asked for from the get-coins offer, whose reward the video
// controller hands over through GlobalValue::isgamem and which is granted once, after the
// video has closed.
#include "engine/core/routine.h"

namespace game {

struct AdHandOver {
    int hd = 0;  // once-only: banner hidden on the first frame without a panel
    int vl = 0;  // once-only: the video reward's grant

    // The frame tick's banner rule.
    void bannerTick(bool panelShown);
    // True on the one frame a handed-over reward is to be granted.
    bool rewardDue();
    // The coins-received notice has closed: the hand-over is over and the next may come.
    void rewardDone();
    // Asks the rewarded-video controller for a video (one is requested when none is loaded).
    static void watchVideo();
    // 0.1 s of game time, then the banner.
    static engine::Routine showBannerSoon();
};

}  // namespace game
