// Fuzz target: honest play across the whole range of the game's clock. The input drives a game
// whose time server always agrees with the device: play, the clock moving on by seconds to years
// while the game is away (never past 2038-01-19 03:14:07, the last second the game counts), the
// time zone moving anywhere from -12:00 to +14:00, restarts, kills that lose what was not
// committed, the day's real ads and claims of the offline reward. Whatever the input, an honest
// player is never punished, no saved value that only grows ever goes back, and no daily counter
// is reset twice in one day.
#include <array>
#include <string>

#include "core/save_access.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "fuzz_target.hpp"
#include "game_driver.hpp"
#include "platform/clock.hpp"
#include "ui/screen.hpp"

namespace {

using namespace quorvel;

constexpr int64_t kUtc = 1'798'632'000;  // 2026-12-30 12:00:00 UTC
constexpr int64_t kLastSecond = INT32_MAX;
constexpr int32_t kMaxSteps = 64;
constexpr int32_t kFps = 30;

// The saved values that never go back in honest play (nothing here spends coins).
constexpr std::array<const char*, 5> kGrowing = {
    "inGameLastTime", "inGameLastDay", "startGameTimes", "coinNum", "infoTrueAdsTimesAfterV240"};

class HonestSession {
 public:
  explicit HonestSession(int64_t startUtc) : game_(HeadlessOptions{startUtc, 480, 1, kFps}) {
    game_.Launch();
    Check();
  }
  ~HonestSession() { game_.Close(); }

  void Step(fuzz::FuzzInput& in) {
    switch (in.Byte() % 8) {
      case 0:
      case 1:
        game_.Frames(in.InRange(1, kFps * 10));
        break;
      case 2:
        MoveClockOn(in);
        break;
      case 3:  // the zone, in quarter hours from -12:00 to +14:00
        game_.clock.SetOffsetMinutes(static_cast<int32_t>(15 * in.InRange(-48, 56)));
        game_.Frames(kFps);
        break;
      case 4:
        if (in.Bool()) {
          game_.Restart();
        } else {
          game_.Kill();  // the process dies: only what was committed is left
          game_.memoryStore.SimulateCrash();
          game_.Launch();
        }
        break;
      case 5:
        game_.game().ads().UpdateInfoTrueAdsTimesToday(1);  // a real ad watched
        game_.game().ads().UpdateInfoTrueAdsTimesAfterV240(1);
        break;
      case 6:
        if (fuzz::TapPath(game_, "OffLine/panel/ClickOffLineBtn")) {
          game_.Frames(kFps);
          fuzz::TapPath(game_, "Thanks/panel/ClickGetBtn");
          game_.Frames(kFps * 3);  // the coins fly in
        }
        break;
      default:
        fuzz::TapPath(game_, "FirstStart/panel/ClickOKBtn");
        game_.Frames(1);
        break;
    }
    Check();
  }

 private:
  // Seconds, minutes, hours, days or years while the game is away, then its first frames.
  void MoveClockOn(fuzz::FuzzInput& in) {
    constexpr std::array<int64_t, 5> kScales = {59, 3'600, 86'400, 30 * 86'400, 20 * 31'536'000};
    const int64_t room = kLastSecond - NowSeconds(game_.clock);
    game_.clock.AdvanceSeconds(
        static_cast<double>(std::min(in.InRange(1, kScales[in.Below(kScales.size())]), room)));
    game_.Frames(kFps);
  }

  int64_t Saved(const char* key) const {
    return StoredNumber(game_.memoryStore, game_.settings, *FindSaveRow(key), 0).value_or(0);
  }

  void Check() {
    const Game& control = game_.game();
    FUZZ_CHECK(control.save().GetCheatTimes() == 0);
    FUZZ_CHECK(control.screen().GetCheatPunishView() == nullptr);
    for (size_t i = 0; i < kGrowing.size(); ++i) {
      const int64_t now = Saved(kGrowing[i]);
      FUZZ_CHECK(now >= last_[i]);
      last_[i] = now;
    }
    // A reset of the day's real ads comes with a new, later day stamp.
    const int32_t ads = control.ads().GetInfoTrueAdsTimesToday();
    const int64_t day = Saved("inGameLastDay");
    if (ads < adsToday_) {
      FUZZ_CHECK(day > dayOfLastReset_);
      dayOfLastReset_ = day;
    }
    adsToday_ = ads;
  }

  HeadlessGame game_;
  std::array<int64_t, kGrowing.size()> last_{};
  int32_t adsToday_ = 0;
  int64_t dayOfLastReset_ = 0;
};

}  // namespace

QUORVEL_FUZZ_TARGET(honest_play) {
  fuzz::QuietLog quiet;
  fuzz::FuzzInput in(data, size);
  HonestSession session(in.InRange(kUtc, kLastSecond - 86'400));
  for (int32_t step = 0; step < kMaxSteps && !in.empty(); ++step) session.Step(in);
  return 0;
}
