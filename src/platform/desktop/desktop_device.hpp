// Device services of the desktop host: the screen wake flag (the window host applies it), a
// local reachability check, links opened with xdg-open (each reaped as soon as it ends), and the
// ad-cache and temporary folders, which live apart from the save so that clearing them can never
// touch it.
#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "platform/device.hpp"

namespace quorvel {

struct DesktopPaths {
  std::string persistentData;  // the ad service's cache
  std::string temporaryCache;
  std::string savePath;  // never inside either folder; deleting refuses if it is
};

// $XDG_DATA_HOME/quorvel/save.db, by default ~/.local/share/quorvel/save.db.
std::string DefaultSavePath();
// The save path above, $XDG_CACHE_HOME/quorvel/ads and $XDG_CACHE_HOME/quorvel/tmp (by default
// under ~/.cache).
DesktopPaths DefaultDesktopPaths();

class DesktopDevice final : public Device {
 public:
  // `urlOpener` is the program that receives a link as its only argument.
  explicit DesktopDevice(DesktopPaths paths, std::string urlOpener = "xdg-open");
  ~DesktopDevice() override;

  void KeepScreenOn(bool on) override { screenKeptOn_ = on; }
  bool ScreenKeptOn() const { return screenKeptOn_; }
  // True when some interface other than loopback is up with an address; no network traffic.
  bool IsNetworkReachable() const override;
  // Opens http and https links only; anything else is refused with a log line.
  void OpenUrl(std::string_view url) override;
  // Refused: the root, and any folder that holds the home folder or the save.
  bool DeletePersistentDataFolder() override;
  bool DeleteTemporaryCacheFolder() override;
  // SDL's clipboard: the window's host has SDL's video up; without it the clipboard refuses.
  bool SetClipboardText(std::string_view text) override;
  void ReadClipboardText(ClipboardReader done) override;

 private:
  bool DeleteFolder(const std::string& folder);
  void ReapOpeners();

  DesktopPaths paths_;
  std::string urlOpener_;
  bool screenKeptOn_ = false;
  std::vector<pid_t> openers_;  // openers that no thread waits for, not yet reaped
};

}  // namespace quorvel
