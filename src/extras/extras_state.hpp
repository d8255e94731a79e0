// The extras' saved state: the health notice seen, the age certification's result, the privacy
// agreement, the two hidden bonuses and the linked-game slots.
#pragma once

#include <cstdint>
#include <vector>

#include "core/game_facts.hpp"

namespace quorvel {

struct ExtrasState {
  int32_t isFirstStart = 1;
  int32_t isAgeOver18 = 0;
  int32_t isPrivacyAgreed = 0;
  int32_t qqEgg1 = 0;
  int32_t qqEgg2 = 0;
  std::vector<int32_t> moreGameConnect = std::vector<int32_t>(kMoreGameCount, 0);
};

}  // namespace quorvel
