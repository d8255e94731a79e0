// Idle income's saved state: the speed-up's time left and level, and the offline coins not yet
// claimed.
#pragma once

#include <cstdint>

namespace quorvel {

struct IdleIncomeState {
  int32_t autoAddCoinLeftTime = 0;
  int32_t autoAddCoinMulLevel = 0;
  int64_t offlineCoinNumSave = 0;
};

}  // namespace quorvel
