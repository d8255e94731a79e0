// The input rules every host shares: the button Escape presses, one pointer at a time, Space as
// the finger.
#include <gtest/gtest.h>

#include <string>

#include "battle/fight.hpp"
#include "core/game_fixture.hpp"
#include "engine/builder.hpp"
#include "hosts/host_input.hpp"

namespace quorvel {
namespace {

class View : public Behaviour {};

class EscapeTargetTest : public ::testing::Test {
 protected:
  NodeHandle AddView(const std::string& name, NodeHandle parent = {}) {
    const NodeHandle node = Build(scene, name, parent).Size(600, 800);
    scene.Attach<View>(node);
    return node;
  }
  NodeBuilder AddClose(NodeHandle parent, float x, float y) {
    return Build(scene, "ClickCloseBtn", parent).At(x, y).Size(80, 80).OnClick([] {});
  }

  Scene scene;
};

TEST_F(EscapeTargetTest, NothingWithoutAViewThatCanClose) {
  EXPECT_EQ(FindEscapeTarget(scene, {}), NodeHandle{});
  AddView("Fight");
  EXPECT_EQ(FindEscapeTarget(scene, {}), NodeHandle{});
}

TEST_F(EscapeTargetTest, TheTopmostViewsOwnButton) {
  const NodeHandle shop = AddView("Shop");
  AddClose(shop, 250, 350);
  const NodeHandle setting = AddView("Setting");
  const NodeHandle settingClose = AddClose(setting, -250, 350);
  EXPECT_EQ(FindEscapeTarget(scene, {}), settingClose);
  // A view open inside another is above it; one without a close button of its own leaves
  // the close button to the view around it.
  const NodeHandle inner = AddView("Thanks", setting);
  EXPECT_EQ(FindEscapeTarget(scene, {}), settingClose);
  const NodeHandle innerClose = AddClose(inner, 0, -300);
  EXPECT_EQ(FindEscapeTarget(scene, {}), innerClose);
  scene.At(inner).active = false;
  EXPECT_EQ(FindEscapeTarget(scene, {}), settingClose);
}

TEST_F(EscapeTargetTest, SkipsTheControllerAndButtonsThatCannotBePressed) {
  const NodeHandle shop = AddView("Shop");
  const NodeHandle shopClose = AddClose(shop, 250, 350);
  const NodeHandle controller = AddView("GameControl");
  AddClose(controller, 0, 0);
  EXPECT_EQ(FindEscapeTarget(scene, controller), shopClose);

  const NodeHandle setting = AddView("Setting");
  const NodeHandle disabled = AddClose(setting, -250, 350);
  scene.At(disabled).button->interactable = false;
  EXPECT_EQ(FindEscapeTarget(scene, controller), shopClose);
  scene.At(disabled).button->interactable = true;
  EXPECT_EQ(FindEscapeTarget(scene, controller), disabled);
  scene.At(disabled).active = false;
  EXPECT_EQ(FindEscapeTarget(scene, controller), shopClose);
}

// A panel over a view closes before the view; in a fight Escape asks to quit.
TEST_F(EscapeTargetTest, APanelsOwnCloseButtonAndAFightsQuitButton) {
  const NodeHandle axe = AddView("AxePropertyView");
  const NodeHandle axeClose = AddClose(axe, 250, 350);
  const NodeHandle tips = Build(scene, "tipsArea", axe).Size(600, 800).Blocks();
  const NodeHandle tipsClose =
      Build(scene, "ClickCloseTipsBtn", tips).At(250, 350).Size(80, 80).OnClick([] {});
  EXPECT_EQ(FindEscapeTarget(scene, {}), tipsClose);
  scene.At(tips).active = false;
  EXPECT_EQ(FindEscapeTarget(scene, {}), axeClose);

  const NodeHandle fight = AddView("Fight");
  const NodeHandle quit =
      Build(scene, "ClickFightQuitBtn", fight).At(-250, 350).Size(88, 88).OnClick([] {});
  EXPECT_EQ(FindEscapeTarget(scene, {}), quit);
}

TEST_F(EscapeTargetTest, NothingWhenSomethingCoversTheButton) {
  const NodeHandle shop = AddView("Shop");
  AddClose(shop, 250, 350);
  // A modal panel over everything: a finger could not reach the close button, nor can Escape.
  Build(scene, "Punish", {}).Size(720, 1280).Blocks();
  EXPECT_EQ(FindEscapeTarget(scene, {}), NodeHandle{});
}

// In the game itself: Escape asks to quit a fight (and leaves the answer to the player), closes
// the axe tips before the detail view, and does nothing while a reroll waits for a choice.
class GameEscapeTest : public testing::GameFixture {
 protected:
  void SetUp() override { Launch(); }
  std::string Target() {
    const NodeHandle button = FindEscapeTarget(scene(), gc().node());
    return button ? scene().PathOf(button) : "";
  }
};

TEST_F(GameEscapeTest, StepsBackOutOfWhatIsOpen) {
  EXPECT_EQ(Target(), "");
  Tap("Main/ClickToShowFightView");
  EXPECT_TRUE(Target().ends_with("Fight/ClickFightQuitBtn")) << Target();
  Tap("Fight/ClickFightQuitBtn");
  EXPECT_EQ(Target(), "");  // the confirmation covers it
  Tap("ClickQuitSureViewOkBtn");
  Wait(1);

  Set("axeLevel", "5", 0);
  Set("diamondNum", "100");
  Restart();
  Tap("Main/ClickToShowAxeView");
  EXPECT_TRUE(Target().ends_with("AxeView/panel/ClickCloseBtn")) << Target();
  Tap("ClickToOpenAxePropertyView0");
  EXPECT_TRUE(Target().ends_with("AxePropertyView/panel/ClickCloseBtn")) << Target();
  Tap("ClickTipsBtn");
  EXPECT_TRUE(Target().ends_with("tipsArea/ClickCloseTipsBtn")) << Target();
  Tap("ClickCloseTipsBtn");
  Tap("ClickRandBtn");
  EXPECT_EQ(Target(), "");
}

// One pointer at a time: a second pointer's press and release go nowhere while the first holds
// the finger, and a lost focus lets go where the finger went down.
class HostInputTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    Launch();
    Tap("Main/ClickToShowFightView");
    Wait(0.5f);
  }
  Vec2 Touch() { return scene().WorldCenter(Find("Fight/TouchScreen")); }
  float AxeLength() { return gc().GetFightViewObj()->GetAxeLengthNow(); }
  FightState State() { return gc().GetFightViewObj()->GetFightState(); }
};

