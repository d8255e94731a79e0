// Wall-clock time as the game reads it: UTC ticks of 100 ns since 0001-01-01 and the device's
// local offset. Everything time-dependent in the game reads a Clock, so runs can be replayed.
#pragma once

#include <cstdint>

namespace quorvel {

inline constexpr int64_t kTicksPerSecond = 10'000'000;
// Ticks from 0001-01-01 00:00:00 to 1970-01-01 00:00:00 UTC.
inline constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t UtcTicks() const = 0;
  // Minutes east of UTC of the device's time zone at the current instant (480 for UTC+8).
  virtual int32_t LocalOffsetMinutes() const = 0;
};

// Whole UTC seconds since 1970-01-01, truncated toward zero to 32 bits as the game keeps them.
int32_t NowSeconds(const Clock& clock);

// The device's local calendar date as year * 10000 + month * 100 + day.
int32_t LocalDate(const Clock& clock);
// The same for any instant and offset from UTC in minutes.
int32_t DateAt(int64_t utcTicks, int32_t offsetMinutes);
// Minutes east of UTC of the zone whose date is the latest on earth (UTC+14:00).
inline constexpr int32_t kLatestZoneMinutes = 14 * 60;

// Civil date of a day count since 1970-01-01 (proleptic Gregorian), and the reverse.
struct CivilDate {
  int32_t year;
  int32_t month;  // 1..12
  int32_t day;    // 1..31
};
CivilDate CivilFromDays(int64_t daysSinceEpoch);
int64_t DaysFromCivil(CivilDate date);

// A clock the tests and the runner set by hand.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t utcSeconds = 0, int32_t offsetMinutes = 480)
      : ticks_(kUnixEpochTicks + utcSeconds * kTicksPerSecond), offsetMinutes_(offsetMinutes) {}

  int64_t UtcTicks() const override { return ticks_; }
  int32_t LocalOffsetMinutes() const override { return offsetMinutes_; }

  void SetUtcSeconds(int64_t seconds) { ticks_ = kUnixEpochTicks + seconds * kTicksPerSecond; }
  void SetUtcTicks(int64_t ticks) { ticks_ = ticks; }
  void AdvanceSeconds(double seconds) {
    ticks_ += static_cast<int64_t>(seconds * static_cast<double>(kTicksPerSecond));
  }
  void SetOffsetMinutes(int32_t minutes) { offsetMinutes_ = minutes; }

 private:
  int64_t ticks_;
  int32_t offsetMinutes_;
};

}  // namespace quorvel
