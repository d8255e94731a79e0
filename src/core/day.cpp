// The day check: the daily reset of the shop, ad and time-skip counters when the local date
// passes the stored day stamp, and the request for a web-time check whenever the date changes.
#include "core/game_control.hpp"
#include "core/save_access.hpp"
#include "economy/shop.hpp"

namespace quorvel {

namespace {

// The counters a new day (or a time skip) sets back to zero; the time skip keeps its own.
constexpr Guarded kDailyCounters[] = {Guarded::ShopDiamondTimeUsed, Guarded::ShopBuffBuyTimes,
                                      Guarded::ShopCoinBuyTimes, Guarded::InfoTrueAdsTimesToday};

}  // namespace

void GameControl::UpdateInGameLastDay(bool onlyTimeFlyReset) {
  const int32_t today = LocalDate(services_.clock);
  if (inGameLastDay < today || onlyTimeFlyReset) {
    const CommitBatch batch(*this);  // the new day's stamp and its resets together
    if (!onlyTimeFlyReset) GuardedWrite(Guarded::InGameLastDay, 0, GuardedMode::Advance, today);
    // Exactly zero, shadows included: an edited counter does not end below it.
    for (const Guarded counter : kDailyCounters) {
      GuardedWrite(counter, 0, GuardedMode::Rewrite, 0);
    }
    if (Shop* shop = GetShopView()) {
      shop->UpdateShopDiamondLeftTimes();
      shop->UpdateBuffShow();
      shop->UpdateShopCoinArea();
    }
    if (!onlyTimeFlyReset) GuardedWrite(Guarded::TimeFlyUsedTimesToday, 0, GuardedMode::Rewrite, 0);
    UpdateAdsRedDotShow();
    if (!AdsisReady()) LoadAds();
  }
  if (today != lastDayTemp) {
    lastDayTemp = today;
    needGetWebTimeToCheatCheck = true;
    // A new date is a new reason to check: it does not wait out the back-off of a failure.
    webTimeRetryAt = 0.0;
  }
}

}  // namespace quorvel
