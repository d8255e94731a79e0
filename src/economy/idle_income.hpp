// Idle income: the accrual step of every frame, the rate label, the speed-up with its view and red
// dot (economy/auto_add_coin.cpp), and the offline reward with its view (economy/off_line.cpp).
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

struct IdleIncomeState;
class AutoAddCoin;
class OffLine;

class IdleIncome final : public GamePart {
 public:
  IdleIncome(const GameParts* parts, IdleIncomeState& state) : GamePart(parts), state(state) {}

  // --- Speed-up (economy/auto_add_coin.cpp) ---
  // The accrual step of every unpaused frame: pays each whole second since the play clock,
  // silently up to 120 s, through the offline reward beyond.
  void ActiveAutoAddCoin();
  void UpdateAutoAddCoinNumShow();
  void ClickToShowAutoAddCoinView();
  // Closes the open speed-up view, if one is open.
  void CloseAutoAddCoinView();
  void ClickAdsToAddAutoAddCoinTime();
  void AdsSucessToAddAutoAddCoinTime();
  void UpdateAutoAddCoinLeftTime(int32_t addTime);
  void UpdateAutoAddCoinMulLevel(int32_t addLv);
  int32_t GetAutoAddCoinLeftTime() const;
  int32_t GetAutoAddCoinMulLevel() const;
  // The speed-up multiplier m = 2 + 0.2 * level, in single precision.
  float GetAutoAddCoinMul() const;
  float GetAutoAddCoinFirstMul() const { return autoAddCoinFirstMul; }
  float GetAutoAddCoinAddMul() const { return autoAddCoinAddMul; }
  AutoAddCoin* GetAutoAddCoinView() const;
  // Lit while less than a day of speed-up is left, from stage 3, once the ad cool-down is over.
  void UpdateAutoAddCoinBtnRedDotShow();

  // --- Offline reward (economy/off_line.cpp) ---
  // Opens the offline view with `_coinNum` added to the amount still waiting in the save.
  void ShowOffLineView(int32_t _offLineTime, int64_t _coinNum);
  // At start-up: an amount not yet claimed when the game last ran is offered again.
  void ReOpenPendingOffLineView();
  // Takes back the offline coins added since the clock was last found right: the absence that
  // earned them was measured on a false clock.
  void WithdrawUncheckedOfflineCoins();
  // The clock was found right: the coins added since the last check were earned.
  void ConfirmUncheckedOfflineCoins() { offlineCoinsUnchecked = 0; }
  void ClickAdsToDoubleOffLineReward();
  void GetOffLineReward();
  void UpdateOfflineCoinNumSave(int64_t newValue);
  OffLine* GetOffLineView() const;

 private:
  IdleIncomeState& state;
  float autoAddCoinFirstMul = 2.0f;
  float autoAddCoinAddMul = 0.2f;
  // Offline coins added to the pending amount since a clock check last found the clock right.
  int64_t offlineCoinsUnchecked = 0;
  Ref<AutoAddCoin> autoAddCoinViewObj;
  Ref<OffLine> offLineObj;
};

}  // namespace quorvel
