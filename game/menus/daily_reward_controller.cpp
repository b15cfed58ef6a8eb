/*
 * Grants a timed coin gift through a chain of coroutines. CollectReward checks the guards,
 * enableGetCoinCanvas opens the pop-up, addWait counts by starting itself again, disableWait
 * stores the next gift time and pays, and OnSettingOut hides the offer. The flag granting_ stays
 * true along the whole chain, because the gift still counts as due until disableWait stores the
 * new time.
 */
#include "game/menus/daily_reward_controller.h"

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "game/audio/sound_m.h"
#include "game/common/pref_keys.h"
#include "game/menus/home_manager.h"
#include "game/menus/packed_date_time.h"

namespace game {
namespace {

constexpr float kCountStepSeconds = 0.002f;
constexpr float kFinishSeconds = 1.f;

HomeManager* home() { return engine::ActiveScene().findObjectOfType<HomeManager>(); }

bool shown(const engine::Handle<engine::GameObject>& o) { return o && o->activeInHierarchy(); }

// The pointer to member lets one helper switch either home panel. Without a home screen, or with
// the panel's handle unset, nothing happens.
void setHomePanel(engine::Handle<engine::GameObject> HomeManager::*panel, bool on) {
    if (HomeManager* h = home(); h && (h->*panel)) (h->*panel)->setActive(on);
}

void storeNextRewardTime(int64_t localTicks) {
    const int64_t packed = packLocalTime(localTicks, wallClock());
    engine::Prefs::SetString(keys::kNextDailyReward, std::to_string(packed));
    engine::Prefs::Save();
}

}  // namespace

// The first controller keeps the Instance slot and a later one destroys its own game object. The
// same comparison in update keeps a duplicate from opening the offer.
void DailyRewardController::awake() {
    if (Instance && Instance.get() != this) {
        scene().destroy(&gameObject());
        return;
    }
    Instance = this;
}

void DailyRewardController::update() {
    if (Instance.get() != this) return;
    if (shown(HomeUI) && !shown(Store) && CanRewardNow()) setHomePanel(&HomeManager::CollectRewerds, true);
}

void DailyRewardController::CollectReward() {
    if (granting_ || !CanRewardNow()) return;
    enableGetCoinCanvas(kGift);
}

// Does not look at granting_ or at the gift time; CollectReward does both before calling.
void DailyRewardController::enableGetCoinCanvas(int addValue) {
    granting_ = true;
    setHomePanel(&HomeManager::coinCanvas, true);
    if (SoundM* s = engine::ActiveScene().findObjectOfType<SoundM>()) s->onGetcoin();
    countInt = 0;
    showCount();
    StartCoroutine(addWait(addValue));
}

bool DailyRewardController::CanRewardNow() const { return TimeUntilReward() <= 0; }

int64_t DailyRewardController::TimeUntilReward() const { return NextRewardTime() - localNowTicks(wallClock()); }

int64_t DailyRewardController::NextRewardTime() const {
    const WallClock& clock = wallClock();
    const std::string text = engine::Prefs::GetString(keys::kNextDailyReward, "");
    if (text.empty()) return localNowTicks(clock);
    std::optional<int64_t> local;
    if (std::optional<int64_t> packed = parseInt64(text)) local = unpackToLocalTime(*packed, clock);
    if (local) return *local;
    if (reportedBadValue_ != text) {
        reportedBadValue_ = text;
        engine::LogError(std::string(keys::kNextDailyReward) + " holds \"" + text +
                         "\", which is not a stored date-time; the daily gift counts as due");
    }
    return localNowTicks(clock);
}

void DailyRewardController::ResetNextRewardTime() {
    storeNextRewardTime(localNowTicks(wallClock()) + intervalTicks());
}

int64_t DailyRewardController::intervalTicks() const {
    // Widening comes before the multiplication, so long intervals do not overflow int. The default
    // 6 hours give 21,600 s, which is 216,000,000,000 ticks of 100 ns.
    const int64_t seconds = int64_t{rewardIntervalHours} * 3600 + int64_t{rewardIntervalMinutes} * 60 + rewardIntervalSeconds;
    return seconds * kTicksPerSecond;
}

void DailyRewardController::showCount() {
    if (countText) countText->setText("+" + std::to_string(countInt));
}

engine::Routine DailyRewardController::addWait(int addValue) {
    // Each step starts a fresh routine and ends itself, with countInt carrying the progress. For
    // 100, the call that finds countInt at 100 goes straight on to disableWait; an addValue of 0
    // or less gets there at once.
    if (countInt < addValue) {
        co_await engine::WaitForSeconds{kCountStepSeconds};
        ++countInt;
        showCount();
        StartCoroutine(addWait(addValue));
        co_return;
    }
    StartCoroutine(disableWait(addValue));
}

engine::Routine DailyRewardController::disableWait(int addValue) {
    co_await engine::WaitForSeconds{kFinishSeconds};
    // The interval runs from this moment, not from the tap. The time must be stored before
    // OnSettingOut hides the offer, or update would find the gift still due and show it again.
    ResetNextRewardTime();
    engine::Prefs::SetInt(keys::kCoins, engine::Prefs::GetInt(keys::kCoins, 0) + addValue);
    // The gift may make a ball affordable: the store alert follows the new total.
    if (HomeManager* h = home()) h->CheckAlert();
    setHomePanel(&HomeManager::coinCanvas, false);
    StartCoroutine(OnSettingOut());
}

engine::Routine DailyRewardController::OnSettingOut() {
    co_await engine::WaitForSeconds{0};
    setHomePanel(&HomeManager::CollectRewerds, false);
    granting_ = false;
}

}  // namespace game
