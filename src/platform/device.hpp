// Device services: screen wake lock, network reachability, opening links and clearing the
// application's data and cache folders.
#pragma once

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

  bool screenKeptOn = false;
  bool networkReachable = true;
  bool persistentDataDeleteFails = false;
  bool temporaryCacheDeleteFails = false;
  std::vector<std::string> openedUrls;
  int persistentDataDeletes = 0;
  int temporaryCacheDeletes = 0;
};

}  // namespace quorvel
