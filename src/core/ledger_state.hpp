// The ledger's saved state: coins, diamonds and the stage every subsystem reads, the player, the
// play clock and day stamp, the cheat count, and the shadow copies of every guarded value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

struct LedgerState {
  // Start and player.
  int32_t startGameTimes = 0;
  std::string userId;
  // Ledgers and progress.
  int64_t coinNum = 0;
  int64_t diamondNum = 0;
  int32_t nowStage = 1;
  // Play clock and day stamp.
  int32_t inGameLastTime = 0;
  int32_t inGameLastDay = 0;
  // Cheat detections.
  int32_t cheatTimes = 0;
  int32_t isCheatPunish = 0;
};

// Shadows (S = A + V, or A + V * M for the four multiplied counters; S2 = B + V).
struct ShadowState {
  int32_t infoCheatTrueCheckAdsTimesToday = 0;
  int32_t timeCheatFlyCheckUsedTimesToday = 0;
  int32_t timeCheatFlyCheckUsedTimesTotal = 0;
  int32_t timeCheatFlyCheckUsedFreeTimesTotal = 0;
  int64_t coinCheatNumCheck = 0;
  int64_t diamondCheatNumCheck = 0;
  int32_t nowCheatStageCheck = 0;
  int32_t autoCheatAddCheckCoinLeftTime = 0;
  int32_t autoCheatAddCheckCoinMulLevel = 0;
  int32_t infoCheatTrueCheckAdsTimesAfterV240 = 0;
  int32_t freeCheatAdsCheckNeedTimes = 0;
  int32_t infoCheatFreeCheckAdsTimes = 0;
  int32_t inCheatGameCheckLastTime = 0;
  int32_t inCheatGameCheckLastDay = 0;
  int32_t shopCheatDiamondCheckLevel = 0;
  int32_t shopCheatDiamondCheckTimeUsed = 0;
  int32_t shopCheatBuffCheckLevel = 0;
  int32_t shopCheatBuffCheckBuyTimes = 0;
  int32_t shopCheatCoinCheckBuyTimes = 0;
  std::vector<int32_t> axeCheatLevelCheck;
  int32_t cheatCheatTimesCheck = 0;
  std::vector<int32_t> skillCheatLevelCheck;
  int32_t skillCheatPointCheckNum = 0;
  int64_t offlineCheatCoinCheckNumSave = 0;
  int64_t coinDoubleNumCheat = 0;
  int64_t diamondDoubleNumCheat = 0;
  int32_t nowDoubleStageCheat = 0;
};

}  // namespace quorvel
