// The health notice: shown on the very first start of a certification build, over everything,
// until the player presses its start button or the certification lets the player in.
#pragma once

#include "ui/view.hpp"

namespace quorvel {

class FirstStart final : public View {
 public:
  void Start() override;
  void InitUITextLanguage();
  // The start button (with its click), or the controller closing the notice (without one): the
  // notice goes and is marked seen.
  void ClickOKBtn(bool needSound);

  // Widgets, set by the template.
  NodeHandle startBtnText, tipsText;

 private:
  bool isClosed = false;
};

// Builds the notice (full-screen, blocking what lies under it) as a child of `parent`.
FirstStart& CreateFirstStartView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
