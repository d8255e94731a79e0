// Cheat punishment and the clock check: counting detections, opening the punishment view and its
// erase of the save, and the comparison of the device clock with a web server's Date header.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/game_control.hpp"
#include "core/web_time.hpp"
#include "platform/log.hpp"
#include "ui/cheat_punish.hpp"

namespace quorvel {

namespace {
constexpr int64_t kClockToleranceSeconds = 1800;
// After a failed check the next one waits, doubling from 10 s up to 5 min, so that a game
// without network does not send a request every frame.
constexpr float kWebTimeFirstRetry = 10.0f;
constexpr float kWebTimeMaxRetry = 300.0f;
}  // namespace

void GameControl::ShowCheatPunishView() {
  if (isCheatPunish == 0) {
    const CommitBatch batch(*this);
    UpdateCheatTimes(1);
    UpdateIsCheatPunish(1);
  }
  if (cheatPunishViewObj) return;
  CheatPunish& view = CreateCheatPunishView(scene(), screen_.msgArea);
  cheatPunishViewObj = Ref<CheatPunish>(&scene(), view.node());
  view.Init(this);
}

CheatPunish* GameControl::GetCheatPunishView() const {
  return cheatPunishViewObj.get();
}

void GameControl::EraseSaveAndRestart() {
  services_.store.DeleteAll();
  host_.LoadScene("FightScene");
}

void GameControl::GetWebTimeToCheatCheck() {
  // Each check is independent: a change of date while one is in flight starts another.
  auto id = std::make_shared<HttpRequestId>(0);
  *id = services_.http.Get(services_.settings.timeServerUrl,
                           [this, id](const HttpResponse& response) {
                             std::erase(webTimeRequests, *id);
                             OnWebTime(response);
                           });
  webTimeRequests.push_back(*id);
}

void GameControl::OnWebTime(const HttpResponse& response) {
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
      FormattingGMT(*date, services_.clock.LocalOffsetMinutes());
  if (!webTicks) return;  // no verdict, and no retry until the next run or date change
  const int64_t webSeconds = static_cast<int32_t>((*webTicks - kUnixEpochTicks) / kTicksPerSecond);
  const int64_t deviceSeconds = NowSeconds(services_.clock);
  if (std::llabs(webSeconds - deviceSeconds) >= kClockToleranceSeconds) {
    WithdrawUncheckedOfflineCoins();
    ShowCheatPunishView();
  } else {
    // A play clock stamped beyond the true time shows that the absence paid since the last
    // check was measured on a clock that has been put right since.
    if (inGameLastTime > webSeconds + kClockToleranceSeconds) {
      WithdrawUncheckedOfflineCoins();
    } else {
      offlineCoinsUnchecked = 0;  // paid for time that really passed
    }
    RepairFutureStamps(webSeconds);
  }
}

void GameControl::RepairFutureStamps(int64_t webSeconds) {
  // A device clock that was once far ahead left them there: no income and no daily reset would
  // come until then. The gap is not paid.
  const CommitBatch batch(*this);
  if (inGameLastTime > webSeconds + kClockToleranceSeconds) {
    GuardedWrite(Guarded::InGameLastTime, 0, GuardedMode::Rewrite, NowSeconds(services_.clock));
  }
  // A day stamp is the player's own date, which may lie up to a day ahead of the device's zone
  // after a trip across the date line: only a date that no zone has reached yet is false.
  const int64_t webTicks = kUnixEpochTicks + webSeconds * kTicksPerSecond;
  if (inGameLastDay > DateAt(webTicks, kLatestZoneMinutes)) {
    GuardedWrite(Guarded::InGameLastDay, 0, GuardedMode::Rewrite, LocalDate(services_.clock));
  }
}

}  // namespace quorvel
