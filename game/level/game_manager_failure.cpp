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
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/level/game_manager.h"
#include "game/level/game_manager_parts.h"
#include "game/level/timer.h"
#include "game/objects/standing_bottles.h"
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
using Kind = ContinueOffers::Kind;

int coins() { return Prefs::GetInt(keys::kCoins, 0); }
void addCoins(int amount) { Prefs::SetInt(keys::kCoins, coins() + amount); }

// Reachable by mobile data or by local network. Without a platform there is no network.
bool internetReachable() {
    engine::Platform* platform = engine::Platform::current();
    return platform && platform->internetReachable();
}

}  // namespace

void GameManager::offer(Kind kind) {
    if (offers.blocked()) return;
    if (failedOutOfReach()) return;
    iscanshoot = true;
    if (offers.offer(kind, levelNumber()) == ContinueOffers::Shown::First) {
        playEffect(scene(), &SoundM::onOutofBottle);
        StartCoroutine(isshowadsbanner());
    }
}

void GameManager::OnLevelfaildBall() { offer(Kind::Balls); }

void GameManager::OnLevelFaildTimer() { offer(Kind::Time); }

// A continue bought from the offer of `kind`: the coins paid, the offer closed and play
// on. Short of coins, the get-coins offer takes its place when the network is up, and
// the no-internet notice when it is not. True when the continue was bought.
bool GameManager::buyContinue(Kind kind) {
    if (coins() >= kContinuePrice) {
        playEffect(scene(), &SoundM::onButtonBuy);
        addCoins(-kContinuePrice);
        AdsCotroller::HideAds();
        setShown(offers.panel(kind), false);
        iscanshoot = false;
        if (GameController* gc = controller()) gc->GameOver = false;
        return true;
    }
    const bool online = internetReachable();
    playEffect(scene(), online ? &SoundM::onButtonTap : &SoundM::onError);
    offers.shortOfCoins(kind, online);
    return false;
}

void GameManager::OoContinueGame() {
    if (buyContinue(Kind::Balls)) {
        if (GameController* gc = controller()) {
            gc->lifeTotal += kContinueBalls;
            engine::Log("Ball" + std::to_string(gc->lifeTotal));
        }
        // A timed level goes on from where its countdown stopped; an untimed level's
        // countdown is hidden and disabled, so nothing shows.
        if (countdown_) countdown_->startTimer(countdown_->timeLeft);
    }
    offers.cc = 0;
    StopAllCoroutines();
}

void GameManager::OnContinueTimer() {
    if (buyContinue(Kind::Time) && countdown_) {
        countdown_->startTimer(kContinueSeconds);
        countdown_->stop = false;
    }
    offers.cc = 0;
    StopAllCoroutines();
}

void GameManager::Onclose() {
    engine::GameTime().timeScale = 1;
    playEffect(scene(), &SoundM::onButtonTap);
    showFailure();
}

bool GameManager::failedOutOfReach() {
    if (!bottleOutOfReach(scene())) return false;
    engine::Log("a bottle is out of reach: no continue");
    showFailure();
    return true;
}

void GameManager::showFailure() {
    const bool firstFailure = offers.fail(levelNumber());
    // The failure panel is final for the attempt. It comes straight from play when balls
    // and time run out together, with the ball back in its sling and no offer before it
    // to block shooting: without this a shot behind the panel could still clear.
    iscanshoot = true;
    if (firstFailure) playEffect(scene(), &SoundM::onLevelfail);
    if (GameController* gc = controller()) gc->GameOver = false;
}

void GameManager::OnWatchads() {
    playEffect(scene(), &SoundM::onButtonTap);
    // The reward, if the video is watched to its end, comes back through
    // GlobalValue::isgamem and the frame tick.
    AdHandOver::watchVideo();
}

void GameManager::AfteradsonG() {
    offers.closeCoinOffer();
    offers.cc = 2;
    addCoins(kVideoCoins);
    StartCoroutine(iswaitCoinpopclose());
    offerAgain();
}

engine::Routine GameManager::iswaitCoinpopclose() {
    offers.showCoinsReceived(true);
    playEffect(scene(), &SoundM::onGetcoin);
    co_await WaitForSeconds{kCoinsNoticeSeconds};
    offers.showCoinsReceived(false);
    ads.rewardDone();
}

void GameManager::OnCloseadspop() {
    offers.cc = 2;
    playEffect(scene(), &SoundM::onButtonTap);
    offers.closeCoinOffer();
    offerAgain();
}

void GameManager::OnCloseInternetError() {
    offers.cc = 2;
    playEffect(scene(), &SoundM::onButtonTap);
    offers.closeNoInternet();
    offerAgain();
}

void GameManager::offerAgain() {
    offers.offerAgain(istimerlevel, ballsLeft(), countdown_ ? countdown_->timeLeft : 0);
}

}  // namespace game
