// AntiAddiction for tests and the headless runner: each start-up is answered at the next Poll()
// with the next queued result (500 when none is queued), and every call is recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/anti_addiction.hpp"

namespace quorvel {

class ScriptedAntiAddiction final : public AntiAddiction {
 public:
  struct Result {
    int32_t code;
    std::string message;
  };

  // Answers for the coming start-ups, in order.
  void QueueResult(int32_t code, std::string message = {});
  // The answer once the queue is empty.
  void SetDefaultResult(int32_t code, std::string message = {});
  // Answers the start-ups made before this call.
  void Poll();

  void InitLoginClient(std::string_view clientId) override;
  void Init(const AntiAddictionConfig& config, AntiAddictionCallback callback) override;
  void StartUp(std::string_view userId, bool useTapLogin) override;
  void EnterGame() override { ++enterGameCount_; }

  const std::string& LoginClientId() const { return loginClientId_; }
  const AntiAddictionConfig& Config() const { return config_; }
  int32_t InitCount() const { return initCount_; }
  int32_t StartUpCount() const { return startUpCount_; }
  int32_t EnterGameCount() const { return enterGameCount_; }
  const std::string& LastUserId() const { return lastUserId_; }
  bool LastUseTapLogin() const { return lastUseTapLogin_; }
  // Start-ups not yet answered.
  int32_t PendingCount() const { return unanswered_; }

 private:
  std::deque<Result> queued_;
  Result default_{kAntiAddictionLoginSuccess, "login success"};
  AntiAddictionCallback callback_;
  AntiAddictionConfig config_;
  std::string loginClientId_;
  std::string lastUserId_;
  bool lastUseTapLogin_ = false;
  int32_t initCount_ = 0;
  int32_t startUpCount_ = 0;
  int32_t enterGameCount_ = 0;
  int32_t unanswered_ = 0;
};

}  // namespace quorvel
