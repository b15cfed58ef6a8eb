#pragma once
// The continue offers, the coin pop-ups of a player short of coins and the failure panel
// (GameManager::offers): which of them is up, their level texts and their once-only
// counters. The GameManager decides when an offer is due and what a continue buys;
// this part shows and hides its panels. The fields are set by the level scene builder.
#include "game/level/level_panels.h"

namespace game {

struct ContinueOffers {
    Panel LevelContinue;       // out-of-balls offer
    Panel LevelContinueTime;   // out-of-time offer
    Panel LevelFail;           // the failure panel, final for the attempt
    Panel Getcoinspop;         // offer to watch a video for coins
    Panel Aftergetcoins;       // coins received
    Panel InternetEror;        // no internet
    Ref<engine::ui::Text> LevelcontinuesBallTxt;
    Ref<engine::ui::Text> LevelcontinuesTimeTxt;
    Ref<engine::ui::Text> LevelFailtxt;
    int lvf = 0;  // once-only: the failure sound
    int cc = 0;   // once-only: the offer's sound and banner; 2 keeps a re-shown offer silent

    enum class Kind { Balls, Time };
    // The failure panel or a coin pop-up is up: no offer comes now.
    bool blocked() const { return isShown(LevelFail) || isShown(Getcoinspop) || isShown(InternetEror); }
    enum class Shown { No, Again, First };
    // Shows an offer with its level text, unless the failure panel or a coin pop-up is up
    // (No). First when its sound and banner are due (cc was 0).
    Shown offer(Kind kind, int level);
    // Short of coins for `kind`'s continue: the get-coins offer in its place when the
    // network is up, the no-internet notice when it is not.
    void shortOfCoins(Kind kind, bool online);
    // The offer that is up gives way to the failure panel; true on the attempt's first
    // failure (lvf), which alone sounds.
    bool fail(int level);
    // Back to the offer the player came from: balls when the level is untimed or out of
    // balls, time when the countdown has run out.
    void offerAgain(bool timed, int balls, float timeLeft) const;
    // The coin pop-ups: the get-coins offer closed (the video's reward, or its close
    // button) and the coins-received notice.
    void closeCoinOffer() const { setShown(Getcoinspop, false); }
    void showCoinsReceived(bool on) const { setShown(Aftergetcoins, on); }
    void closeNoInternet() const { setShown(InternetEror, false); }
    const Panel& panel(Kind kind) const { return kind == Kind::Balls ? LevelContinue : LevelContinueTime; }
};

}  // namespace game
