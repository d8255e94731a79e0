// The talents' saved state: each talent's level and the points not yet spent.
#pragma once

#include <cstdint>
#include <vector>

namespace quorvel {

struct SkillsState {
  std::vector<int32_t> skillLevel;
  int32_t skillPointNum = 0;
};

}  // namespace quorvel
