// Fuzz target: the Date header parser of the clock check. Input: two bytes choosing the device's
// UTC offset, then the header text. A parsed time lies within the calendar (years 1 to 9999,
// moved by at most a zone offset), and a time of that range written in the standard HTTP form
// parses back to itself.
#include <optional>

#include "core/web_time.hpp"
#include "fuzz_target.hpp"
#include "platform/clock.hpp"

namespace {

using namespace quorvel;

constexpr int32_t kLargestDeviceOffset = 14 * 60;       // minutes, as the runner's --tz allows
constexpr int64_t kLargestHeaderOffset = 14 * 60 + 59;  // "+14:59", the most a header can give
constexpr int64_t kDaySeconds = 86'400;

int64_t SecondsOf(int32_t year, int32_t month, int32_t day) {
  return DaysFromCivil({year, month, day}) * kDaySeconds;
}

const int64_t kFirstSecond = SecondsOf(1, 1, 1);
const int64_t kLastSecond = SecondsOf(9999, 12, 31) + kDaySeconds - 1;

}  // namespace

QUORVEL_FUZZ_TARGET(clock_parser) {
  fuzz::FuzzInput in(data, size);
  const int32_t deviceOffset =
      static_cast<int32_t>(in.InRange(-kLargestDeviceOffset, kLargestDeviceOffset));
  const std::optional<int64_t> ticks = FormattingGMT(in.Rest(), deviceOffset);
  if (!ticks) return 0;

  const int64_t sinceEpoch = *ticks - kUnixEpochTicks;
  FUZZ_CHECK(sinceEpoch % kTicksPerSecond == 0);
  const int64_t seconds = sinceEpoch / kTicksPerSecond;
  const int64_t slack = kLargestHeaderOffset * 60;
  FUZZ_CHECK(seconds >= kFirstSecond - slack && seconds <= kLastSecond + slack);

  if (seconds >= kFirstSecond && seconds <= kLastSecond) {
    FUZZ_CHECK(FormattingGMT(FormatHttpDate(seconds), deviceOffset) == ticks);
  }
  return 0;
}
