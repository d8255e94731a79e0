// The shop's controller: opening it, the diamond claim an ad pays, what it pays and asks for, its
// counters and its red dot (economy/shop.cpp).
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

struct ShopState;
class Shop;

class ShopControl final : public GamePart {
 public:
  ShopControl(const GameParts* parts, ShopState& state) : GamePart(parts), state(state) {}

  // The main screen's shop button: an open shop is closed first, so one shop is open at most.
  void ClickToShowShopView();
  Shop* GetShopView() const;  // the open shop, or null
  void ClickAdsToGetDiamond();
  // The diamond claim a watched ad pays: nothing once the day's claims are used.
  void AdsSucessToGetDiamond();
  // A new day's counters: the open shop shows them.
  void OnNewDay();
  // Lit while a diamond claim is left today, from stage 4, once the ad cool-down is over.
  void UpdateShopRedDotShow();

  void UpdateShopDiamondLevel(int32_t addNum);
  void UpdateShopDiamondTimeUsed(int32_t addNum);
  void UpdateShopBuffLevel(int32_t addNum);
  void UpdateShopBuffBuyTimes(int32_t addNum);
  void UpdateShopCoinBuyTimes(int32_t addNum);
  int32_t GetShopDiamondLevel() const;
  int32_t GetShopDiamondTimeUsed() const;
  int32_t GetShopBuffLevel() const;
  int32_t GetShopBuffBuyTimes() const;
  int32_t GetShopCoinBuyTimes() const;
  // Diamond claims left today, at least 0.
  int32_t GetShopDiamondLeftTimes() const;
  // What the shop pays and asks for now, from the counts as they stand.
  int64_t GetShopDiamondRewardNum() const;
  int64_t GetShopBuffCostNum() const;
  int64_t GetShopCoinRewardNum() const;                    // one purchase's coins
  int64_t GetShopCoinBuyCostNum(int32_t purchases) const;  // 1 or 10 purchases at once

 private:
  ShopState& state;
  int32_t shopDiamondTimeDailyMax = 30;
  Ref<Shop> shopViewObj;
};

}  // namespace quorvel
