// The desktop host's pure parts: command-line options, where files go, the window's size,
// pointer coordinates and frame pacing. Nothing here
// touches SDL or the OS, so the tests (which link the game but not the hosts) use this header
// directly; that is why it is header-only.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.hpp"
#include "engine/scene.hpp"
#include "platform/clock.hpp"

namespace quorvel {

struct DesktopOptions {
  std::string savePath;      // empty: DefaultSavePath()
  std::string settingsPath;  // empty: DefaultSettingsPath()
  bool help = false;
};

inline constexpr std::string_view kDesktopUsage = "usage: quorvel [--save FILE] [--settings FILE]";

// Parses the arguments after the program name. False with a message on bad arguments.
inline bool ParseDesktopOptions(std::span<const char* const> args, DesktopOptions& options,
                                std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::string* target = nullptr;
    if (arg == "--save") {
      target = &options.savePath;
    } else if (arg == "--settings") {
      target = &options.settingsPath;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    } else if (!arg.empty() && arg[0] == '-') {
      error = "unknown option " + std::string(arg);
      return false;
    } else {
      error = "unexpected argument '" + std::string(arg) + "' (scripts run with `quorvel run`)";
      return false;
    }
    if (i + 1 >= args.size() || std::string_view(args[i + 1]).empty()) {
      error = std::string(arg) + " needs a file name";
      return false;
    }
    *target = args[++i];
  }
  return true;
}

// Reads an environment variable: nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;

inline bool EnvSet(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  return value != nullptr && value[0] != '\0';
}

// Whether a window can be opened at all: an X11 or Wayland display, or a video driver chosen
// explicitly (SDL_VIDEODRIVER, e.g. "offscreen" for tests or "kmsdrm" on a console).
inline bool HasDisplay(const EnvLookup& env) {
  return EnvSet(env, "DISPLAY") || EnvSet(env, "WAYLAND_DISPLAY") || EnvSet(env, "SDL_VIDEODRIVER");
}

// $XDG_CONFIG_HOME/quorvel/settings.json, with ~/.config when XDG_CONFIG_HOME is unset.
inline std::string DefaultSettingsPath(const EnvLookup& env) {
  namespace fs = std::filesystem;
  fs::path base;
  if (EnvSet(env, "XDG_CONFIG_HOME")) {
    base = env("XDG_CONFIG_HOME");
  } else {
    base = fs::path(EnvSet(env, "HOME") ? env("HOME") : ".") / ".config";
  }
  return (base / "quorvel" / "settings.json").string();
}

// Screenshots go to $XDG_PICTURES_DIR, else the home folder, else the working folder.
inline std::string ScreenshotFolder(const EnvLookup& env) {
  if (EnvSet(env, "XDG_PICTURES_DIR")) return env("XDG_PICTURES_DIR");
  if (EnvSet(env, "HOME")) return env("HOME");
  return ".";
}

