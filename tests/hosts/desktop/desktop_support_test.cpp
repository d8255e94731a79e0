// The desktop host's pure parts: options, file locations, window size, pointer mapping and frame
// pacing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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

// Frames that draw nothing slow the pace to kQuietPeriod once kQuietFrames of them came in a row
// (the window then waits for an event or that period); one frame that draws brings back the
// display's rate at once. The frames' dts still add up to the time that passed.
TEST(FramePacerTest, QuietFramesSlowThePaceAndADrawnOneRestoresIt) {
  FramePacer pacer(60.0);
  double now = 0.0, stepped = 0.0;
  pacer.Begin(now);
  auto frame = [&](bool drew) {
    now += 0.0005;  // the frame's work
    const double wait = pacer.End(now, false, drew);
    now += wait;
    stepped += pacer.Begin(now);
    return wait;
  };
  for (int i = 1; i < FramePacer::kQuietFrames; ++i) {
    EXPECT_NEAR(frame(false), 1.0 / 60 - 0.0005, 1e-9) << "quiet frame " << i;
    EXPECT_FALSE(pacer.quiet());
  }
  for (int i = 0; i < 20; ++i) {
    EXPECT_NEAR(frame(false), FramePacer::kQuietPeriod - 0.0005, 1e-9);
    EXPECT_TRUE(pacer.quiet());
  }
  EXPECT_NEAR(frame(true), 1.0 / 60 - 0.0005, 1e-9);
  EXPECT_FALSE(pacer.quiet());
  // An event that ends a quiet wait early: the frame after it keeps the quiet pace from there.
  for (int i = 0; i < FramePacer::kQuietFrames; ++i) frame(false);
  ASSERT_TRUE(pacer.quiet());
  now += 0.0005;
  pacer.End(now, false, false);
  now += 0.01;  // woken by a key press
  stepped += pacer.Begin(now);
  EXPECT_NEAR(stepped, now, 1e-6) << "the game's clock kept the time that passed";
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

}  // namespace
}  // namespace quorvel
