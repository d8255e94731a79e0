// The day check and the clock check: the daily reset when the local date passes the stored day
// stamp, and the comparison of the device clock with a web server's Date header, with its
// back-off after a failure and its repair of stamps left in the future.
#include "core/clock_check.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "core/web_time.hpp"
#include "platform/log.hpp"

namespace quorvel {

namespace {
constexpr int64_t kClockToleranceSeconds = 1800;
// After a failed check the next one waits, doubling from 10 s up to 5 min, so that a game
// without network does not send a request every frame.
constexpr float kWebTimeFirstRetry = 10.0f;
constexpr float kWebTimeMaxRetry = 300.0f;
// The counters a new day (or a time skip) sets back to zero; the time skip keeps its own.
constexpr Guarded kDailyCounters[] = {Guarded::ShopDiamondTimeUsed, Guarded::ShopBuffBuyTimes,
                                      Guarded::ShopCoinBuyTimes, Guarded::InfoTrueAdsTimesToday};

void Notify(const std::function<void()>& event) {
  if (event) event();
}

}  // namespace

void ClockCheck::Update() {
  if (needGetWebTimeToCheatCheck && scene().unscaledTime() >= webTimeRetryAt) {
    needGetWebTimeToCheatCheck = false;
    GetWebTimeToCheatCheck();
  }
}

void ClockCheck::Shutdown() {
  for (HttpRequestId id : webTimeRequests) services().http.Cancel(id);
  webTimeRequests.clear();
}

void ClockCheck::GetWebTimeToCheatCheck() {
  // Each check is independent: a change of date while one is in flight starts another.
  auto id = std::make_shared<HttpRequestId>(0);
  *id = services().http.Get(services().settings.timeServerUrl,
                            [this, id](const HttpResponse& response) {
                              std::erase(webTimeRequests, *id);
                              OnWebTime(response);
                            });
  webTimeRequests.push_back(*id);
}

void ClockCheck::OnWebTime(const HttpResponse& response) {
  auto retryLater = [this] {
    needGetWebTimeToCheatCheck = true;
    webTimeRetryDelay = webTimeRetryDelay <= 0.0f
                            ? kWebTimeFirstRetry
                            : std::min(webTimeRetryDelay * 2.0f, kWebTimeMaxRetry);
    webTimeRetryAt = scene().unscaledTime() + webTimeRetryDelay;
  };
  if (!response.ok) {
    retryLater();
    return;
  }
  const std::optional<std::string> date = response.Header("DATE");
  if (!date || date->empty()) {
    retryLater();
    LogLine("没有获取到key为DATE对应的Value值...");
    return;
  }
  webTimeRetryDelay = 0.0f;
  const std::optional<int64_t> webTicks =
      FormattingGMT(*date, services().clock.LocalOffsetMinutes());
  if (!webTicks) return;  // no verdict, and no retry until the next run or date change
  const int64_t webSeconds = static_cast<int32_t>((*webTicks - kUnixEpochTicks) / kTicksPerSecond);
  const int64_t deviceSeconds = NowSeconds(services().clock);
  if (std::llabs(webSeconds - deviceSeconds) >= kClockToleranceSeconds) {
    Notify(events_.clockWrong);
  } else {
    // A play clock stamped beyond the true time shows that the absence paid since the last
    // check was measured on a clock that has been put right since.
    Notify(save().GetInGameLastTime() > webSeconds + kClockToleranceSeconds
               ? events_.absenceUnproven
               : events_.absenceProven);
    RepairFutureStamps(webSeconds);
  }
}

void ClockCheck::RepairFutureStamps(int64_t webSeconds) {
  // A device clock that was once far ahead left them there: no income and no daily reset would
  // come until then. The gap is not paid.
  const SaveLedger::CommitBatch batch(save());
  if (save().GetInGameLastTime() > webSeconds + kClockToleranceSeconds) {
    save().GuardedWrite(Guarded::InGameLastTime, 0, SaveLedger::GuardedMode::Rewrite,
                        NowSeconds(services().clock));
  }
  // A day stamp is the player's own date, which may lie up to a day ahead of the device's zone
  // after a trip across the date line: only a date that no zone has reached yet is false.
  const int64_t webTicks = kUnixEpochTicks + webSeconds * kTicksPerSecond;
  if (save().GetInGameLastDay() > DateAt(webTicks, kLatestZoneMinutes)) {
    save().GuardedWrite(Guarded::InGameLastDay, 0, SaveLedger::GuardedMode::Rewrite,
                        LocalDate(services().clock));
  }
}

void ClockCheck::UpdateInGameLastDay(bool onlyTimeFlyReset) {
  const int32_t today = LocalDate(services().clock);
  if (save().GetInGameLastDay() < today || onlyTimeFlyReset) {
    const SaveLedger::CommitBatch batch(save());  // the new day's stamp and its resets together
    if (!onlyTimeFlyReset)
      save().GuardedWrite(Guarded::InGameLastDay, 0, SaveLedger::GuardedMode::Advance, today);
    // Exactly zero, shadows included: an edited counter does not end below it.
    for (const Guarded counter : kDailyCounters) {
      save().GuardedWrite(counter, 0, SaveLedger::GuardedMode::Rewrite, 0);
    }
    if (!onlyTimeFlyReset) {
      save().GuardedWrite(Guarded::TimeFlyUsedTimesToday, 0, SaveLedger::GuardedMode::Rewrite, 0);
    }
    Notify(events_.newDay);
  }
  if (today != lastDayTemp) {
    lastDayTemp = today;
    needGetWebTimeToCheatCheck = true;
    // A new date is a new reason to check: it does not wait out the back-off of a failure.
    webTimeRetryAt = 0.0;
  }
}

}  // namespace quorvel
