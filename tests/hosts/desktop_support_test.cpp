// The desktop host's pure parts: options, file locations, window size, pointer mapping, frame
// pacing and the button Escape presses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_fixture.hpp"
#include "engine/builder.hpp"
#include "engine/renderer.hpp"
#include "hosts/desktop/desktop_support.hpp"

namespace quorvel {
namespace {

using Env = std::map<std::string, std::string>;

EnvLookup LookupIn(const Env& env) {
  return [&env](const char* name) -> const char* {
    const auto found = env.find(name);
    return found == env.end() ? nullptr : found->second.c_str();
  };
}

TEST(DesktopOptionsTest, ParsesSaveSettingsAndHelp) {
  const struct {
    std::vector<const char*> args;
    DesktopOptions expected;
  } cases[] = {
      {{}, {"", "", false}},
      {{"--save", "a.db"}, {"a.db", "", false}},
      {{"--settings", "s.json", "--save", "b.db"}, {"b.db", "s.json", false}},
      {{"--save", "a.db", "--save", "b.db"}, {"b.db", "", false}},
      {{"--help"}, {"", "", true}},
  };
  for (const auto& c : cases) {
    DesktopOptions options;
    std::string error;
    EXPECT_TRUE(ParseDesktopOptions(c.args, options, error)) << error;
    EXPECT_EQ(options.savePath, c.expected.savePath);
    EXPECT_EQ(options.settingsPath, c.expected.settingsPath);
    EXPECT_EQ(options.help, c.expected.help);
  }
}

TEST(DesktopOptionsTest, RefusesBadArgumentsWithTheReason) {
  const struct {
    std::vector<const char*> args;
    std::string error;
  } cases[] = {
      {{"--save"}, "--save needs a file name"},
      {{"--settings", ""}, "--settings needs a file name"},
      {{"--fps", "30"}, "unknown option --fps"},
      {{"play.run"}, "unexpected argument 'play.run' (scripts run with `quorvel run`)"},
  };
  for (const auto& c : cases) {
    DesktopOptions options;
    std::string error;
    EXPECT_FALSE(ParseDesktopOptions(c.args, options, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(DesktopEnvironmentTest, DisplayIsX11WaylandOrAChosenDriver) {
  const struct {
    Env env;
    bool display;
  } cases[] = {
      {{}, false},
      {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
      {{{"DISPLAY", ":0"}}, true},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {{{"SDL_VIDEODRIVER", "offscreen"}}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(HasDisplay(LookupIn(c.env)), c.display);
}

TEST(DesktopEnvironmentTest, SettingsAndScreenshotFolders) {
  const Env xdg{{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_PICTURES_DIR", "/pics"}, {"HOME", "/home/a"}};
  const Env home{{"HOME", "/home/a"}};
  const Env none;
  EXPECT_EQ(DefaultSettingsPath(LookupIn(xdg)), "/cfg/quorvel/settings.json");
  EXPECT_EQ(DefaultSettingsPath(LookupIn(home)), "/home/a/.config/quorvel/settings.json");
  EXPECT_EQ(DefaultSettingsPath(LookupIn(none)), "./.config/quorvel/settings.json");
  EXPECT_EQ(ScreenshotFolder(LookupIn(xdg)), "/pics");
  EXPECT_EQ(ScreenshotFolder(LookupIn(home)), "/home/a");
  EXPECT_EQ(ScreenshotFolder(LookupIn(none)), ".");
}

TEST(DesktopScreenshotTest, NamedAfterTheLocalSecond) {
  const struct {
    int64_t localSeconds;
    int serial;
    std::string name;
  } cases[] = {
      {0, 1, "quorvel-19700101-000000.png"},
      {-1, 1, "quorvel-19691231-235959.png"},
      {951782400 + 86399, 1, "quorvel-20000229-235959.png"},  // a leap day's last second
      {1767225600 + 3723, 1, "quorvel-20260101-010203.png"},
      {1767225600 + 3723, 2, "quorvel-20260101-010203-2.png"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScreenshotFileName(c.localSeconds, c.serial), c.name);
}

TEST(DesktopWindowTest, FirstSizeKeepsTheCanvasShapeOnSmallScreens) {
  const struct {
    int usableWidth, usableHeight;
    WindowSize size;
  } cases[] = {
      {0, 0, {450, 800}},        // unknown screen
      {1920, 1050, {450, 800}},  // roomy
      {1366, 728, {368, 655}},   // a small laptop: 90 % of the height
      {300, 2000, {300, 533}},   // narrow
      {200, 200, {180, 320}},    // never below the smallest height
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitWindowSize(c.usableWidth, c.usableHeight), c.size)
        << c.usableWidth << " x " << c.usableHeight;
  }
}

TEST(DesktopPointerTest, WindowPointsMapToDrawablePixelCentres) {
  const Vec2 plain = WindowToPixel(10, 20, {450, 800}, {450, 800});
  EXPECT_FLOAT_EQ(plain.x, 10.5f);
  EXPECT_FLOAT_EQ(plain.y, 20.5f);
  const Vec2 hidpi = WindowToPixel(10, 20, {450, 800}, {900, 1600});
  EXPECT_FLOAT_EQ(hidpi.x, 21.0f);
  EXPECT_FLOAT_EQ(hidpi.y, 41.0f);
  const Vec2 finger = FingerToPixel(0.5f, 0.25f, {900, 1600});
  EXPECT_FLOAT_EQ(finger.x, 450.0f);
  EXPECT_FLOAT_EQ(finger.y, 400.0f);
}

TEST(DesktopPointerTest, HiDpiClicksLandWhereTheCanvasIsDrawn) {
  // A wide window, drawn at twice its point size: bars left and right of the canvas.
  const WindowSize window{800, 400}, drawable{1600, 800};
  const Letterbox box = Letterbox::Fit(drawable.width, drawable.height);
  const Vec2 centre = box.ToCanvas(WindowToPixel(400, 200, window, drawable));
  EXPECT_NEAR(centre.x, 0.0f, 2.0f);
  EXPECT_NEAR(centre.y, 0.0f, 2.0f);
  const Vec2 topOfCanvas = box.ToCanvas(WindowToPixel(400, 0, window, drawable));
  EXPECT_NEAR(topOfCanvas.y, kCanvasHeight / 2, 2.0f);
  const Vec2 inBar = box.ToCanvas(WindowToPixel(10, 200, window, drawable));
  EXPECT_LT(inBar.x, -kCanvasWidth / 2);
}

TEST(FramePacerTest, IdleFramesKeepTheScheduleDespiteEarlyWakeUps) {
  FramePacer pacer(50.0);  // 20 ms
  double now = 10.0;
  EXPECT_FLOAT_EQ(pacer.Begin(now), 0.02f);
  for (int i = 1; i <= 100; ++i) {
    now += 0.001;  // the frame's work
    const double wait = pacer.End(now, false);
    // Due exactly i periods on: the early wake-ups do not make the frames drift.
    EXPECT_NEAR(now + wait, 10.0 + i * 0.02, 1e-9);
    now += wait - 0.0005;  // woken half a millisecond early
    EXPECT_NEAR(pacer.Begin(now), 0.02, 1e-3);
  }
}

TEST(FramePacerTest, AStallIsClampedAndNotCaughtUp) {
  FramePacer pacer(60.0);
  pacer.Begin(0.0);
  pacer.End(0.001, false);
  EXPECT_FLOAT_EQ(pacer.Begin(2.0), FramePacer::kMaxDt);
  // The schedule restarts from now: the next frame at once, then a period apart again, not a
  // burst of the frames missed.
  EXPECT_EQ(pacer.End(2.001, false), 0.0);
  pacer.Begin(2.001);
  EXPECT_NEAR(pacer.End(2.002, false), 1.0 / 60 - 0.001, 1e-9);
}

TEST(FramePacerTest, APresentThatWaitedSetsThePace) {
  FramePacer pacer(60.0);
  const double period = 1.0 / 60;
  pacer.Begin(1.0);
  EXPECT_EQ(pacer.End(1.0 + period, true), 0.0);  // blocked until the vertical blank
  pacer.Begin(1.0 + period);
  // A present that came back at once did not wait: the frame still takes most of a period.
  EXPECT_NEAR(pacer.End(1.0 + period + 0.001, true), 0.75 * period - 0.001, 1e-9);
  EXPECT_NEAR(FramePacer(0.0).period(), period, 1e-12);  // unknown refresh: 60 Hz
}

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

}  // namespace
}  // namespace quorvel
