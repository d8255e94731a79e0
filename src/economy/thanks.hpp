// The thank-you letter: it stands in for a video once the day's real ads are used up, and always
// for the offline reward's double. Its confirm grants the reward of the request that opened it;
// an unmarked spot on it unlocks the first hidden bonus.
#pragma once

#include "core/game_parts.hpp"
#include "economy/ads_control.hpp"
#include "ui/view.hpp"

namespace quorvel {

class Thanks final : public View {
 public:
  // `adsType` is what the letter pays; with `_needAutoClickGetBtn` it claims at once.
  void Init(const GameParts* _parts, bool _needAutoClickGetBtn, TouchAdsType adsType);
  void Start() override;
  void InitUITextLanguage();
  void UpdateEnterQQBtnShow();
  void ClickGetBtn();
  void ClickEnterQQBtn();
  // The letter's hidden spot: from the 10th tap on, the first hidden bonus.
  void ClickQQExpEggBtn();

  TouchAdsType GetAdsType() const { return rewardAdsType; }
  int32_t GetQqExpEggBtnClickTimes() const { return qqExpEggBtnClickTimes; }

  // Widgets, set by the template.
  NodeHandle enterQQBtn, thanksTitleText, thanksDesText, thanksBtnText;

 private:
  bool isInCN = false;
  bool isClaimed = false;
  TouchAdsType rewardAdsType = TouchAdsType::Empty;
  int32_t qqExpEggBtnClickTimes = 0;
};

// Builds the letter (full-screen, blocking what lies under it) as a child of `parent`.
Thanks& CreateThanksView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
