/*
 * Runs the store panel: each frame it moves the pages, rewrites the coin total and watches for a
 * video reward. OnWatchads only asks for the video; the reward comes back through
 * GlobalValue::isstore, which update() passes on to Afterads for the coins and then to a coroutine
 * that shows the pop-up and rearms the latch.
 */
#include "game/menus/store_manager.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/platform/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_m.h"
#include "game/common/global_value.h"
#include "game/common/pref_keys.h"
#include "game/menus/home_manager.h"
#include "game/services/admob_controller.h"

namespace game {
namespace {

constexpr float kCoinPopSeconds = 0.7f;

SoundM* soundPlayer() { return engine::ActiveScene().findObjectOfType<SoundM>(); }

void tap() {
    if (SoundM* s = soundPlayer()) s->onButtonTap();
}

void setActive(const engine::Handle<engine::GameObject>& o, bool on) {
    if (o) o->setActive(on);
}

bool shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

PagerView StoreManager::pager() {
    // The view refers to this object's own moving, desX and dot, so the pager's changes land here
    // directly. It is built anew for each call and must not outlive the component.
    return {step, Level.get(), moving, desX, limitedLeft, limitedRight, allDots.get(), dot, kHighestDot};
}

void StoreManager::start() {
    setActive(Notcoins, false);
    setActive(Nointernet, false);
    setActive(Getcoin, false);
    setActive(StoreUI, true);
}

void StoreManager::update() {
    PagerFrameStep(pager(), engine::GameTime().deltaTime());
    if (Allcoins) Allcoins->setText(std::to_string(engine::Prefs::GetInt(keys::kCoins, 0)));
    // The reward is seen to, and its pop-up shown, once the video has closed.
    if (GlobalValue::isstore && !fullScreenAdUp()) {
        // The flag stays up while the pop-up shows, so later frames come here again; with ii
        // already past 0 they grant nothing, even if the panel were reopened.
        const int before = ii++;
        if (before == 0 && shown(Notcoins)) Afterads();
    }
}

void StoreManager::onNext() { PagerNext(pager()); }

void StoreManager::Previous() { PagerPrevious(pager()); }

void StoreManager::OnBack() {
    tap();
    setActive(StoreUI, false);
    setActive(HomeUI, true);
}

void StoreManager::OnWatchads() {
    tap();
    // The not-enough-coins panel stays open on purpose, since update() pays only while it is
    // shown.
    if (AdmobController* ads = AdmobController::instance.get()) ads->ShowRewardBasedVideo();
}

void StoreManager::OnCloseadspop() {
    tap();
    setActive(Notcoins, false);
}

void StoreManager::OnCloseInternetError() {
    tap();
    setActive(Nointernet, false);
}

void StoreManager::Afterads() {
    setActive(Notcoins, false);
    engine::Prefs::SetInt(keys::kCoins, engine::Prefs::GetInt(keys::kCoins, 0) + kVideoReward);
    // The reward may make a ball affordable: the store alert follows the new total.
    if (HomeManager* h = engine::ActiveScene().findObjectOfType<HomeManager>()) h->CheckAlert();
    StartCoroutine(iswaitCoinpopclose());
}

engine::Routine StoreManager::iswaitCoinpopclose() {
    setActive(Getcoin, true);
    if (SoundM* s = soundPlayer()) s->onGetcoin();
    co_await engine::WaitForSeconds{kCoinPopSeconds};
    setActive(Getcoin, false);
    // Lowered in the same resume that clears ii, so no frame sees the flag up with the latch at 0,
    // which would count as a new reward.
    GlobalValue::isstore = false;
    ii = 0;
}

}  // namespace game
