// Pointer routing: hit testing through the hierarchy, blockers, clicks and held touch areas, the
// Start of a view's behaviour before its first input, and which nodes a press that began before
// they could be pressed leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/builder.hpp"
#include "engine/probe.hpp"
#include "engine/scene.hpp"

namespace quorvel {
namespace {

using Names = std::vector<std::string>;

class PointerTest : public ::testing::Test {
 protected:
  NodeBuilder AddButton(const std::string& name, NodeHandle parent, float x, float y, float w,
                        float h) {
    return Build(scene, name, parent).At(x, y).Size(w, h).OnClick([this, name] {
      clicks.push_back(name);
    });
  }
  void Click(Vec2 p) { Press(p, p); }
  void Press(Vec2 down, Vec2 up) {
    scene.PointerDown(down);
    scene.PointerUp(up);
    scene.Step(0.016f);
  }
  std::string HitName(Vec2 p) const {
    const Node* node = scene.Get(scene.HitTest(p));
    return node ? node->name : "";
  }

  Scene scene;
  Names clicks;
};

TEST_F(PointerTest, LastInTreeOrderWinsAndBlockersSwallow) {
  const NodeHandle back = AddButton("Back", {}, 0, 0, 200, 200);
  AddButton("BackChild", back, 50, 0, 50, 50);  // drawn over its parent, under "Front"
  AddButton("Front", {}, -50, 0, 100, 100);
  EXPECT_EQ(HitName({-25, 0}), "Front");
  EXPECT_EQ(HitName({60, 0}), "BackChild");
  EXPECT_EQ(HitName({0, 90}), "Back");
  EXPECT_EQ(HitName({0, 150}), "");

  // A blocker over the buttons takes the pointer and gives it to nobody.
  Build(scene, "Backdrop", {}).Size(720, 100).At(0, -50).Blocks();
  EXPECT_EQ(scene.HitTest({-25, -20}), NodeHandle{});
  Click({-25, -20});
  EXPECT_TRUE(clicks.empty());
  Click({-25, 20});
  EXPECT_EQ(clicks, (Names{"Front"}));
}

// Where a finger presses a node: its centre, else a visible part of it, else nowhere.
TEST_F(PointerTest, PressPointFindsAnUncoveredSpotOfTheNode) {
  const NodeHandle row = AddButton("Row", {}, 0, 0, 300, 100);
  EXPECT_EQ(scene.HitTest(*scene.PressPoint(row)), row);
  EXPECT_EQ(scene.PressPoint(row)->x, 0.0f);    // the centre while nothing covers it
  AddButton("RowButton", row, 30, 0, 240, 80);  // covers the centre and the right of the row
  const std::optional<Vec2> at = scene.PressPoint(row);
  ASSERT_TRUE(at);
  EXPECT_EQ(scene.HitTest(*at), row);
  Click(*at);
  EXPECT_EQ(clicks, (Names{"Row"}));
  Build(scene, "Cover", {}).Size(400, 200).Blocks();
  EXPECT_FALSE(scene.PressPoint(row));
}

TEST_F(PointerTest, InactiveAndNonInteractableNodesAreTransparent) {
  AddButton("Under", {}, 0, 0, 100, 100);
  const NodeHandle disabled = AddButton("Disabled", {}, 0, 0, 100, 100);
  scene.At(disabled).button->interactable = false;
  AddButton("Hidden", {}, 0, 0, 100, 100).Active(false);
  const NodeHandle parked = Build(scene, "Parked", {}).Active(false);
  AddButton("InHiddenParent", parked, 0, 0, 100, 100);
  Build(scene, "Label", {}).Size(100, 100).Text("not a target", 20);
  Click({0, 0});
  EXPECT_EQ(clicks, (Names{"Under"}));
  EXPECT_EQ(HitName({0, 0}), "Under");
}

TEST_F(PointerTest, HitTestFollowsRotatedAndScaledParents) {
  // Parent at (100, 0), a quarter turn, doubled: the child's centre lands at (100, 100) and its
  // 20 x 10 rectangle becomes 20 wide and 40 tall on the canvas.
  const NodeHandle parent = Build(scene, "Parent", {}).At(100, 0).Rotate(90).Scale(2, 2);
  AddButton("Child", parent, 50, 0, 20, 10);
  const struct {
    Vec2 p;
    bool hit;
  } cases[] = {
      {{100, 100}, true},  {{108, 118}, true}, {{100, 125}, false},
      {{115, 100}, false}, {{92, 82}, true},   {{100, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(HitName(c.p), c.hit ? "Child" : "");
  }
  // Squashed to nothing, it covers no point.
  scene.At(parent).scale = {0, 2};
  EXPECT_EQ(HitName({100, 100}), "");
  EXPECT_EQ(HitName({0, 0}), "");
}

TEST_F(PointerTest, ClickNeedsDownAndUpOnTheSameButton) {
  AddButton("Left", {}, -100, 0, 100, 100);
  AddButton("Right", {}, 100, 0, 100, 100);
  Press({-100, 0}, {100, 0});
  Press({-100, 0}, {0, 300});
  scene.PointerUp({100, 0});
  scene.Step(0.016f);
  EXPECT_TRUE(clicks.empty());
  scene.PointerDown({-100, 0});
  scene.PointerUp({-90, 10});
  EXPECT_TRUE(clicks.empty());  // delivered at the next frame
  scene.Step(0.016f);
  EXPECT_EQ(clicks, (Names{"Left"}));
}

TEST_F(PointerTest, TouchAreaKeepsThePointerItGotUntilTheUp) {
  Names events;
  std::vector<Vec2> positions;
  const auto area = [&](const std::string& name, float x) {
    Build(scene, name, {})
        .At(x, 0)
        .Size(100, 100)
        .OnTouch(
            [&events, &positions, name](Vec2 p) {
              events.push_back(name + ".down");
              positions.push_back(p);
            },
            [&events, &positions, name](Vec2 p) {
              events.push_back(name + ".up");
              positions.push_back(p);
            });
  };
  area("Left", -100);
  area("Right", 100);
  scene.PointerDown({-100, 10});
  scene.Step(0.016f);
  EXPECT_EQ(events, (Names{"Left.down"}));
  scene.PointerUp({100, 0});  // released over the other area
  scene.Step(0.016f);
  EXPECT_EQ(events, (Names{"Left.down", "Left.up"}));
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions[1].x, 100.0f);
}

TEST_F(PointerTest, NodeDestroyedByAnEarlierEventIsNotHitLaterInTheFrame) {
  const NodeHandle victim = AddButton("Victim", {}, 100, 0, 100, 100);
  AddButton("Killer", {}, -100, 0, 100, 100).OnClick([&] {
    clicks.push_back("Killer");
    scene.Destroy(victim);
  });
  scene.PointerDown({-100, 0});
  scene.PointerUp({-100, 0});
  scene.PointerDown({100, 0});
  scene.PointerUp({100, 0});
  scene.Step(0.016f);
  EXPECT_EQ(clicks, (Names{"Killer"}));
  EXPECT_FALSE(scene.Alive(victim));
}

// A view made outside a click handler gets its first press only after its Start, whoever made it
// and whenever: the game's views read in their handlers what their Start set up.
TEST(PointerStartFirst, AViewTakesNoInputBeforeItsStart) {
  using test::AddProbe;
  using test::Probe;
  struct Fixture {
    Scene scene;
    Names log;
    // A view as a template builds it: the behaviour on its root, the button under a panel.
    void MakeView() {
      Probe& view = AddProbe(scene, log, "View");
      const NodeHandle panel = Build(scene, "panel", view.node()).Size(400, 400);
      Build(scene, "ClickBtn", panel).Size(100, 100).OnClick([this] { log.push_back("click"); });
    }
    void Tap(Vec2 at) {
      scene.PointerDown(at);
      scene.PointerUp(at);
      scene.Step(0.1f);
    }
    // The view's own entries: its Start, its Update and the clicks on its button.
    Names ViewLog() const {
      Names own;
      for (const std::string& entry : log) {
        if (entry.rfind("View.", 0) == 0 || entry == "click") own.push_back(entry);
      }
      return own;
    }
  };
  const struct {
    const char* madeBy;
    std::function<void(Fixture&)> make;
  } cases[] = {
      {"an Update",
       [](Fixture& f) {
         Probe& maker = AddProbe(f.scene, f.log, "Maker");
         maker.onUpdate = [&f, made = false]() mutable {
           if (!made) f.MakeView();
           made = true;
         };
         f.scene.Step(0.1f);
       }},
      {"a timer",
       [](Fixture& f) {
         Probe& maker = AddProbe(f.scene, f.log, "Maker");
         maker.After(0.05f, [&f] { f.MakeView(); });
         f.scene.Step(0.1f);
       }},
      {"the host between frames", [](Fixture& f) { f.MakeView(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.madeBy);
    Fixture f;
    c.make(f);
    ASSERT_TRUE(f.scene.Find("View/panel/ClickBtn"));
    f.Tap({0, 0});
    EXPECT_EQ(f.ViewLog(), (Names{"View.Start", "click", "View.Update"}));
    f.Tap({0, 0});
    EXPECT_EQ(f.ViewLog(), (Names{"View.Start", "click", "View.Update", "click", "View.Update"}));
  }
}

// The rule covers plain nodes under a behaviour that an earlier event's handler attached, and a
// touch area's down as well as a button's click.
TEST(PointerStartFirst, ABehaviourAttachedByAnEarlierEventStartsBeforeTheNextOne) {
  Scene scene;
  Names log;
  const NodeHandle panel = Build(scene, "panel", {}).At(100, 0).Size(200, 200);
  Build(scene, "Area", panel)
      .Size(100, 100)
      .OnTouch([&](Vec2) { log.push_back("Area.down"); }, [&](Vec2) { log.push_back("Area.up"); });
  Build(scene, "Attach", {}).At(-100, 0).Size(100, 100).OnClick([&] {
    log.push_back("Attach.click");
    scene.Attach<test::Probe>(panel, log, "Panel");
  });
  scene.PointerDown({-100, 0});
  scene.PointerUp({-100, 0});
  scene.PointerDown({100, 0});
  scene.Step(0.1f);
  scene.PointerUp({100, 0});
  scene.Step(0.1f);
  EXPECT_EQ(log, (Names{"Attach.click", "Panel.Start", "Area.down", "Panel.Update", "Area.up",
                        "Panel.Update"}));
}

// A press lands on what was under the pointer when it began, and only while that is still there:
// a button that became pressable in the meantime takes nothing, and nor does what it covers.
TEST(PointerPressBegins, AButtonPressableOnlySinceThePressBeganTakesNothing) {
  struct Fixture {
    Scene scene;
    Names clicks;
    NodeHandle over;
    NodeHandle AddButton(const std::string& name, float x) {
      return Build(scene, name, {}).At(x, 0).Size(100, 100).OnClick([this, name] {
        clicks.push_back(name);
      });
    }
    void Queue(Vec2 at) {
      scene.PointerDown(at);
      scene.PointerUp(at);
    }
    // The press at (0, 0) comes after a click on "Opener", whose handler makes the change.
    void AfterAnOpener(std::function<void()> change) {
      scene.At(AddButton("Opener", -200)).button->onClick = [this, change] {
        clicks.push_back("Opener");
        change();
      };
      Queue({-200, 0});
      Queue({0, 0});
      scene.Step(0.016f);
    }
  };
  // How "Over" came to lie over "Under" at (0, 0) between the report of the press and its
  // delivery.
  const struct {
    const char* how;
    std::function<void(Fixture&)> run;
  } cases[] = {
      {"made by the host between frames (a network answer)",
       [](Fixture& f) {
         f.Queue({0, 0});
         f.over = f.AddButton("Over", 0);
         f.scene.Step(0.016f);
       }},
      {"shown by an earlier event's handler",
       [](Fixture& f) {
         f.over = f.AddButton("Over", 0);
         f.scene.SetActive(f.over, false);
         f.AfterAnOpener([&f] { f.scene.SetActive(f.over, true); });
       }},
      {"made interactable by an earlier event's handler",
       [](Fixture& f) {
         f.over = f.AddButton("Over", 0);
         f.scene.At(f.over).button->interactable = false;
         f.AfterAnOpener([&f] { f.scene.At(f.over).button->interactable = true; });
       }},
      {"moved under the finger by an earlier event's handler",
       [](Fixture& f) {
         f.over = f.AddButton("Over", 300);
         f.AfterAnOpener([&f] { f.scene.At(f.over).position.x = 0; });
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Fixture f;
    f.AddButton("Under", 0);
    c.run(f);
    EXPECT_EQ(std::count(f.clicks.begin(), f.clicks.end(), "Under"), 0);
    EXPECT_EQ(std::count(f.clicks.begin(), f.clicks.end(), "Over"), 0);
    // A press that begins now reaches it.
    f.Queue({0, 0});
    f.scene.Step(0.016f);
    ASSERT_FALSE(f.clicks.empty());
    EXPECT_EQ(f.clicks.back(), "Over");
  }
}

// One pointer: a finger held since before a panel opened under it presses nothing on the panel,
// neither when it is lifted over the panel's button nor when a press comes before the lift (a
// second finger); the touch area it went down on gets its up. The next press works.
TEST(PointerPressBegins, AFingerHeldSinceBeforeAPanelOpenedPressesNothingOnIt) {
  const struct {
    const char* how;
    bool pressesAgainBeforeTheLift;
  } cases[] = {{"lifted over the button", false}, {"pressed again before the lift", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Scene scene;
    Names log;
    Build(scene, "TouchScreen", {})
        .Size(720, 1280)
        .OnTouch([&](Vec2) { log.push_back("TouchScreen.down"); },
                 [&](Vec2) { log.push_back("TouchScreen.up"); });
    const Vec2 finger{0, -300};
    scene.PointerDown(finger);
    scene.Step(0.016f);
    const NodeHandle panel = Build(scene, "Result", {}).Size(720, 1280).Blocks();
    Build(scene, "ClaimBtn", panel).At(finger.x, finger.y).Size(240, 100).OnClick([&] {
      log.push_back("ClaimBtn.click");
    });
    scene.Step(0.016f);
    if (c.pressesAgainBeforeTheLift) scene.PointerDown(finger);
    scene.PointerUp(finger);
    scene.Step(0.016f);
    EXPECT_EQ(log, (Names{"TouchScreen.down", "TouchScreen.up"}));
    scene.PointerDown(finger);
    scene.PointerUp(finger);
    scene.Step(0.016f);
    EXPECT_EQ(log, (Names{"TouchScreen.down", "TouchScreen.up", "ClaimBtn.click"}));
  }
}

}  // namespace
}  // namespace quorvel
