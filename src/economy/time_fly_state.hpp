// The time skip's saved counts: today's, all time's, and the free ones.
#pragma once

#include <cstdint>

namespace quorvel {

struct TimeFlyState {
  int32_t timeFlyUsedTimesToday = 0;
  int32_t timeFlyUsedTimesTotal = 0;
  int32_t timeFlyUsedFreeTimesTotal = 0;
};

}  // namespace quorvel
