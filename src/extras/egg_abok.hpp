// The hidden code view: the last ten digits of the player's id, two buttons that type "0" and
// "1", and a confirm. The code they must type is worked out from the digits on show; typed
// right, it unlocks the second hidden bonus (15 levels of the coin-income talent).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/view.hpp"

namespace quorvel {

class EggABOK final : public View {
 public:
  void Start() override;
  // Shows the id's last ten digits, or closes the view when the id has no ten digits there.
  void UpdateShow();
  void ClickEggViewBtnA();
  void ClickEggViewBtnB();
  void ClickEggViewBtnOK();
  // |num| in base 2, most significant digit first, without leading zeros ("0" for 0).
  static std::string ChangeTo2(int32_t num);
  // The code for the ten digits on show; none for anything but ten ASCII digits.
  static std::optional<std::string> ExpectedCode(std::string_view shownDigits);

  // Widgets, set by the template.
  NodeHandle eggViewIdText;

 private:
  std::string userId;  // the part of the player's id on show
  std::string eggInputStr;
  bool isClosed = false;
};

// Builds the view (full-screen, blocking what lies under it) as a child of `parent`.
EggABOK& CreateEggABOKView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
