// The distribution store's anti-addiction service and its login client: real-name age
// certification that reports its outcome through a result callback on the game thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel {

// Result codes the game acts on; every other code is only logged.
inline constexpr int32_t kAntiAddictionLoginSuccess = 500;     // the player may play
inline constexpr int32_t kAntiAddictionPeriodRestrict = 1030;  // not at this time of day
inline constexpr int32_t kAntiAddictionDurationLimit = 1050;   // allowed play time used up
inline constexpr int32_t kAntiAddictionRealNameStop = 9002;    // certification closed unfinished

struct AntiAddictionConfig {
  std::string gameId;  // the store client id
  bool showSwitchAccount = false;
  bool useTapLogin = false;
};

using AntiAddictionCallback = std::function<void(int32_t code, std::string_view message)>;

class AntiAddiction {
 public:
  virtual ~AntiAddiction() = default;
  // Before Init: the store's login client, with the store client id.
  virtual void InitLoginClient(std::string_view clientId) = 0;
  // The callback is called each time the service reaches a result.
  virtual void Init(const AntiAddictionConfig& config, AntiAddictionCallback callback) = 0;
  // Runs the service's certification for the player, then reports a result code.
  virtual void StartUp(std::string_view userId, bool useTapLogin) = 0;
  // Play begins (after code 500).
  virtual void EnterGame() = 0;
};

}  // namespace quorvel
