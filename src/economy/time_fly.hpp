// The time skip: twice a day, the first use free and the second one of 20 for the life of the
// save, it resets the day's limits of the shop and the ads at once for 24 hours of speed-up time.
// It is offered only once the day's shop diamond claims are used up.
#pragma once

#include "ui/view.hpp"

namespace quorvel {

class TimeFly final : public View {
 public:
  void Start() override;
  // The paid uses left and the button's label (free or not).
  void UpdateShow();
  // The use, after its checks in a fixed order: the lifetime limit (which binds only a day's
  // second use), the day's limit, then the day's diamond claims, which must be used up.
  void ClickOKBtn();
  void ClickCloseBtn();

  // Widgets, set by the template.
  NodeHandle desText, btnText, titleText;
};

// Builds the time-skip view (full screen, blocking what lies under it) as a child of `parent`.
TimeFly& CreateTimeFlyView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
