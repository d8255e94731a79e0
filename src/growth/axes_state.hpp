// The axes' saved state: the purchase multiplier, the axe in use, and each axe's level, random
// properties and lock mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

struct AxesState {
  int32_t axeUpgradeLevel = 1;
  int32_t axeUsedId = 0;
  std::vector<int32_t> axeLevel;
  std::vector<std::string> axeProperty;
  std::vector<std::string> axeLock;
};

}  // namespace quorvel
