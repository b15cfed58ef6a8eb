/*
 * Checks the conversions between calendar dates, local and UTC ticks, the packed 64-bit value and
 * its decimal text. A packed value holds the ticks in its low 62 bits and a kind in the top two,
 * and the kind decides whether the zone offset is applied on reading. Fixed clocks supply the
 * offset, so the expected numbers don't depend on the machine's zone. The last test swaps the
 * process-wide clock and has to put the default back.
 */
#include "game/menus/packed_date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

constexpr int64_t kTwoHours = 2 * kTicksPerHour;
// Bit 62 alone is kind 1, bit 63 alone is kind 2, and both together are kind 3.
constexpr uint64_t kBit63 = uint64_t{1} << 63;
constexpr uint64_t kBit62 = uint64_t{1} << 62;

// Valid ticks stay below 2^62, so both kind bits start clear and the OR sets exactly the kind
// asked for. It is done unsigned because bit 63 is the sign bit of the result.
int64_t withKindBits(int64_t ticks, uint64_t bits) { return static_cast<int64_t>(static_cast<uint64_t>(ticks) | bits); }

// The March row lies 60 days after the January one (31 + 29), so a missed leap day would show. The
// last row starts the final second, 9999999 ticks before the greatest value.
TEST(PackedDateTime, CalendarTicksOfKnownDates) {
    struct Case {
        int y, mo, d, h, mi, s;
        int64_t ticks;
    } cases[] = {{1, 1, 1, 0, 0, 0, 0},
                 {1970, 1, 1, 0, 0, 0, kUnixEpochTicks},
                 {2024, 1, 1, 0, 0, 0, 638396640000000000},
                 {2024, 3, 1, 0, 0, 0, 638448480000000000},  // after a leap day
                 {9999, 12, 31, 23, 59, 59, kMaxDateTimeTicks - 9999999}};
    for (const Case& c : cases)
        EXPECT_EQ(dateTimeTicks(c.y, c.mo, c.d, c.h, c.mi, c.s), c.ticks) << c.y << "-" << c.mo << "-" << c.d;
}

// 02:00 local in a zone two hours ahead is 2024-01-01 00:00 UTC: stored as its UTC ticks
// minus 2^63, the text the save has always held for that instant.
TEST(PackedDateTime, LocalTimeIsStoredAsItsUtcInstantWithBit63) {
    const ManualClock zone(0, kTwoHours);
    const int64_t local = dateTimeTicks(2024, 1, 1, 2);
    const int64_t packed = packLocalTime(local, zone);
    EXPECT_EQ(std::to_string(packed), "-8584975396854775808");
    // Adding INT64_MIN sets bit 63 of a positive number, which is why a stored local time is
    // negative.
    EXPECT_EQ(packed, 638396640000000000 + INT64_MIN);
    EXPECT_EQ(std::to_string(packed).size(), 20u) << "a minus sign and 19 digits";
}

TEST(PackedDateTime, RoundTripGivesTheLocalTimeBackAlsoAfterAZoneChange) {
    ManualClock zone(0, kTwoHours);
    const int64_t local = dateTimeTicks(2026, 7, 15, 18, 30, 5) + 1234567;
    const int64_t packed = packLocalTime(local, zone);
    EXPECT_EQ(unpackToLocalTime(packed, zone), local);
    // The same instant read in a zone five hours behind UTC.
    zone.setOffset(-5 * kTicksPerHour);
    // 18:30:05 local was packed as 16:30:05 UTC, and five hours behind UTC that reads 11:30:05,
    // seven hours less than the time packed.
    EXPECT_EQ(unpackToLocalTime(packed, zone), local - kTwoHours - 5 * kTicksPerHour);
}

