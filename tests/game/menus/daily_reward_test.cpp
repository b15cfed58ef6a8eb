// The daily gift on the home screen, against a pinned clock (2024-03-10 12:00 UTC, two
// hours ahead) and the 6-hour interval.
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "tests/game/menus/menus_rig.h"

namespace game::testing {
namespace {

constexpr int64_t kSixHours = 6 * kTicksPerHour;

class DailyGift : public MenusRig {
protected:
    DailyRewardController* gift() { return DailyRewardController::Instance.get(); }
    std::string stored() { return Prefs::GetString(keys::kNextDailyReward); }
    void storeNextGiftAt(int64_t localTicks) {
        Prefs::SetString(keys::kNextDailyReward, std::to_string(packLocalTime(localTicks, clock)));
    }
    int64_t now() { return localNowTicks(clock); }
    // Collects and runs until the grant is over; the frames it took.
    int collectAndFinish() {
        gift()->CollectReward();
        int frames = 0;
        while (gift()->granting() && frames < 400) {
            run(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(DailyGift, FreshInstallIsDueAtOnce) {
    open(0);
    EXPECT_TRUE(gift()->CanRewardNow());
    EXPECT_EQ(gift()->TimeUntilReward(), 0);
    EXPECT_EQ(gift()->NextRewardTime(), now());
    EXPECT_TRUE(shown("CollectRewerds")) << "on the first frame with the home panel up";
}

TEST_F(DailyGift, CollectingCountsUpThenPaysStoresTheNextTimeAndClosesThePanels) {
    open(0);
    ASSERT_TRUE(tap("CollectReward"));
    EXPECT_TRUE(shown("coinCanvas"));
    EXPECT_EQ(plays("coin"), 1);
    EXPECT_EQ(gift()->countInt, 0);
    // One step a frame.
    run(1);
    EXPECT_EQ(gift()->countInt, 1);
    run(99);
    EXPECT_EQ(gift()->countInt, 100);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(text("coinCanvasCount"), "+100");
    // One second after the count (60 frames from the frame it reached 100): the coins,
    // the next time, the pop-up gone at once.
    run(59);
    EXPECT_EQ(coins(), 0);
    run(1);
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(shown("coinCanvas"));
    EXPECT_EQ(stored(), std::to_string(packLocalTime(now() + kSixHours, clock)));
    EXPECT_TRUE(shown("CollectRewerds")) << "hidden on a later frame";
    run(1);
    EXPECT_FALSE(shown("CollectRewerds"));
    EXPECT_FALSE(gift()->granting());
    run(30);
    EXPECT_FALSE(shown("CollectRewerds")) << "not due again for six hours";
    EXPECT_EQ(gift()->TimeUntilReward(), kSixHours);
}

// The count runs on a card of its own that hides the offer under it, so the "+N" is
// not read over the dimmed COLLECT button.
TEST_F(DailyGift, TheCountHidesTheOfferUnderIt) {
    open(0);
    ASSERT_TRUE(tap("CollectReward"));
    run(40);
    ASSERT_TRUE(shown("coinCanvas"));
    ASSERT_TRUE(shown("CollectRewerds"));
    engine::GameObject* card = object("coinCanvasCard");
    ASSERT_NE(card, nullptr) << "the count has a card of its own";
    EXPECT_EQ(uncoveredPoint(engine_.scene(), *object("CollectRewerdsCard"), *card), "");
    EXPECT_EQ(uncoveredPoint(engine_.scene(), *object("CollectReward"), *card), "");
}

TEST_F(DailyGift, StoredTextIsTheNegativeNineteenDigitUtcInstant) {
    open(0);
    collectAndFinish();
    // 18:00 UTC on the day, as 2024-03-10 18:00 UTC ticks - 2^63.
    const int64_t utc = dateTimeTicks(2024, 3, 10, 18);
    EXPECT_EQ(stored(), std::to_string(utc + INT64_MIN));
    EXPECT_EQ(stored(), "-8584915132854775808");
}

TEST_F(DailyGift, NotBeforeTheStoredTimeButAtItAndAfter) {
    storeNextGiftAt(now() + 10 * kTicksPerSecond);
    open(0);
    struct Step {
        const char* name;
        int64_t advance;
        bool offer;
    } steps[] = {{"ten seconds before", 0, false},
                 {"one tick before", 10 * kTicksPerSecond - 1, false},
                 {"at the stored time", 1, true},
                 {"after it", kTicksPerHour, true}};
    for (const Step& s : steps) {
        clock.advance(s.advance);
        run(1);
        EXPECT_EQ(gift()->CanRewardNow(), s.offer) << s.name;
        EXPECT_EQ(shown("CollectRewerds"), s.offer) << s.name;
    }
}

TEST_F(DailyGift, OfferWaitsForTheStoreToClose) {
    open(0);
    home()->Onstore();
    object("CollectRewerds")->setActive(false);
    run(3);
    EXPECT_FALSE(shown("CollectRewerds"));
    find<StoreManager>()->OnBack();
    run(1);
    EXPECT_TRUE(shown("CollectRewerds"));
}

TEST_F(DailyGift, ASecondCollectDuringTheGrantIsIgnored) {
    open(0);
    gift()->CollectReward();
    run(50);
    gift()->CollectReward();
    EXPECT_EQ(gift()->countInt, 50) << "the count goes on undisturbed";
    EXPECT_EQ(plays("coin"), 1);
    collectAndFinish();
    run(200);
    EXPECT_EQ(coins(), 100);
}

TEST_F(DailyGift, CollectWhenNotDueIsIgnored) {
    storeNextGiftAt(now() + kTicksPerHour);
    open(0);
    gift()->CollectReward();
    EXPECT_FALSE(gift()->granting());
    run(200);
    EXPECT_EQ(coins(), 0);
}

TEST_F(DailyGift, StoredValuesOfEveryKindReadBack) {
    const int64_t at = now() + kTicksPerHour;
    struct Case {
        const char* name;
        int64_t packed;
    } cases[] = {
        {"kind 0: local ticks as they are", at},
        {"kind 1: ticks as they are", static_cast<int64_t>(static_cast<uint64_t>(at) | (uint64_t{1} << 62))},
        {"kind 2: the UTC instant", packLocalTime(at, clock)},
    };
    for (const Case& c : cases) {
        Prefs::SetString(keys::kNextDailyReward, std::to_string(c.packed));
        open(0);
        EXPECT_EQ(gift()->NextRewardTime(), at) << c.name;
        EXPECT_EQ(gift()->TimeUntilReward(), kTicksPerHour) << c.name;
        EXPECT_FALSE(shown("CollectRewerds")) << c.name;
    }
}

// Ours to decide: a stored value that does not read counts as none, so the gift is due
// and the next collect writes a good value over it.
TEST_F(DailyGift, UnreadableStoredValueCountsAsDueAndIsRepairedByTheNextCollect) {
    const char* bad[] = {"tomorrow", "12.5", "", "9223372036854775808", "4611686018427387903"};
    for (const char* value : bad) {
        engine::LogBook::clear();
        Prefs::SetString(keys::kNextDailyReward, value);
        open(0);
        EXPECT_TRUE(gift()->CanRewardNow()) << value;
        EXPECT_TRUE(shown("CollectRewerds")) << value;
        run(10);
        const int expectedLines = std::string(value).empty() ? 0 : 1;
        const std::string line = std::string("QUARN_NEXT_DAILY_REWARD_TIME holds \"") + value +
                                 "\", which is not a stored date-time; the daily gift counts as due";
        EXPECT_EQ(engine::LogBook::count(line), expectedLines) << value << ": once";
    }
    collectAndFinish();
    EXPECT_EQ(parseInt64(stored()), packLocalTime(now() + kSixHours, clock));
}

TEST_F(DailyGift, ATimeZoneChangeKeepsTheWait) {
    open(0);
    collectAndFinish();
    clock.setOffset(-7 * kTicksPerHour);
    EXPECT_EQ(gift()->TimeUntilReward(), kSixHours);
    clock.advance(kSixHours);
    run(1);
    EXPECT_TRUE(shown("CollectRewerds"));
}

TEST_F(DailyGift, IntervalFromTheScene) {
    menus.giftHours = 0;
    menus.giftMinutes = 30;
    menus.giftSeconds = 15;
    open(0);
    collectAndFinish();
    EXPECT_EQ(gift()->TimeUntilReward(), (30 * 60 + 15) * kTicksPerSecond);
}

TEST_F(DailyGift, LeavingTheHomeScreenDuringTheCountPaysNothing) {
    open(0);
    gift()->CollectReward();
    run(20);
    open(1);
    run(200);
    EXPECT_EQ(coins(), 0);
    open(0);
    EXPECT_TRUE(shown("CollectRewerds")) << "still due";
}

TEST_F(DailyGift, ASecondControllerRemovesItself) {
    open(0);
    DailyRewardController* first = gift();
    engine::GameObject* copy = engine_.scene().createObject("SecondGift");
    copy->addComponent<DailyRewardController>();
    run(1);
    EXPECT_EQ(gift(), first);
    EXPECT_EQ(object("SecondGift"), nullptr);
}

// Watches, in the routine phase after the gift's own routines, for the frame in which
// the coins are paid, and reads the preference file from disk right then, before the
// end of the frame writes what has changed.
class DiskProbe : public engine::Component {
public:
    std::filesystem::path dir;
    std::optional<std::string> seen;
    engine::Routine watch() {
        while (!seen) {
            co_await engine::NextFrame{};
            if (Prefs::GetInt(keys::kCoins, 0) != 100) continue;
            engine::PrefStore reread;
            seen = reread.open(dir) ? reread.getString(keys::kNextDailyReward) : "(unreadable)";
        }
    }
};

TEST_F(DailyGift, TheNextTimeIsOnDiskAtOnce) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velmora_daily_gift_flush_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(prefs->store().open(dir));
    open(0);
    gift()->CollectReward();
    run(100);  // the count is done; the finish routine waits its second
    auto* probe = engine_.scene().createObject("DiskProbe")->addComponent<DiskProbe>();
    probe->dir = dir;
    probe->StartCoroutine(probe->watch());
    run(60);
    ASSERT_EQ(coins(), 100);
    ASSERT_TRUE(probe->seen.has_value());
    EXPECT_FALSE(stored().empty());
    EXPECT_EQ(*probe->seen, stored()) << "written and flushed by the routine itself";
    prefs->store().flush();  // no save of a later frame still being written
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game::testing
