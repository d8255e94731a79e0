// The desktop host: the game in an SDL2 window on the real services (SQLite save, system clock,
// SDL audio, libcurl), drawn by the software renderer into a frame the size of the window's
// drawable and presented through a streaming texture only when something changed.
//
// Input: the mouse and touch are the finger; Space holds a finger on the fight's touch area;
// Escape presses the topmost view's close button; the arrow keys move the focus over the
// topmost view's buttons and Enter presses it; F12 writes a 720 x 1280 screenshot.
// QUORVEL_TRACE_STARTUP=1 logs the start-up steps and the first frame's time.
#pragma once

#include "hosts/desktop/desktop_support.hpp"

namespace quorvel {

class DesktopApp {
 public:
  explicit DesktopApp(DesktopOptions options);
  // Plays until the window is closed (or SIGINT / SIGTERM); returns the process exit code: 0,
  // 1 when the save cannot be opened or completed at close, 2 when there is no display.
  int Run();

 private:
  DesktopOptions options_;
};

}  // namespace quorvel
