// The input rules every host shares: the button Escape presses, one pointer at a time, Space as
// the finger, the keyboard's focus and its ring.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_control.hpp"
#include "art/art.hpp"
#include "battle/fight.hpp"
#include "battle/fight_control.hpp"
#include "engine/builder.hpp"
#include "engine/renderer.hpp"
#include "hosts/host_input.hpp"
#include "support/game_fixture.hpp"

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
    const NodeHandle button = FindEscapeTarget(scene(), host.control().node());
    return button ? scene().PathOf(button) : "";
  }
};

TEST_F(GameEscapeTest, StepsBackOutOfWhatIsOpen) {
  EXPECT_EQ(Target(), "");
  Tap("Main/ClickToShowFightView");
  EXPECT_TRUE(Target().ends_with("Fight/ClickFightQuitBtn")) << Target();
  Tap("Fight/ClickFightQuitBtn");
  EXPECT_TRUE(Target().ends_with("quitSureView/panel/ClickQuitSureVieCancelBtn")) << Target();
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

// Escape answers a question with its cancel: the fight goes on, the shop stays open without the
// buff, the privacy agreement is refused (and asked again).
TEST_F(GameEscapeTest, AnswersEveryQuestionWithItsCancel) {
  // On the game in play: a restart makes a new one.
  const auto escape = [this] {
    HostInput(host.game()).EscapeDown();
    Frames(1);
  };
  Tap("Main/ClickToShowFightView");
  escape();  // asks
  ASSERT_TRUE(Shown("quitSureView"));
  escape();
  EXPECT_FALSE(Shown("quitSureView"));
  EXPECT_NE(gc().battle().GetFightViewObj(), nullptr);
  escape();
  Tap("ClickQuitSureViewOkBtn");
  Wait(1);

  Set("diamondNum", "1000");
  Restart();
  Tap("Main/ClickToShowShopView");
  Tap("Shop/panel/buffArea/ClickToUpgradeBuffLevel");
  ASSERT_TRUE(Shown("Shop/buffSureView"));
  escape();
  EXPECT_FALSE(Shown("Shop/buffSureView"));
  EXPECT_TRUE(Shown("Shop"));
  EXPECT_EQ(gc().save().GetDiamondNum(), 1000);

  settings.needPrivacyAgree = true;
  Set("isFirstStart", "1");
  Restart();
  ASSERT_TRUE(Shown("PrivacyAgree"));
  escape();
  EXPECT_TRUE(Shown("PrivacyAgree"));
  EXPECT_EQ(Toasts().size(), 1u);  // the refusal's word
}

// The certification panel stands over everything like a view: Escape cancels it, which asks
// again. The settings and linking views close.
TEST_F(GameEscapeTest, CancelsTheCertificationAndClosesTheExtrasViews) {
  settings.needCertification = true;
  Set("infoTrueAdsTimesAfterV240", "5");
  Restart();
  EXPECT_TRUE(Target().ends_with("Certification/panel/ClickCertCancelBtn")) << Target();
  Tap("Certification/panel/ClickCertCancelBtn");
  Frames(1);  // 9002: asked again
  EXPECT_TRUE(Target().ends_with("Certification/panel/ClickCertCancelBtn")) << Target();
  Tap("Certification/panel/ClickCertAdultBtn");
  Frames(1);
  EXPECT_EQ(Target(), "");

  Tap("Main/ClickToShowSettingView");
  EXPECT_TRUE(Target().ends_with("Setting/panel/ClickCloseBtn")) << Target();
  Tap("Setting/panel/ClickCloseBtn");
  Tap("Main/ClickMoreGameBtn");
  Tap("MoreGameIcon7/content/ClickGameIconBtn");
  EXPECT_TRUE(Target().ends_with("MoreGame/panel/ClickCloseBtn")) << Target();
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
  float AxeLength() { return gc().battle().GetFightViewObj()->GetAxeLengthNow(); }
  FightState State() { return gc().battle().GetFightViewObj()->GetFightState(); }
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

// Arrows on a grid of buttons laid out as a view would: three in a row, two below, one off to
// the side of the top row.
class FocusMoveTest : public EscapeTargetTest {
 protected:
  FocusMoveTest() {
    view = AddView("Shop");
    for (const auto& [name, x, y] :
         {std::tuple{"a", -200, 300}, std::tuple{"b", 0, 300}, std::tuple{"c", 200, 300},
          std::tuple{"d", -100, 0}, std::tuple{"e", 100, 0}, std::tuple{"f", 290, 120}}) {
      Build(scene, name, view).At(x, y).Size(120, 100).OnClick([] {});
    }
  }
  std::string Next(const char* from, FocusDirection direction) {
    const std::vector<NodeHandle> all = FocusableButtons(scene, {});
    const NodeHandle to = NextFocus(scene, all, scene.Find(from), direction);
    return to ? scene.At(to).name : "";
  }
  NodeHandle view;
};

TEST_F(FocusMoveTest, ArrowsGoToTheNearestButtonThatWay) {
  using D = FocusDirection;
  const struct {
    const char* from;
    D direction;
    const char* to;
  } cases[] = {
      {"a", D::Right, "b"}, {"b", D::Right, "c"}, {"c", D::Right, ""},  // f is more down than right
      {"c", D::Left, "b"},  {"a", D::Left, ""},   {"a", D::Up, ""},    {"a", D::Down, "d"},
      {"b", D::Down, "d"},  // a tie across: the first in draw order
      {"c", D::Down, "f"},  {"e", D::Up, "b"},    {"d", D::Up, "a"},   {"d", D::Right, "e"},
      {"e", D::Right, "f"}, {"f", D::Left, "e"},  {"f", D::Up, "c"},   {"e", D::Down, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Next(c.from, c.direction), c.to) << c.from << " " << static_cast<int>(c.direction);
  }
}

TEST_F(FocusMoveTest, OnlyTheTopmostViewsReachableButtons) {
  EXPECT_EQ(FocusableButtons(scene, {}).size(), 6u);
  // A disabled button and one covered by a panel of its own view drop out.
  scene.At(scene.Find("a")).button->interactable = false;
  Build(scene, "cover", view).At(0, 300).Size(140, 120).Blocks();
  EXPECT_EQ(FocusableButtons(scene, {}).size(), 4u);
  // A view opened over it, with one button: that one alone, though the others are not covered.
  const NodeHandle letter = Build(scene, "Thanks", {}).At(0, -400).Size(300, 300);
  scene.Attach<View>(letter);
  const NodeHandle ok = Build(scene, "ClickGetBtn", letter).Size(200, 100).OnClick([] {});
  EXPECT_EQ(FocusableButtons(scene, {}), std::vector<NodeHandle>{ok});
  // A view without buttons (a toast) leaves the focus to the one below it.
  scene.At(ok).active = false;
  EXPECT_EQ(FocusableButtons(scene, {}).size(), 4u);
}

// The keyboard alone, in the game: the focus opens on a view's main action, Enter presses it,
// Space swings, Escape steps back and the focus returns to the button that opened the view.
class KeyboardPlayTest : public testing::GameFixture {
 protected:
  void SetUp() override {
    Launch();
    input.emplace(host.game());
  }
  std::string FocusedPath() {
    const NodeHandle focus = input->Focused();
    return focus ? scene().PathOf(focus) : "";
  }
  void Step() {
    Frames(1);
    input->FollowFocus();
  }
  std::optional<HostInput> input;  // on the game that Launch made
};

TEST_F(KeyboardPlayTest, APlayerWithoutAMouse) {
  EXPECT_EQ(FocusedPath(), "");
  input->EnterDown();  // shows the focus, presses nothing
  Step();
  EXPECT_EQ(FocusedPath(), "Main/ClickToShowFightView");
  EXPECT_EQ(gc().battle().GetFightViewObj(), nullptr);
  input->EnterDown();
  Step();
  ASSERT_NE(gc().battle().GetFightViewObj(), nullptr);
  EXPECT_TRUE(FocusedPath().ends_with("Fight/ClickFightQuitBtn")) << FocusedPath();
  Wait(0.5f);
  // Space holds the swing while the focus stays on the quit button.
  const float rest = gc().battle().GetFightViewObj()->GetAxeLengthNow();
  input->SpaceDown();
  Wait(0.5f);
  EXPECT_GT(gc().battle().GetFightViewObj()->GetAxeLengthNow(), rest);
  input->SpaceUp();
  Step();
  EXPECT_EQ(gc().battle().GetFightViewObj()->GetFightState(), FightState::HeroAtkTime);
  EXPECT_TRUE(FocusedPath().ends_with("Fight/ClickFightQuitBtn")) << FocusedPath();
  Wait(2.0f);
  // Quitting: Escape asks, the focus moves onto the question, an arrow and Enter answer it.
  input->EscapeDown();
  Step();
  EXPECT_TRUE(FocusedPath().starts_with("Main/fightResultViewArea/quitSureView")) << FocusedPath();
  input->ArrowDown(FocusDirection::Right);
  EXPECT_TRUE(FocusedPath().ends_with("ClickQuitSureViewOkBtn")) << FocusedPath();
  input->EnterDown();
  Step();
  Step();
  EXPECT_EQ(gc().battle().GetFightViewObj(), nullptr);
  EXPECT_EQ(FocusedPath(), "Main/ClickToShowFightView");

  // Down to the shop's button, into the shop and out again.
  for (int i = 0; i < 4 && !FocusedPath().ends_with("ClickToShowShopView"); ++i) {
    input->ArrowDown(i == 0 ? FocusDirection::Down : FocusDirection::Right);
  }
  ASSERT_EQ(FocusedPath(), "Main/ClickToShowShopView");
  input->EnterDown();
  Step();
  EXPECT_TRUE(FocusedPath().starts_with("Main/shopViewArea/Shop/")) << FocusedPath();
  input->EscapeDown();
  Step();
  Step();
  EXPECT_EQ(FocusedPath(), "Main/ClickToShowShopView");

  // A press of the mouse hides the focus until the next key.
  input->PointerDown(HostInput::Pointer::Mouse, 0, {0, 0});
  input->PointerUp(HostInput::Pointer::Mouse, 0, {0, 0});
  Step();
  EXPECT_EQ(FocusedPath(), "");
  input->ArrowDown(FocusDirection::Left);
  EXPECT_EQ(FocusedPath(), "Main/ClickToShowShopView");
}

// The engine rings the focused node over everything, and the ring goes with the focus or the
// node.
TEST_F(KeyboardPlayTest, TheFocusIsRingedOnScreen) {
  SpriteAtlas atlas;
  GenerateArt(atlas);
  Renderer renderer;
  Canvas canvas(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight));
  const auto rings = [&] {
    renderer.Render(scene(), atlas, canvas);
    int count = 0;
    for (const DrawItem& item : renderer.drawList().items) {
      if (item.record.kind == DrawKind::Ring) {
        ++count;
        EXPECT_EQ(item.node, input->Focused());
      }
    }
    return count;
  };
  EXPECT_EQ(rings(), 0);
  const Color before = canvas.Pixel(360, 1030);
  input->ArrowDown(FocusDirection::Up);
  const NodeHandle fightButton = Find("Main/ClickToShowFightView");
  ASSERT_EQ(input->Focused(), fightButton);
  EXPECT_EQ(rings(), 2);
  EXPECT_EQ(renderer.drawList().items.back().record.kind, DrawKind::Ring) << "drawn last";
  // The ring's band lies just outside the button.
  const Vec2 centre = scene().WorldCenter(fightButton);
  const float bandY = centre.y + scene().At(fightButton).size.y * 0.5f + 4.0f;
  const Color band = canvas.Pixel(360, static_cast<int>(640.0f - bandY));
  EXPECT_NE(band, before);
  scene().At(fightButton).active = false;
  EXPECT_EQ(rings(), 0);
  scene().At(fightButton).active = true;
  input->PointerDown(HostInput::Pointer::Touch, 1, {0, 0});
  EXPECT_EQ(rings(), 0);
}

}  // namespace
}  // namespace quorvel
