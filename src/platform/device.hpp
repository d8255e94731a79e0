// Device services: screen wake lock, network reachability, opening links, the clipboard's text
// and clearing the application's data and cache folders.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class Device {
 public:
  virtual ~Device() = default;
  virtual void KeepScreenOn(bool on) = 0;
  virtual bool IsNetworkReachable() const = 0;
  virtual void OpenUrl(std::string_view url) = 0;
  // Each deletes its folder with everything in it: true when it is gone (or was never there),
  // false, with a log line, when it could not be deleted or deleting it was refused.
  virtual bool DeletePersistentDataFolder() = 0;
  virtual bool DeleteTemporaryCacheFolder() = 0;
  // Writes `text` to the system clipboard: false when the clipboard refused it.
  virtual bool SetClipboardText(std::string_view text) = 0;
  // Hands the clipboard's text to `done`, none when it holds no text or reading it was refused:
  // at once, or later where reading waits for the player's permission (then on the game thread,
  // from the host's frame).
  using ClipboardReader = std::function<void(std::optional<std::string>)>;
  virtual void ReadClipboardText(ClipboardReader done) = 0;
};

// Records every request; reachability and failing deletions are set by the caller.
class RecordingDevice final : public Device {
 public:
  void KeepScreenOn(bool on) override { screenKeptOn = on; }
  bool IsNetworkReachable() const override { return networkReachable; }
  void OpenUrl(std::string_view url) override { openedUrls.emplace_back(url); }
  bool DeletePersistentDataFolder() override {
    ++persistentDataDeletes;
    return !persistentDataDeleteFails;
  }
  bool DeleteTemporaryCacheFolder() override {
    ++temporaryCacheDeletes;
    return !temporaryCacheDeleteFails;
  }
  bool SetClipboardText(std::string_view text) override {
    if (clipboardRefused) return false;
    clipboard = std::string(text);
    return true;
  }
  void ReadClipboardText(ClipboardReader done) override {
    done(clipboardRefused ? std::nullopt : clipboard);
  }

  bool screenKeptOn = false;
  bool networkReachable = true;
  bool persistentDataDeleteFails = false;
  bool temporaryCacheDeleteFails = false;
  bool clipboardRefused = false;
  std::optional<std::string> clipboard;  // none: no text on it
  std::vector<std::string> openedUrls;
  int persistentDataDeletes = 0;
  int temporaryCacheDeletes = 0;
};

}  // namespace quorvel
