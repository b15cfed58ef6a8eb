#pragma once
// The daily gift on the home screen: 100 coins once per interval (6 hours unless the
// scene sets other values). Whenever the gift is due and the home panel is in front
// with the store closed, the frame tick shows the home screen's gift offer. Collecting
// shows the coin pop-up and counts 0 -> 100 one step a frame, then after 1 s stores the
// next gift time (now + interval), adds the coins, closes the pop-up and, a frame later,
// the offer. A fresh install can collect at once.
//
// The next gift time is kept under "QUARN_NEXT_DAILY_REWARD_TIME" as the decimal text of
// a packed date-time (see packed_date_time.h), flushed to disk at once.
//
// Two choices of ours:
//  * One gift per interval: a collect while a gift is being granted, or while none is
//    due, is ignored.
//  * A stored value that is not a decimal integer (or holds no valid date-time) counts as
//    no stored time: the gift is due, and the next collect writes a good value over it.
//    It is logged as an error naming the key and the value, once per value and home
//    screen, not every frame.
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine::ui {
class Text;
}

namespace game {

class DailyRewardController : public engine::Component {
public:
    static constexpr int kGift = 100;

    int rewardIntervalHours = 6;
    int rewardIntervalMinutes = 0;
    int rewardIntervalSeconds = 0;
    engine::Handle<engine::GameObject> HomeUI;
    engine::Handle<engine::GameObject> Store;
    int countInt = 0;
    // The number on the coin pop-up ("+0" ... "+100"), set with each step of the count
    // so the frame drawn after a step shows it. Optional.
    engine::Handle<engine::ui::Text> countText;
    static inline engine::Handle<DailyRewardController> Instance;

    void awake() override;
    void update() override;

    void CollectReward();
    void enableGetCoinCanvas(int addValue);
    bool CanRewardNow() const;
    // Next gift time minus the local time now, in 100 ns ticks.
    int64_t TimeUntilReward() const;
    // The stored next gift time as local ticks, or now when none (or none readable) is stored.
    int64_t NextRewardTime() const;
    void ResetNextRewardTime();

    // A grant is under way (from the collect to the offer being hidden).
    bool granting() const { return granting_; }

    engine::Routine addWait(int addValue);
    engine::Routine disableWait(int addValue);
    engine::Routine OnSettingOut();

private:
    int64_t intervalTicks() const;
    void showCount();
    bool granting_ = false;
    mutable std::string reportedBadValue_;
};

}  // namespace game
