// Every view can be played from the keyboard: at every stop of the walk through the views, the
// arrow keys lead from the focus the view opens with to each button a finger could press there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_control.hpp"
#include "hosts/host_input.hpp"
#include "ui/view_walk.hpp"

namespace quorvel::testing {
namespace {

class KeyboardReachTest : public ViewWalk {
 protected:
  void Check(std::string_view view) override {
    const std::vector<NodeHandle> buttons = FocusableButtons(scene(), host.control().node());
    HostInput input(host.game());
    input.ArrowDown(FocusDirection::Up);  // shows the focus where the view puts it
    const NodeHandle first = input.Focused();
    if (buttons.empty()) {
      EXPECT_FALSE(first) << view << ": a focus with nothing to press";
      return;
    }
    ASSERT_TRUE(first) << view << ": no focus";
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), first), buttons.end())
        << view << ": the focus opens on " << scene().PathOf(first);
    // Every button reached by arrow moves, breadth first from the first focus.
    std::vector<NodeHandle> reached = {first};
    for (size_t i = 0; i < reached.size(); ++i) {
      for (FocusDirection direction : {FocusDirection::Up, FocusDirection::Down,
                                       FocusDirection::Left, FocusDirection::Right}) {
        const NodeHandle next = NextFocus(scene(), buttons, reached[i], direction);
        if (next && std::find(reached.begin(), reached.end(), next) == reached.end()) {
          reached.push_back(next);
        }
      }
    }
    for (const NodeHandle button : buttons) {
      EXPECT_NE(std::find(reached.begin(), reached.end(), button), reached.end())
          << view << ": no arrow leads to " << scene().PathOf(button);
    }
    scene().SetFocus({});
  }
};

TEST_F(KeyboardReachTest, ArrowsReachEveryButtonOfEveryView) {
  WalkEveryView();
}

}  // namespace
}  // namespace quorvel::testing
