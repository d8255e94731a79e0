// The shop's saved state: the diamond claim's level and the day's claims, the buff's level and the
// day's buff and coin purchases.
#pragma once

#include <cstdint>

namespace quorvel {

struct ShopState {
  int32_t shopDiamondLevel = 0;
  int32_t shopDiamondTimeUsed = 0;
  int32_t shopBuffLevel = 0;
  int32_t shopBuffBuyTimes = 0;
  int32_t shopCoinBuyTimes = 0;
};

}  // namespace quorvel
