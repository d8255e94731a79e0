// The privacy agreement: the game's privacy policy over everything, the game standing still until
// the player agrees. Declining only repeats that agreeing is needed.
#pragma once

#include "core/game_parts.hpp"
#include "ui/view.hpp"

namespace quorvel {

class PrivacyAgree final : public View {
 public:
  // Keeps the game's parts and pauses the game.
  void Init(const GameParts* _parts);
  void ClickCancelBtn();
  void ClickOkBtn();

 private:
  bool isAgreed = false;
};

// Builds the agreement with its policy text (full-screen, blocking what lies under it) as a
// child of `parent`.
PrivacyAgree& CreatePrivacyAgreeView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
