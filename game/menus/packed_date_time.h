#pragma once
// The daily gift's next-gift time as saves hold it (the format stays so a saved time
// reads back): one signed 64-bit integer packing a date-time, written as its decimal
// text.
//
//   bits 0-61   ticks: 100-nanosecond units since 0001-01-01 00:00:00
//   bits 62-63  kind:  0 no zone, 1 UTC  -> the ticks are compared with the local clock
//                      as they are
//                      2, 3 local time   -> the ticks are those of the UTC instant; they
//                      are turned back into the device's local time on reading
//
// The game always writes kind 2 (a local time stored as its UTC instant), so a
// present-day value reads as a negative number of 19 digits: UTC ticks T are stored
// as T - 2^63. Storing the instant keeps the wait the same when the player changes
// time zone.
//
// The clock and the time zone are reached through WallClock, so tests and tools can
// pin both; the game runs on the device's own (systemClock()).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
inline constexpr int64_t kTicksPerHour = 3600 * kTicksPerSecond;
// 0001-01-01 to 1970-01-01.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// 9999-12-31 23:59:59.9999999, the last tick a date-time can hold.
inline constexpr int64_t kMaxDateTimeTicks = 3'155'378'975'999'999'999;

// The device's clock and time zone.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t utcNowTicks() const = 0;
    // Local time minus UTC, in ticks, at that UTC instant (daylight saving included).
    virtual int64_t utcOffsetAt(int64_t utcTicks) const = 0;
};

// The system clock and the device's time zone.
const WallClock& systemClock();
// The clock the game reads: systemClock() unless a test or tool has set another.
const WallClock& wallClock();
// nullptr goes back to the system clock. The clock must outlive its use.
void setWallClock(const WallClock* clock);

// A clock that stands still where it is put, in a zone of fixed offset.
class ManualClock : public WallClock {
public:
    ManualClock(int64_t utcTicks, int64_t offsetTicks) : utc_(utcTicks), offset_(offsetTicks) {}
    int64_t utcNowTicks() const override { return utc_; }
    int64_t utcOffsetAt(int64_t) const override { return offset_; }
    void setUtc(int64_t utcTicks) { utc_ = utcTicks; }
    void advance(int64_t ticks) { utc_ += ticks; }
    void setOffset(int64_t offsetTicks) { offset_ = offsetTicks; }

private:
    int64_t utc_;
    int64_t offset_;
};

int64_t localNowTicks(const WallClock& clock);
int64_t utcToLocalTicks(int64_t utcTicks, const WallClock& clock);
// A local time that a zone change skips or repeats maps to one of its candidates.
int64_t localToUtcTicks(int64_t localTicks, const WallClock& clock);

// A local time packed as kind 2: its UTC ticks with bit 63 set.
int64_t packLocalTime(int64_t localTicks, const WallClock& clock);
// The local time a packed value stands for; empty when its ticks are past the last
// date-time.
std::optional<int64_t> unpackToLocalTime(int64_t packed, const WallClock& clock);

// Strict decimal text of a signed 64-bit integer: an optional leading minus and digits,
// nothing else, in range. Empty otherwise.
std::optional<int64_t> parseInt64(std::string_view text);

// Ticks from a calendar date and time (proleptic Gregorian), for tests and tools.
int64_t dateTimeTicks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace game
