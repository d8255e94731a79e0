// The store's age certification as the game's own stand-in, the same on every host: no store SDK
// behind it. Each start-up waits for the player, who confirms an adult or a minor identity or
// cancels on the host's certification panel (hosts/certification_panel.hpp); the answer comes at
// the next Poll:
//   adult                                    500   the player may play
//   minor, Friday to Sunday 20:00 to 21:00   500
//   minor, Friday to Sunday from 21:00       1050  today's play time is used up
//   minor, any other time                    1030  not at this time of day
//   cancelled                                9002  certification closed unfinished
// (local time of the clock). Answers queued by the runner or a test come instead of the player's
// choice, one per start-up, in order. Every call is recorded for the tests.
//
// The host calls Poll once per frame, before the game's frame; an answer never comes from inside
// the call that caused it, and a start-up made by the callback waits for the next Poll.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anti_addiction.hpp"
#include "platform/clock.hpp"

namespace quorvel {

class LocalAntiAddiction final : public AntiAddiction {
 public:
  struct Result {
    int32_t code;
    std::string message;
  };
  enum class Identity : uint8_t { Adult, Minor };

  explicit LocalAntiAddiction(const Clock& clock) : clock_(clock) {}

  // The answer for a coming start-up, ahead of the player's choice.
  void QueueResult(int32_t code, std::string message = {});
  // The player's choice on the panel: it answers the start-up that waits for it at the next
  // Poll. Nothing happens when none waits (IsAsking is false).
  void Confirm(Identity identity);
  void Cancel();
  // Delivers the answers due: for the start-ups made before this call, the queued answers and
  // the player's choice, in order.
  void Poll();
  // A start-up waits for the player's choice: the panel shows.
  bool IsAsking() const;

  // The game that started the certification has closed: the start-ups not yet answered, a
  // choice not yet delivered and the callback are dropped. Queued answers stay for the next game.
  void EndSession();

  // What a minor's certification answers at the clock's local time now.
  Result MinorResultNow() const;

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
  int32_t PendingCount() const { return waiting_; }

 private:
  const Clock& clock_;
  std::deque<Result> queued_;
  std::optional<Result> chosen_;  // the player's choice, not yet delivered
  AntiAddictionCallback callback_;
  AntiAddictionConfig config_;
  std::string loginClientId_;
  std::string lastUserId_;
  bool lastUseTapLogin_ = false;
  int32_t initCount_ = 0;
  int32_t startUpCount_ = 0;
  int32_t enterGameCount_ = 0;
  int32_t waiting_ = 0;  // start-ups not yet answered
};

}  // namespace quorvel
