// The time skip's controller: the main screen's button, its view and its counts
// (economy/time_fly.cpp). The counts are guarded values, kept in TimeFlyState for the save table:
// they are read and written through the ledger's guarded reads and writes alone.
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

class TimeFly;

class TimeFlyControl final : public GamePart {
 public:
  using GamePart::GamePart;

  // The main screen's time-skip button: replaces an open time-skip view with a new one.
  void ClickMainTimeFlyBtn();
  TimeFly* GetTimeFlyView() const;  // the open time-skip view, or null
  void UpdateTimeFlyUsedTimesToday(int32_t addValue);
  void UpdateTimeFlyUsedTimesTotal(int32_t addValue);
  void UpdateTimeFlyUsedFreeTimesTotal(int32_t addValue);
  int32_t GetTimeFlyUsedTimesToday() const;
  int32_t GetTimeFlyUsedTimesTotal() const;
  int32_t GetTimeFlyUsedFreeTimesTotal() const;
  int32_t GetTimeFlyCanUsedTimesTodayMax() const { return timeFlyCanUsedTimesTodayMax; }
  int32_t GetTimeFlyCanUsedTimesTotalMax() const { return timeFlyCanUsedTimesTotalMax; }

 private:
  int32_t timeFlyCanUsedTimesTodayMax = 2;
  int32_t timeFlyCanUsedTimesTotalMax = 20;
  Ref<TimeFly> timeFlyViewObj;
};

}  // namespace quorvel
