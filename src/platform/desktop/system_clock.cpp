// The system clock on POSIX: clock_gettime for UTC, localtime_r's tm_gmtoff for the zone offset.
#include "platform/desktop/system_clock.hpp"

#include <ctime>

namespace quorvel {

int64_t SystemClock::UtcTicks() const {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return kUnixEpochTicks + static_cast<int64_t>(now.tv_sec) * kTicksPerSecond + now.tv_nsec / 100;
}

int32_t SystemClock::LocalOffsetMinutes() const {
  const time_t now = time(nullptr);
  tm local{};
  if (localtime_r(&now, &local) == nullptr) return 0;
  return static_cast<int32_t>(local.tm_gmtoff / 60);
}

}  // namespace quorvel
