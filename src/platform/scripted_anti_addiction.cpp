// Scripted certification results, delivered one Poll() after each start-up.
#include "platform/scripted_anti_addiction.hpp"

#include <utility>

namespace quorvel {

void ScriptedAntiAddiction::QueueResult(int32_t code, std::string message) {
  queued_.push_back({code, std::move(message)});
}

void ScriptedAntiAddiction::SetDefaultResult(int32_t code, std::string message) {
  default_ = {code, std::move(message)};
}

void ScriptedAntiAddiction::InitLoginClient(std::string_view clientId) {
  loginClientId_ = clientId;
}

void ScriptedAntiAddiction::Init(const AntiAddictionConfig& config,
                                 AntiAddictionCallback callback) {
  config_ = config;
  callback_ = std::move(callback);
  ++initCount_;
}

void ScriptedAntiAddiction::StartUp(std::string_view userId, bool useTapLogin) {
  lastUserId_ = userId;
  lastUseTapLogin_ = useTapLogin;
  ++startUpCount_;
  // A service that was never initialised has nobody to answer.
  if (initCount_ > 0) ++unanswered_;
}

void ScriptedAntiAddiction::Poll() {
  // Start-ups made by the callback (after 9002) are answered at the next Poll.
  for (int32_t due = std::exchange(unanswered_, 0); due > 0; --due) {
    Result result = default_;
    if (!queued_.empty()) {
      result = std::move(queued_.front());
      queued_.pop_front();
    }
    if (callback_) {
      const AntiAddictionCallback callback = callback_;
      callback(result.code, result.message);
    }
  }
}

}  // namespace quorvel
