// The offline reward: the view OffLine that an absence of more than 120 seconds opens, showing
// how long the player was away and the coins earned meanwhile, paid through its ad-free double
// button. The amount waits in the save until it is paid.
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "ui/view.hpp"

namespace quorvel {

class OffLine final : public View {
 public:
  void Init(const GameParts* _parts, int32_t _offLineTime, int64_t _coinNum);
  void Start() override;
  void InitUITextLanguage();
  int64_t GetOffLineCoinNum() const { return coinNum; }
  int32_t GetOffLineTime() const { return offLineTime; }
  // The plain claim only points at the other button; nothing is paid.
  void ClickOffLineNormalBtn();
  // The ad-free double claim: through the thank-you letter, never a video.
  void ClickOffLineBtn();

  // Widgets, set by the template.
  NodeHandle coinNumText, offLineTitleText, offLineTimeText, offLineTipsText, offLineBtnText,
      offLineAdsBtnText;

 private:
  int32_t offLineTime = 0;  // seconds of absence that count
  int64_t coinNum = 0;      // coins to be paid
};

// Builds the offline view (a dialog over a scrim that blocks what lies under it, no close
// button) in `parent`.
OffLine& CreateOffLineView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