TEST_F(HostInputTest, TheFirstPointerHoldsTheFingerUntilItLifts) {
  HostInput input(host.game());
  using Pointer = HostInput::Pointer;
  const float rest = AxeLength();
  input.PointerDown(Pointer::Touch, 7, Touch());
  input.PointerDown(Pointer::Mouse, 0, Touch());  // ignored: touch 7 holds the finger
  input.SpaceDown();
  Wait(0.5f);
  input.PointerUp(Pointer::Mouse, 0, Touch());  // not the holder: the axe keeps growing
  input.PointerUp(Pointer::Touch, 8, Touch());  // another finger
  Wait(0.2f);
  EXPECT_TRUE(input.IsHeld());
  EXPECT_GT(AxeLength(), rest);
  input.PointerUp(Pointer::Touch, 7, Touch());
  EXPECT_FALSE(input.IsHeld());
}

TEST_F(HostInputTest, SpaceHoldsTheTouchAreaAndALostFocusReleasesIt) {
  HostInput input(host.game());
  const float rest = AxeLength();
  input.SpaceDown();
  Wait(0.5f);
  EXPECT_TRUE(input.IsHeld());
  EXPECT_GT(AxeLength(), rest);
  EXPECT_EQ(State(), FightState::PlayerTime);
  input.ReleaseHeld();
  EXPECT_FALSE(input.IsHeld());
  Frames(1);
  EXPECT_EQ(State(), FightState::HeroAtkTime);  // released: the swing has started
  input.SpaceUp();                              // a late key-up changes nothing
  EXPECT_FALSE(input.IsHeld());
}

}  // namespace
}  // namespace quorvel
