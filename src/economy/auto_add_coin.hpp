// Idle income: what each second (and each absence) pays, the coin rate the main screen shows, and
// the speed-up view AutoAddCoin, which sells 2 hours of speed-up time for a rewarded ad.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_parts.hpp"
#include "ui/view.hpp"

namespace quorvel {

inline constexpr int32_t kAutoAddCoinMaxSeconds = 86400;      // s of an absence that count: 24 h
inline constexpr int32_t kAutoAddCoinSilentSeconds = 120;     // s paid without the offline view
inline constexpr int32_t kAutoAddCoinAdsSeconds = 7200;       // s of speed-up time an ad gives
inline constexpr int32_t kAutoAddCoinAdsMaxLeftTime = 86399;  // s left up to which it is offered
inline constexpr int64_t kAutoAddCoinPerStage = 5;            // coins a second per stage reached

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
float RoundHalfEven(float value);

// The speed-up multiplier at `level`: first + add x level, in single precision (2, 2.2, 2.4 …).
float GetAutoAddCoinMulAtLevel(float firstMul, float addMul, int32_t level);

// What the idle income pays for the seconds since it last paid.
struct AutoAddCoinPay {
  int32_t elapsed = 0;  // seconds that count: at most 86400
  int32_t boosted = 0;  // of them, those the speed-up time multiplies (and uses up)
  int64_t coins = 0;    // 0 to the coin cap
};
// `secondsSincePaid` is above 0. The speed-up part m x (boosted x stage x 5) is rounded, the
// plain part (elapsed - boosted) x stage x 5 added, the fraction dropped; then times the talent
// factor, rounded. Each product in single precision, as the game has always paid; a result
// beyond the coin cap stops at it, and a negative one pays nothing.
AutoAddCoinPay GetAutoAddCoinPay(int64_t secondsSincePaid, int32_t speedUpLeft, int32_t stage,
                                 float speedUpMul, float talentFactor);

// Coins per second: (speed-up multiplier while speed-up time is left, else 1) x stage x 5 x
// the talent factor, in single precision, rounded; never below 0.
float GetAutoAddCoinRate(int32_t stage, bool speedUp, float speedUpMul, float talentFactor);

// The main screen's rate label: "+", the rate as a big number, " / s".
std::string AutoAddCoinRateShow(float rate);

class AutoAddCoin final : public View {
 public:
  void Init(const GameParts* _parts);
  void Start() override;
  void Update(float dt) override;
  void InitUITextLanguage();
  // The ad button: the running ad cool-down, or the multiplier the next ad reaches.
  void UpdateBtnShow();
  void ClickAdsBtn();
  void ClickCloseBtn();

  int32_t GetLeftCDTime() const { return leftCDTime; }

  // Widgets, set by the template.
  NodeHandle autoAddCoinMulText, titleText, desText, tipsText;

 private:
  int32_t leftCDTime = 0;           // the ad cool-down left, as of the last refresh
  int32_t autoAddCoinMulLevel = 0;  // the speed-up level when the view opened
  float pastTime = 0.0f;            // seconds since the last refresh
};

// Builds the speed-up view (a dialog over a scrim that blocks what lies under it) in `parent`.
AutoAddCoin& CreateAutoAddCoinView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