// "quorvel-YYYYMMDD-HHMMSS.png" for a local time (seconds since 1970-01-01 in the local zone);
// a `serial` above 1 tells apart shots taken in the same second ("...-HHMMSS-2.png").
inline std::string ScreenshotFileName(int64_t localSeconds, int serial = 1) {
  constexpr int64_t kDay = 86400;
  const int64_t days = localSeconds >= 0 ? localSeconds / kDay : (localSeconds - kDay + 1) / kDay;
  const int64_t secondOfDay = localSeconds - days * kDay;
  const CivilDate date = CivilFromDays(days);
  char name[64];
  std::snprintf(name, sizeof name, "quorvel-%04d%02d%02d-%02d%02d%02d", date.year, date.month,
                date.day, static_cast<int>(secondOfDay / 3600),
                static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
  std::string out = name;
  if (serial > 1) out += "-" + std::to_string(serial);
  return out + ".png";
}

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The window's first size: 450 x 800, shrunk with the canvas's shape to fit a smaller usable
// screen area (a tenth of its height kept free for the title bar and panels).
inline WindowSize FitWindowSize(int usableWidth, int usableHeight) {
  constexpr WindowSize kPreferred{450, 800};
  constexpr int kSmallest = 320;  // height
  if (usableWidth <= 0 || usableHeight <= 0) return kPreferred;
  const double room =
      std::min(usableWidth / double{kCanvasWidth}, usableHeight * 0.9 / double{kCanvasHeight});
  const int height =
      std::clamp(static_cast<int>(room * kCanvasHeight), kSmallest, kPreferred.height);
  return {static_cast<int>(std::lround(height * kCanvasWidth / kCanvasHeight)), height};
}

// A mouse position in window coordinates (points) -> the centre of the drawable pixel under it.
// On a HiDPI screen the drawable has more pixels than the window has points.
inline Vec2 WindowToPixel(int x, int y, WindowSize window, WindowSize drawable) {
  const float sx = window.width > 0 ? static_cast<float>(drawable.width) / window.width : 1.0f;
  const float sy = window.height > 0 ? static_cast<float>(drawable.height) / window.height : 1.0f;
  return {(static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy};
}

// A touch position as a fraction of the window (0..1 each way) -> drawable pixels.
inline Vec2 FingerToPixel(float x, float y, WindowSize drawable) {
  return {x * static_cast<float>(drawable.width), y * static_cast<float>(drawable.height)};
}

// Frame pacing at the display's refresh rate. Begin() at the start of a frame gives its dt;
// End() after it says how long to sleep before the next one. Frames follow a fixed schedule, so
// sleeps rounded to milliseconds do not drift; a frame that runs late moves the schedule instead
// of bursting to catch up. A present that waited for the display's vertical blank already set
// the pace, and the next frame begins at once unless that present returned suspiciously early.
// Once kQuietFrames frames in a row have drawn nothing, frames come kQuietPeriod apart (the
// window waits for an event meanwhile, so input is answered at once) until one draws again:
// a still screen costs a few wake-ups a second instead of the display's rate, and the game's
// clock is the same, each frame's dt being the time since the one before.
class FramePacer {
 public:
  static constexpr float kMaxDt = 0.25f;  // seconds; longer stalls are not replayed as one step
  static constexpr int kQuietFrames = 4;
  static constexpr double kQuietPeriod = 0.05;  // seconds

  explicit FramePacer(double refreshHz) { SetRefresh(refreshHz); }

  void SetRefresh(double refreshHz) {
    period_ = 1.0 / std::clamp(refreshHz > 0 ? refreshHz : 60.0, 24.0, 240.0);
  }
  double period() const { return period_; }

  // Seconds since the previous frame began, at most kMaxDt; one period for the first frame.
  float Begin(double now) {
    const double dt = started_ ? std::clamp(now - start_, 0.0, double{kMaxDt}) : period_;
    if (!started_) next_ = now;
    started_ = true;
    start_ = now;
    return static_cast<float>(dt);
  }

  // Seconds to wait before the next frame begins; `drew`: the frame changed the picture.
  double End(double now, bool presentWaited, bool drew = true) {
    quietFrames_ = drew ? 0 : std::min(quietFrames_ + 1, kQuietFrames);
    if (quiet()) {
      next_ = std::max(now, start_ + kQuietPeriod);
    } else if (presentWaited) {
      next_ = std::max(now, start_ + period_ * 0.75);
    } else {
      next_ += period_;
      if (next_ + period_ < now) next_ = now;
    }
    return std::max(0.0, next_ - now);
  }

  // Whether the frames are at the quiet pace (the wait may end at an event).
  bool quiet() const { return quietFrames_ >= kQuietFrames; }

 private:
  double period_ = 1.0 / 60.0;
  double start_ = 0.0;
  double next_ = 0.0;
  bool started_ = false;
  int quietFrames_ = 0;
};

}  // namespace quorvel
