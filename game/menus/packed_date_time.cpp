/*
 * Converts date-times between UTC ticks, the device's local ticks and the packed integer kept in
 * saves. packLocalTime goes from local to UTC and marks the kind; unpackToLocalTime reverses it
 * with the offset in force at the stored instant. The conversions work on the clock passed to
 * them, and only wallClock() reads the shared override that setWallClock() sets.
 */
#include "game/menus/packed_date_time.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace game {
namespace {

constexpr uint64_t kKindShift = 62;
// The last valid tick, about 3.16e18, is below 2^62 (about 4.61e18), so each valid tick count fits
// under the kind bits.
constexpr uint64_t kTicksMask = (uint64_t{1} << kKindShift) - 1;
constexpr uint64_t kLocalKindBit = uint64_t{1} << 63;

// Floor division, so instants before 1970 still land in the right second.
int64_t floorDiv(int64_t a, int64_t b) {
    // Division in C++ rounds toward zero: -1 / 10000000 gives 0 with remainder -1, and the step
    // down makes it -1, the second before 1970.
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

class SystemClock : public WallClock {
public:
    int64_t utcNowTicks() const override {
        using namespace std::chrono;
        const auto since = duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(
            system_clock::now().time_since_epoch());
        return kUnixEpochTicks + since.count();
    }
    int64_t utcOffsetAt(int64_t utcTicks) const override {
        const std::time_t t = static_cast<std::time_t>(floorDiv(utcTicks - kUnixEpochTicks, kTicksPerSecond));
        std::tm local{};
        // If the zone lookup fails, local time is taken to equal UTC.
        if (!localtime_r(&t, &local)) return 0;
        return static_cast<int64_t>(local.tm_gmtoff) * kTicksPerSecond;
    }
};

// Not owned; null stands for the system clock.
const WallClock* g_clock = nullptr;

// Days from 0001-01-01 to the given date (proleptic Gregorian).
int64_t daysFromCivilStart(int year, int month, int day) {
    static constexpr int kDaysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Counts the full years before this one and their leap days. For 1970-01-01, y is 1969: 718685
    // + 492 - 19 + 4 = 719162 days. The month indexes the table unchecked, so it must be 1 to 12.
    const int64_t y = year - 1;
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + kDaysBefore[month - 1] + (day - 1);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (leap && month > 2) ++days;
    return days;
}

}  // namespace

const WallClock& systemClock() {
    static const SystemClock clock;
    return clock;
}

const WallClock& wallClock() { return g_clock ? *g_clock : systemClock(); }

void setWallClock(const WallClock* clock) { g_clock = clock; }

int64_t localNowTicks(const WallClock& clock) { return utcToLocalTicks(clock.utcNowTicks(), clock); }

int64_t utcToLocalTicks(int64_t utcTicks, const WallClock& clock) { return utcTicks + clock.utcOffsetAt(utcTicks); }

int64_t localToUtcTicks(int64_t localTicks, const WallClock& clock) {
    // The offset belongs to the UTC instant we are looking for: guess with the offset
    // at the local reading, then correct once with the offset at the guess.
    const int64_t guess = localTicks - clock.utcOffsetAt(localTicks);
    // Say the offset goes from +1 h to +2 h at 01:00 UTC. Local 01:30 first reads +2 h and guesses
    // 23:30 the day before; the offset there is +1 h, which gives the right 00:30 UTC.
    return localTicks - clock.utcOffsetAt(guess);
}

int64_t packLocalTime(int64_t localTicks, const WallClock& clock) {
    const uint64_t utc = static_cast<uint64_t>(localToUtcTicks(localTicks, clock)) & kTicksMask;
    return static_cast<int64_t>(utc | kLocalKindBit);
}

std::optional<int64_t> unpackToLocalTime(int64_t packed, const WallClock& clock) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    // 62 bits can hold more than the last date-time, so a damaged value may end up here.
    if (ticks > kMaxDateTimeTicks) return std::nullopt;
    const bool storedAsUtcInstant = (bits & kLocalKindBit) != 0;  // kinds 2 and 3
    return storedAsUtcInstant ? utcToLocalTicks(ticks, clock) : ticks;
}

std::optional<int64_t> parseInt64(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading space or plus sign and reports overflow in ec; comparing ptr
    // with the end refuses trailing characters, as in "12x".
    if (text.empty() || ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

int64_t dateTimeTicks(int year, int month, int day, int hour, int minute, int second) {
    const int64_t seconds = daysFromCivilStart(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * kTicksPerSecond;
}

}  // namespace game
