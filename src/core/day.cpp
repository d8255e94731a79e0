// The day check: the daily reset of the shop, ad and time-skip counters when the local date
// passes the stored day stamp, and the request for a web-time check whenever the date changes.
#include "core/game_control.hpp"
#include "core/save_access.hpp"

namespace quorvel {

void GameControl::UpdateInGameLastDay(bool onlyTimeFlyReset) {
  const int32_t today = LocalDate(services_.clock);
  if (inGameLastDay < today || onlyTimeFlyReset) {
    const CommitBatch batch(*this);  // the new day's stamp and its resets together
    if (!onlyTimeFlyReset) GuardedWrite(Guarded::InGameLastDay, 0, GuardedMode::Advance, today);
    UpdateShopDiamondTimeUsed(SaturateTo32(-int64_t{shopDiamondTimeUsed}));
    UpdateShopBuffBuyTimes(SaturateTo32(-int64_t{shopBuffBuyTimes}));
    UpdateShopCoinBuyTimes(SaturateTo32(-int64_t{shopCoinBuyTimes}));
    UpdateInfoTrueAdsTimesToday(SaturateTo32(-int64_t{infoTrueAdsTimesToday}));
    UpdateAdsRedDotShow();
    if (!onlyTimeFlyReset)
      UpdateTimeFlyUsedTimesToday(SaturateTo32(-int64_t{timeFlyUsedTimesToday}));
  }
  if (today != lastDayTemp) {
    lastDayTemp = today;
    needGetWebTimeToCheatCheck = true;
    // A new date is a new reason to check: it does not wait out the back-off of a failure.
    webTimeRetryAt = 0.0;
  }
}

}  // namespace quorvel
