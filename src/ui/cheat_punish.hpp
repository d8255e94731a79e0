// The punishment view: covers the screen after a detected cheat until its button has been pressed
// 100 times; from the third detection on it announces and performs the erasing of the save.
#pragma once

#include "core/game_parts.hpp"
#include "ui/view.hpp"

namespace quorvel {

class CheatPunish final : public View {
 public:
  void Init(const GameParts* _parts);
  void Start() override;
  void InitUITextLanguage();
  void UpdateLeftTimeText();
  void ClickBtn();

  bool IsDelete() const { return isDelete; }

  // Widgets, set by the template.
  NodeHandle tipsText, titleText, desText, btnText;

 private:
  static constexpr int32_t kPunishClicks = 100;

  bool isDelete = false;
  int32_t needClickTimes = kPunishClicks;
};

// Builds the view (full-screen, blocking what lies under it) as a child of `parent`.
CheatPunish& CreateCheatPunishView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
