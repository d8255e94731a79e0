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
  virtual void DeletePersistentDataFolder() = 0;
  virtual void DeleteTemporaryCacheFolder() = 0;
};

// Records every request; reachability is set by the caller.
class RecordingDevice final : public Device {
 public:
  void KeepScreenOn(bool on) override { screenKeptOn = on; }
  bool IsNetworkReachable() const override { return networkReachable; }
  void OpenUrl(std::string_view url) override { openedUrls.emplace_back(url); }
  void DeletePersistentDataFolder() override { ++persistentDataDeletes; }
  void DeleteTemporaryCacheFolder() override { ++temporaryCacheDeletes; }

  bool screenKeptOn = false;
  bool networkReachable = true;
  std::vector<std::string> openedUrls;
  int persistentDataDeletes = 0;
  int temporaryCacheDeletes = 0;
};

}  // namespace quorvel
