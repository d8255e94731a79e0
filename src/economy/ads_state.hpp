// The rewarded ads' saved state: the day's and lifetime counts, the free-ad counter, the start of
// the cool-down, and the mark of a save from before the day's count was kept.
#pragma once

#include <cstdint>

namespace quorvel {

struct AdsState {
  int32_t infoTrueAdsTimesToday = 0;
  int32_t infoTrueAdsTimesAfterV240 = 0;
  int32_t freeAdsNeedTimes = 1;
  int32_t infoFreeAdsTimes = 0;
  int32_t adsGetLastTime = 0;
  int32_t isBeforeVersion247 = 1;
};

}  // namespace quorvel
