// The sound settings the save keeps: 1 on, 0 off.
#pragma once

#include <cstdint>

namespace quorvel {

struct SoundState {
  int32_t settingBgMusic = 1;
  int32_t settingEffectMusic = 1;
};

}  // namespace quorvel
