// Conversions from clock ticks to the game's seconds and local dates, and the proleptic Gregorian
// calendar arithmetic behind them (days counted from 1970-01-01).
#include "platform/clock.hpp"

#include <algorithm>
#include <cstdint>

namespace quorvel {
namespace {

constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

int32_t NowSeconds(const Clock& clock) {
  // Integer division truncates toward zero, as the game's seconds do for instants before 1970.
  // Beyond the 32-bit range it saturates rather than wrapping to the other end.
  const int64_t seconds = (clock.UtcTicks() - kUnixEpochTicks) / kTicksPerSecond;
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, INT32_MIN, INT32_MAX));
}

int32_t LocalDate(const Clock& clock) {
  return DateAt(clock.UtcTicks(), clock.LocalOffsetMinutes());
}

int32_t DateAt(int64_t utcTicks, int32_t offsetMinutes) {
  const int64_t localTicks = utcTicks + static_cast<int64_t>(offsetMinutes) * kTicksPerMinute;
  const CivilDate date = CivilFromDays(FloorDiv(localTicks - kUnixEpochTicks, kTicksPerDay));
  return date.year * 10000 + date.month * 100 + date.day;
}

// Eras of 400 years (146097 days) repeat exactly; within an era the year is taken to start on
// 1 March so that the leap day falls at its end.
CivilDate CivilFromDays(int64_t daysSinceEpoch) {
  const int64_t z = daysSinceEpoch + 719'468;  // days since 0000-03-01
  const int64_t era = FloorDiv(z, 146'097);
  const int64_t dayOfEra = z - era * 146'097;  // [0, 146096]
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;  // [0, 399]
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;  // [0, 11], 0 = March
  const int64_t day = dayOfYear - (153 * monthFromMarch + 2) / 5 + 1;
  const int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

int64_t DaysFromCivil(CivilDate date) {
  const int64_t year = static_cast<int64_t>(date.year) - (date.month <= 2 ? 1 : 0);
  const int64_t era = FloorDiv(year, 400);
  const int64_t yearOfEra = year - era * 400;
  const int64_t monthFromMarch = date.month > 2 ? date.month - 3 : date.month + 9;
  const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146'097 + dayOfEra - 719'468;
}

}  // namespace quorvel
