// The local age certification: start-ups waiting for an answer, the player's choice, and the
// minors' play hours.
#include "platform/local_anti_addiction.hpp"

#include <utility>

namespace quorvel {

namespace {

constexpr int64_t kSecondsPerDay = 86'400;
constexpr int64_t kMinorsHourStart = 20 * 3600;  // local time of day, seconds
constexpr int64_t kMinorsHourEnd = 21 * 3600;
// 1970-01-01 was a Thursday; days counted from Sunday = 0.
constexpr int64_t kEpochWeekday = 4;

bool IsMinorsPlayDay(int64_t weekday) {
  return weekday == 5 || weekday == 6 || weekday == 0;  // Friday, Saturday, Sunday
}

}  // namespace

void LocalAntiAddiction::QueueResult(int32_t code, std::string message) {
  queued_.push_back({code, std::move(message)});
}

bool LocalAntiAddiction::IsAsking() const {
  const int64_t covered = static_cast<int64_t>(queued_.size()) + (chosen_ ? 1 : 0);
  return waiting_ > covered;
}

void LocalAntiAddiction::Confirm(Identity identity) {
  if (!IsAsking()) return;
  chosen_ = identity == Identity::Adult ? Result{kAntiAddictionLoginSuccess, "certified: an adult"}
                                        : MinorResultNow();
}

void LocalAntiAddiction::Cancel() {
  if (!IsAsking()) return;
  chosen_ = Result{kAntiAddictionRealNameStop, "certification closed by the player"};
}

LocalAntiAddiction::Result LocalAntiAddiction::MinorResultNow() const {
  const int64_t utcSeconds = (clock_.UtcTicks() - kUnixEpochTicks) / kTicksPerSecond;
  const int64_t local = utcSeconds + int64_t{clock_.LocalOffsetMinutes()} * 60;
  int64_t days = local / kSecondsPerDay;
  if (local % kSecondsPerDay < 0) --days;  // before 1970: rounded down
  const int64_t timeOfDay = local - days * kSecondsPerDay;
  const int64_t weekday = ((days + kEpochWeekday) % 7 + 7) % 7;
  if (IsMinorsPlayDay(weekday) && timeOfDay >= kMinorsHourStart) {
    return timeOfDay < kMinorsHourEnd
               ? Result{kAntiAddictionLoginSuccess, "certified: a minor, within the minors' hour"}
               : Result{kAntiAddictionDurationLimit, "a minor: today's play time is used up"};
  }
  return {kAntiAddictionPeriodRestrict, "a minor: outside the minors' play hours"};
}

void LocalAntiAddiction::EndSession() {
  waiting_ = 0;
  chosen_.reset();
  callback_ = {};
}

void LocalAntiAddiction::InitLoginClient(std::string_view clientId) {
  loginClientId_ = clientId;
}

void LocalAntiAddiction::Init(const AntiAddictionConfig& config, AntiAddictionCallback callback) {
  config_ = config;
  callback_ = std::move(callback);
  ++initCount_;
}

void LocalAntiAddiction::StartUp(std::string_view userId, bool useTapLogin) {
  lastUserId_ = userId;
  lastUseTapLogin_ = useTapLogin;
  ++startUpCount_;
  // A service that was never initialised has nobody to answer.
  if (initCount_ > 0) ++waiting_;
}

void LocalAntiAddiction::Poll() {
  // Start-ups made by the callback (after 9002) wait for the next Poll.
  for (int32_t due = waiting_; due > 0; --due) {
    Result result;
    if (!queued_.empty()) {
      result = std::move(queued_.front());
      queued_.pop_front();
    } else if (chosen_) {
      result = std::move(*chosen_);
      chosen_.reset();
    } else {
      return;  // the player has not chosen yet
    }
    --waiting_;
    if (callback_) {
      const AntiAddictionCallback callback = callback_;
      callback(result.code, result.message);
    }
  }
}

}  // namespace quorvel
