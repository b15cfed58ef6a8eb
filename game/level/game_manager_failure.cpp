// Running out of balls or time: the continue offers (100 coins for two more balls or
// ten more seconds), the coin pop-ups for a player short of coins (a rewarded video, or
// the no-internet notice), and the failure panel when the player declines.
//
// The decision routines keep calling the offers while one is up; a re-shown offer stays
// silent (cc is no longer 0), and nothing happens while the failure panel or a coin
// pop-up is up. Every continue attempt stops the GameManager's pending routines, so
// offers still on their way do not come back after a bought continue.
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/level/game_manager.h"
#include "game/level/game_manager_parts.h"
#include "game/level/timer.h"
#include "game/services/admob_controller.h"
#include "game/services/ads_cotroller.h"
#include "game/sling/game_controller.h"

namespace game {

using engine::Prefs;
using engine::WaitForSeconds;

namespace {

constexpr int kContinuePrice = 100;
constexpr int kContinueBalls = 2;
constexpr float kContinueSeconds = 10;
constexpr int kVideoCoins = 100;
constexpr float kCoinsNoticeSeconds = 0.7f;

int coins() { return Prefs::GetInt(keys::kCoins, 0); }
void addCoins(int amount) { Prefs::SetInt(keys::kCoins, coins() + amount); }

// Reachable by mobile data or by local network. Without a platform there is no network.
bool internetReachable() {
    engine::Platform* platform = engine::Platform::current();
    return platform && platform->internetReachable();
}

}  // namespace

void GameManager::OnLevelfaildBall() {
    if (isShown(LevelFail) || isShown(Getcoinspop) || isShown(InternetEror)) return;
    iscanshoot = true;
    setShown(LevelContinue, true);
    if (cc++ == 0) {
        playEffect(scene(), &SoundM::onOutofBottle);
        StartCoroutine(isshowadsbanner());
    }
    setText(LevelcontinuesBallTxt, "LEVEL " + std::to_string(levelNumber()));
}

void GameManager::OnLevelFaildTimer() {
    if (isShown(LevelFail) || isShown(Getcoinspop) || isShown(InternetEror)) return;
    iscanshoot = true;
    setShown(LevelContinueTime, true);
    if (cc++ == 0) {
        playEffect(scene(), &SoundM::onOutofBottle);
        StartCoroutine(isshowadsbanner());
    }
    setText(LevelcontinuesTimeTxt, "LEVEL " + std::to_string(levelNumber()));
}

// A continue bought from `offer`: the coins paid, the offer closed and play on. Short
// of coins, the get-coins offer takes its place when the network is up, and the
// no-internet notice when it is not. True when the continue was bought.
bool GameManager::buyContinue(const Panel& offer) {
    if (coins() >= kContinuePrice) {
        playEffect(scene(), &SoundM::onButtonBuy);
        addCoins(-kContinuePrice);
        AdsCotroller::HideAds();
        setShown(offer, false);
        iscanshoot = false;
        if (GameController* gc = controller()) gc->GameOver = false;
        return true;
    }
    if (internetReachable()) {
        playEffect(scene(), &SoundM::onButtonTap);
        setShown(Getcoinspop, true);
        setShown(offer, false);
    } else {
        playEffect(scene(), &SoundM::onError);
        setShown(InternetEror, true);
        if (isShown(LevelContinueTime))
            setShown(LevelContinueTime, false);
        else if (isShown(LevelContinue))
            setShown(LevelContinue, false);
    }
    return false;
}

void GameManager::OoContinueGame() {
    if (buyContinue(LevelContinue)) {
        if (GameController* gc = controller()) {
            gc->lifeTotal += kContinueBalls;
            engine::Log("Ball" + std::to_string(gc->lifeTotal));
        }
        // A timed level goes on from where its countdown stopped; an untimed level's
        // countdown is hidden and disabled, so nothing shows.
        if (countdown_) countdown_->startTimer(countdown_->timeLeft);
    }
    cc = 0;
    StopAllCoroutines();
}

void GameManager::OnContinueTimer() {
    if (buyContinue(LevelContinueTime) && countdown_) {
        countdown_->startTimer(kContinueSeconds);
        countdown_->stop = false;
    }
    cc = 0;
    StopAllCoroutines();
}

void GameManager::Onclose() {
    engine::GameTime().timeScale = 1;
    playEffect(scene(), &SoundM::onButtonTap);
    if (isShown(LevelContinueTime))
        setShown(LevelContinueTime, false);
    else if (isShown(LevelContinue))
        setShown(LevelContinue, false);
    setShown(LevelFail, true);
    // The failure panel is final for the attempt. It comes straight from play when balls
    // and time run out together, with the ball back in its sling and no offer before it
    // to block shooting: without this a shot behind the panel could still clear.
    iscanshoot = true;
    if (lvf++ == 0) playEffect(scene(), &SoundM::onLevelfail);
    if (GameController* gc = controller()) gc->GameOver = false;
    setText(LevelFailtxt, "LEVEL " + std::to_string(levelNumber()));
}

void GameManager::OnWatchads() {
    playEffect(scene(), &SoundM::onButtonTap);
    // The reward, if the video is watched to its end, comes back through
    // GlobalValue::isgamem and the frame tick.
    if (AdmobController* video = AdmobController::instance.get()) video->ShowRewardBasedVideo();
}

void GameManager::AfteradsonG() {
    setShown(Getcoinspop, false);
    cc = 2;
    addCoins(kVideoCoins);
    StartCoroutine(iswaitCoinpopclose());
    offerAgain();
}

engine::Routine GameManager::iswaitCoinpopclose() {
    setShown(Aftergetcoins, true);
    playEffect(scene(), &SoundM::onGetcoin);
    co_await WaitForSeconds{kCoinsNoticeSeconds};
    setShown(Aftergetcoins, false);
    vl = 0;
    GlobalValue::isgamem = false;
}

void GameManager::OnCloseadspop() {
    cc = 2;
    playEffect(scene(), &SoundM::onButtonTap);
    setShown(Getcoinspop, false);
    offerAgain();
}

void GameManager::OnCloseInternetError() {
    cc = 2;
    playEffect(scene(), &SoundM::onButtonTap);
    setShown(InternetEror, false);
    offerAgain();
}

// Back to the offer the player came from: balls when the level is untimed or out of
// balls, time when the countdown has run out.
void GameManager::offerAgain() {
    const int balls = ballsLeft();
    if (!istimerlevel || balls == 0)
        setShown(LevelContinue, true);
    else if (countdown_ && countdown_->timeLeft < 0)
        setShown(LevelContinueTime, true);
}

}  // namespace game
