// Talent ids: each talent's index in the saved skillLevel list and in the talent tables.
#pragma once

#include <cstdint>

namespace quorvel {

enum SkillId : int32_t {
  kSkillLightning = 0,    // a perfect hit calls lightning
  kSkillBlock = 1,        // blocks part of every shot
  kSkillAim = 2,          // raises the hit percentage
  kSkillTornado = 3,      // a chance of a tornado with the lightning
  kSkillDoubleBlock = 4,  // a chance that a block counts twice
  kSkillStageJump = 5,    // stages skipped by a win
  kSkillWildfire = 6,     // a chance of wildfire with the lightning
  kSkillBlockHeal = 7,    // a chance that a block heals
  kSkillCoinIncome = 8,   // more coins from every source
};

}  // namespace quorvel