TEST(PackedDateTime, EveryKindReadsAsLocalTicks) {
    const ManualClock zone(0, kTwoHours);
    const int64_t t = dateTimeTicks(2025, 5, 5, 10);
    struct Case {
        const char* name;
        int64_t packed;
        int64_t local;
    } cases[] = {
        {"kind 0: used as it is", t, t},
        {"kind 1: used as it is", withKindBits(t, kBit62), t},
        {"kind 2: a UTC instant, turned into local time", withKindBits(t, kBit63), t + kTwoHours},
        {"kind 3: as kind 2", withKindBits(t, kBit63 | kBit62), t + kTwoHours},
    };
    for (const Case& c : cases) EXPECT_EQ(unpackToLocalTime(c.packed, zone), c.local) << c.name;
}

// The greatest value itself still reads. One tick more still fits in 62 bits, so the second check
// shows that the limit applies to the ticks after the kind bits are taken off.
TEST(PackedDateTime, TicksPastTheLastDateTimeDoNotRead) {
    const ManualClock zone(0, 0);
    EXPECT_EQ(unpackToLocalTime(kMaxDateTimeTicks, zone), kMaxDateTimeTicks);
    EXPECT_EQ(unpackToLocalTime(kMaxDateTimeTicks + 1, zone), std::nullopt);
    EXPECT_EQ(unpackToLocalTime(withKindBits(kMaxDateTimeTicks + 1, kBit63), zone), std::nullopt);
}

// The whole text must be a number within int64_t: blanks, a plus sign and trailing characters are
// refused, and so is 9223372036854775808, one above INT64_MAX.
TEST(PackedDateTime, OnlyPlainDecimalTextParses) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    } cases[] = {{"0", 0},
                 {"-8584975396854775808", -8584975396854775808LL},
                 {"9223372036854775807", INT64_MAX},
                 {"-9223372036854775808", INT64_MIN},
                 {"", std::nullopt},
                 {"-", std::nullopt},
                 {"+5", std::nullopt},
                 {" 5", std::nullopt},
                 {"5 ", std::nullopt},
                 {"1,000", std::nullopt},
                 {"12.5", std::nullopt},
                 {"abc", std::nullopt},
                 {"9223372036854775808", std::nullopt},
                 {"2024-01-01T00:00:00", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(parseInt64(c.text), c.value) << '"' << c.text << '"';
}

// Where a zone moves its clocks, the local time is turned into the instant whose offset
// belongs to it.
TEST(PackedDateTime, LocalToUtcUsesTheOffsetOfTheInstantFound) {
    // One hour ahead of UTC up to 2025-03-30 01:00 UTC, two hours ahead from then on.
    struct SummerZone : WallClock {
        int64_t switchAt = dateTimeTicks(2025, 3, 30, 1);
        int64_t utcNowTicks() const override { return 0; }
        int64_t utcOffsetAt(int64_t utc) const override { return utc < switchAt ? kTicksPerHour : kTwoHours; }
    } zone;
    // 01:30 local is 00:30 UTC, before the switch, so one hour comes off. Looking up the offset
    // with the local value as if it were UTC would find two hours and give 23:30 the day before.
    EXPECT_EQ(localToUtcTicks(dateTimeTicks(2025, 3, 30, 1, 30), zone), dateTimeTicks(2025, 3, 30, 0, 30));
    EXPECT_EQ(localToUtcTicks(dateTimeTicks(2025, 3, 30, 5), zone), dateTimeTicks(2025, 3, 30, 3));
    EXPECT_EQ(utcToLocalTicks(dateTimeTicks(2025, 3, 30, 3), zone), dateTimeTicks(2025, 3, 30, 5));
}

TEST(PackedDateTime, SystemClockIsTheDefaultAndCanBeReplaced) {
    EXPECT_EQ(&wallClock(), &systemClock());
    const ManualClock pinned(dateTimeTicks(2030, 1, 1), 0);
    setWallClock(&pinned);
    EXPECT_EQ(localNowTicks(wallClock()), dateTimeTicks(2030, 1, 1));
    // The pinned clock is a local of this test, so the default returns before it goes out of
    // scope.
    setWallClock(nullptr);
    EXPECT_EQ(&wallClock(), &systemClock());
    // The device's clock reads a present-day instant.
    EXPECT_GT(systemClock().utcNowTicks(), dateTimeTicks(2024, 1, 1));
}

}  // namespace
}  // namespace game
