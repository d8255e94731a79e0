// The shop through its buttons: the ad diamond claim with its growing amount, daily limit and
// cool-down; the buff with its price table, free first level and confirmation; coin purchases
// singly and tenfold with their amounts in single precision; and the faults of a shop that sells
// from what it showed rather than from what the counts are now.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle/drop.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop.hpp"
#include "economy/shop_control.hpp"
#include "growth/axe_control.hpp"
#include "support/game_fixture.hpp"
#include "text/formats.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

constexpr float kClaimSeconds = 8.0f;  // a video to its reward, and the diamonds landing
constexpr float kLandSeconds = 2.0f;   // flying rewards reach their counters
// Local midnight after the fixture's start (20:00 in UTC+8).
constexpr int64_t kMidnightUtc = kTestUtc + 4 * 3600;

// Tests write save values with Set and then restart, because the running game has already loaded
// the earlier ones. Cases in a loop share one save, so a value a row does not set again carries
// over from the row before.
class ShopTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  // The save's day stamp on today, so that the first frame's day check resets nothing the test
  // set.
  void SetToday() { Set("inGameLastDay", std::to_string(LocalDate(clock))); }
  // Expects the main screen to be reachable. The extra frame matters: labels read straight after
  // the press would not be filled yet.
  void OpenShop() {
    Tap("Main/ClickToShowShopView");
    Frames(1);  // the view starts and fills its labels
  }
  // Asks the control on each call, since a reopened shop is a different view and a closed one is
  // reported as null. Do not keep the pointer across a close.
  Shop* shop() { return gc().shop().GetShopView(); }
  // Restarts 10 s before local midnight on a save that was played until then: no time away.
  void RestartBeforeMidnight() {
    // The clock moves first because both stamps below are computed from it. Stamps taken before
    // the move would look like an absence or another day.
    clock.SetUtcSeconds(kMidnightUtc - 10);
    Set("inGameLastTime", std::to_string(NowSeconds(clock)));
    SetToday();
    Restart();
  }
  // Follows RestartBeforeMidnight: 10 s reach midnight, and two more let the day check and the
  // once-a-second refresh run.
  void PassMidnight() { Wait(12); }
  // A press refused for lack of diamonds opens no confirmation, so there is no OK to tap and the
  // helper simply returns.
  void BuyBuff() {
    Tap("ClickToUpgradeBuffLevel");
    if (shop()->IsBuffSureViewOpen()) Tap("ClickOKBtnInSureView");
  }
  // Calling back() on an empty vector is undefined; the placeholder turns a missing toast into a
  // readable mismatch.
  std::string LastToast() {
    const std::vector<std::string> toasts = Toasts();
    return toasts.empty() ? "<none>" : toasts.back();
  }
  // The coins on their way to the counter: what purchases paid, apart from the idle income that
  // the coin counter also takes while frames run.
  int64_t FlyingCoins() {
    // Call this right after the purchase. Coins that have landed are no longer alive drops and
    // drop out of the sum, so waiting first would lower it.
    int64_t sum = 0;
    scene().Walk(scene().root(), [&](Node& node) {
      const auto* drop = dynamic_cast<const Drop*>(node.behaviour());
      if (drop && drop->GetIsAlive() && drop->GetDropType() == DropType::Coin) {
        sum += drop->GetRealDropNum();
      }
    });
    return sum;
  }
  // The names of every button a finger can reach now.
  std::vector<std::string> Reachable() {
    std::vector<std::string> names;
    // Inactive nodes are not visited, and a button hidden under another touch area yields no press
    // point. This is how the confirmation's block over the rest of the shop becomes visible to a
    // test.
    scene().WalkActive(scene().root(), [&](Node& node, const Affine&) {
      const bool pressable = (node.button && node.button->interactable) || node.touchArea;
      if (pressable && scene().PressPoint(node.handle())) names.push_back(node.name);
    });
    return names;
  }
};

// --- Diamonds by ad ---

TEST_F(ShopTest, AWatchedAdPaysTheClaimAndTheButtonCountsTheCoolDown) {
  Set("nowStage", "5");
  Restart();
  Wait(1.5f);  // a video loads
  OpenShop();
  EXPECT_EQ(ShownText("shopDiamondTipsText"),
            "每次领取后永久提升下次钻石数量<color=#FFF000>100</color>\n"
            "累计观看6次真实广告后当日所有广告全免");
  EXPECT_EQ(ShownText("shopDiamondNumText"), "500");
  EXPECT_EQ(ShownText("shopDiamondLeftTimesText"), "今日剩余次数:<color=#FFF000>30</color>");
  EXPECT_EQ(ShownText("shopDiamondBtnText"), "免费领取");

  Tap("ClickAdsToGetDiamond");
  EXPECT_EQ(host.ads.ShowCount(), 1);
  Wait(kClaimSeconds);
  // The first claim pays 500 at level 0. The level then rises to 1, so the next offer is 500 + 1 x
  // 100 = 600.
  EXPECT_EQ(gc().save().GetDiamondNum(), 500);
  EXPECT_EQ(gc().shop().GetShopDiamondLevel(), 1);
  EXPECT_EQ(gc().shop().GetShopDiamondTimeUsed(), 1);
  EXPECT_EQ(ShownText("shopDiamondNumText"), "600");
  EXPECT_EQ(ShownText("shopDiamondLeftTimesText"), "今日剩余次数:<color=#FFF000>29</color>");

  // The cool-down refuses the next claim and shows what is left of it.
  Tap("ClickAdsToGetDiamond");
  EXPECT_EQ(LastToast(), "请等待冷却时间结束");
  EXPECT_EQ(host.ads.ShowCount(), 1);
  // Guards the comparisons below: with the cool-down already over, the button would show its claim
  // text and there would be no time to compare.
  ASSERT_GT(gc().ads().GetAdsCDTimeLeft(), 20);
  EXPECT_EQ(shop()->GetLeftCDTime(), gc().ads().GetAdsCDTimeLeft());
  EXPECT_EQ(ShownText("shopDiamondBtnText"),
            "公共广告冷却 " + ChangeIntToShortTimeShow(gc().ads().GetAdsCDTimeLeft()));
  // Waits the full length of a cool-down, so it is over however much of it had already run.
  Wait(30);
  EXPECT_EQ(ShownText("shopDiamondBtnText"), "免费领取");
  Tap("ClickAdsToGetDiamond");
  Wait(kClaimSeconds);
  // The second claim pays the 600 that was shown after the first, not the starting 500 again.
  EXPECT_EQ(gc().save().GetDiamondNum(), 500 + 600);
}

TEST_F(ShopTest, TheThirtyFirstClaimIsRefusedAndTheNextDayPaysAHundredMore) {
  Set("nowStage", "5");
  Set("shopDiamondLevel", "40");  // the day's last claim paid 4400
  Set("shopDiamondTimeUsed", "30");
  RestartBeforeMidnight();
  OpenShop();
  EXPECT_EQ(ShownText("shopDiamondLeftTimesText"), "今日剩余次数:<color=#FFF000>0</color>");
  Tap("ClickAdsToGetDiamond");
  EXPECT_EQ(LastToast(), "今日剩余次数已用完");
  EXPECT_EQ(host.ads.ShowCount(), 0);
  // Calls the success handler without the button, so the handler's own check of the daily limit is
  // what refuses here.
  gc().shop().AdsSucessToGetDiamond();  // a reward that comes after the day's claims grants nothing
  Wait(kLandSeconds);
  EXPECT_EQ(gc().save().GetDiamondNum(), 0);
  EXPECT_EQ(gc().shop().GetShopDiamondLevel(), 40);

  PassMidnight();  // and the new day loads a video
  EXPECT_EQ(ShownText("shopDiamondLeftTimesText"), "今日剩余次数:<color=#FFF000>30</color>");
  Tap("ClickAdsToGetDiamond");
  Wait(kClaimSeconds);
  // 500 + 40 x 100. Midnight resets the day's used claims but keeps the level, which the refused
  // attempts did not raise either.
  EXPECT_EQ(gc().save().GetDiamondNum(), 4500);
}

TEST_F(ShopTest, TheClaimAmountGrowsForEverBeyondThirtyTwoBits) {
  struct Case {
    const char* level;
    int64_t amount;
    const char* shown;
  };
  // The amount is 500 + 100 x level, with the level taken as at least 0. Level 2000000000 gives
  // 200000000500, which needs 64-bit arithmetic; unclamped, level -5 would give 0.
  const Case cases[] = {{"0", 500, "500"},
                        {"1", 600, "600"},
                        {"7", 1200, "1.2K"},
                        {"2000000000", 200'000'000'500, "200G"},
                        {"-5", 500, "500"}};  // an edited count pays no less than the first claim
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Set("shopDiamondLevel", c.level);
    Restart();
    OpenShop();
    EXPECT_EQ(ShownText("shopDiamondNumText"), c.shown);
    // The balance carries over from row to row, so the test compares the difference and not the
    // total.
    const int64_t before = gc().save().GetDiamondNum();
    // Goes straight to the success handler, so neither a video nor the cool-down comes into it.
    // Five rows use five claims, well below the limit of 30.
    gc().shop().AdsSucessToGetDiamond();
    Wait(kLandSeconds);
    EXPECT_EQ(gc().save().GetDiamondNum() - before, c.amount);
  }
}

TEST_F(ShopTest, OnceTheDaysRealAdsAreUsedUpTheButtonNeverShowsTheCoolDown) {
  struct Case {
    const char* adsToday;
    int32_t secondsSinceLastAd;
    const char* label;
  };
  // The cool-down lasts 30 s, so an ad 10 s ago leaves 0:20. Five real ads today still show it,
  // the sixth hides it, and after 40 s it has run out anyway.
  const Case cases[] = {{"0", 10, "公共广告冷却 0:20"},
                        {"5", 10, "公共广告冷却 0:20"},
                        {"6", 10, "免费领取"},
                        {"0", 40, "免费领取"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.adsToday << " " << c.secondsSinceLastAd);
    // Without today's stamp, the first frame would treat the save as one from an earlier day and
    // clear the day's ad count set below.
    SetToday();
    Set("nowStage", "5");
    Set("infoTrueAdsTimesToday", c.adsToday);
    Set("adsGetLastTime", std::to_string(NowSeconds(clock) - c.secondsSinceLastAd));
    Restart();
    OpenShop();
    EXPECT_EQ(ShownText("shopDiamondBtnText"), c.label);
  }
  // The last row's day: the claim goes through a letter that pays at once, without a video.
  Set("infoTrueAdsTimesToday", "6");
  Restart();
  OpenShop();
  const int64_t before = gc().save().GetDiamondNum();
  Tap("ClickAdsToGetDiamond");
  // Only the flight of the diamonds has to be waited for, as no video plays. The amount is 500
  // because no row above made a claim.
  Wait(kLandSeconds);
  EXPECT_EQ(gc().save().GetDiamondNum() - before, 500);
  EXPECT_EQ(host.ads.ShowCount(), 0);
}

TEST_F(ShopTest, ClaimsLeftNeverShowBelowZero) {
  struct Case {
    const char* used;
    const char* shown;
  };
  // Claims left are 30 minus those used. 40 used gives -10, shown as 0; the lowest 32-bit count
  // gives 2147483678, held at the 32-bit maximum; -5 gives 35, which is not cut back to 30.
  for (const Case& c : {Case{"40", "0"}, Case{"-2147483648", "2147483647"}, Case{"-5", "35"}}) {
    SCOPED_TRACE(c.used);
    SetToday();
    Set("shopDiamondTimeUsed", c.used);
    Restart();
    OpenShop();
    EXPECT_EQ(ShownText("shopDiamondLeftTimesText"),
              std::string("今日剩余次数:<color=#FFF000>") + c.shown + "</color>");
  }
}

TEST_F(ShopTest, TheShopDotWantsClaimsLeftStageFourAndNoCoolDown) {
  struct Case {
    const char* stage;
    const char* used;
    int32_t secondsSinceLastAd;
    bool shown;
  };
  // The first row meets all three conditions with one claim left. The next three each break one:
  // stage 3, 30 claims used, and an ad only 10 s ago. A negative count still leaves claims, so it
  // shows the dot.
  const Case cases[] = {{"4", "29", 60, true},
                        {"3", "0", 60, false},
                        {"4", "30", 60, false},
                        {"4", "0", 10, false},
                        {"4", "-3", 60, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stage << " " << c.used << " " << c.secondsSinceLastAd);
    SetToday();
    Set("nowStage", c.stage);
    Set("shopDiamondTimeUsed", c.used);
    Set("adsGetLastTime", std::to_string(NowSeconds(clock) - c.secondsSinceLastAd));
    Restart();
    Frames(1);
    EXPECT_EQ(scene().At(gc().mainScreen().shopRedDotObj).active, c.shown);
  }
  // A claim starts the cool-down, which puts the dot out until it ends.
  Set("shopDiamondTimeUsed", "0");
  Restart();
  Wait(1.5f);
  OpenShop();
  Tap("ClickAdsToGetDiamond");
  Wait(kClaimSeconds);
  EXPECT_FALSE(scene().At(gc().mainScreen().shopRedDotObj).active);
  Wait(30);
  EXPECT_TRUE(scene().At(gc().mainScreen().shopRedDotObj).active);
}

// --- The buff ---

TEST_F(ShopTest, TheBuffsPriceRisesWithTheDaysUpgradesAndStopsAtItsLastEntry) {
  SetToday();
  // The seventeen purchases below cost 28888600 together, so diamonds never run short and each
  // step tests the price alone.
  Set("diamondNum", "30000000");
  Restart();
  OpenShop();
  struct Step {
    int64_t price;
    const char* shown;
  };
  // The day's upgrade count is the index into sixteen prices, 0 to 15. The seventeenth purchase
  // has count 16 and pays the last entry again.
  const Step steps[] = {{0, "0"},         {100, "100"},     {500, "500"},     {1000, "1K"},
                        {2000, "2K"},     {5000, "5K"},     {10000, "10K"},   {20000, "20K"},
                        {50000, "50K"},   {100000, "100K"}, {200000, "200K"}, {500000, "500K"},
                        {1000000, "1M"},  {2000000, "2M"},  {5000000, "5M"},  {10000000, "10M"},
                        {10000000, "10M"}};
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ShownText("shopBuffCostText"), steps[i].shown);
    Tap("ClickToUpgradeBuffLevel");
    ASSERT_TRUE(shop()->IsBuffSureViewOpen());
    EXPECT_EQ(ShownText("sureViewDesText"),
              std::string("是否消耗") + steps[i].shown + "钻石来提升1级【玩的越久越强】？");
    // Read while the confirmation is open, so the difference shows that the charge falls at OK.
    // Had the first press already taken the diamonds, the priced steps would find no difference.
    const int64_t before = gc().save().GetDiamondNum();
    Tap("ClickOKBtnInSureView");
    EXPECT_FALSE(shop()->IsBuffSureViewOpen());
    EXPECT_EQ(LastToast(), "升级成功");
    EXPECT_EQ(before - gc().save().GetDiamondNum(), steps[i].price);
    EXPECT_EQ(gc().shop().GetShopBuffLevel(), static_cast<int32_t>(i) + 1);
  }
  // Each level adds 5 percent: 17 levels make 85, and the next would make 90.
  EXPECT_EQ(ShownText("shopBuffTitleText"), "玩的越久越强 17级");
  EXPECT_EQ(ShownText("shopBuffNowText"), "85<size=32>%</size>");
  EXPECT_EQ(ShownText("shopBuffNextText"), "90<size=32>%</size>");
}

TEST_F(ShopTest, AnEditedUpgradeCountPricesFromTheTableItsClampedCountPoints) {
  struct Case {
    const char* buyTimes;
    int64_t price;
  };
  // Counts below 0 use the first entry, which is free, and counts above 15 the last. Unclamped,
  // they would index outside the table.
  const Case cases[] = {
      {"-1", 0}, {"-2147483648", 0}, {"15", 10000000}, {"16", 10000000}, {"2000000000", 10000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buyTimes);
    SetToday();
    Set("diamondNum", "100000000");
    Set("shopBuffLevel", "0");
    Set("shopBuffBuyTimes", c.buyTimes);
    Restart();
    OpenShop();
    BuyBuff();
    EXPECT_EQ(gc().save().GetDiamondNum(), 100000000 - c.price);
    EXPECT_EQ(gc().shop().GetShopBuffLevel(), 1);
  }
}

TEST_F(ShopTest, TheDaysFreeLevelStillAsksAndIsNoGiftToADebt) {
  struct Case {
    const char* diamonds;
    bool bought;
  };
  // The free level costs 0, so a balance of 0 covers it and -1 does not. The refusal comes at the
  // first press, before the confirmation opens.
  for (const Case& c : {Case{"0", true}, Case{"-1", false}}) {
    SCOPED_TRACE(c.diamonds);
    SetToday();
    Set("diamondNum", c.diamonds);
    Set("shopBuffLevel", "0");
    Restart();
    OpenShop();
    Tap("ClickToUpgradeBuffLevel");
    EXPECT_EQ(shop()->IsBuffSureViewOpen(), c.bought);
    if (c.bought) {
      EXPECT_EQ(ShownText("sureViewDesText"), "是否消耗0钻石来提升1级【玩的越久越强】？");
      Tap("ClickOKBtnInSureView");
    } else {
      EXPECT_EQ(LastToast(), "钻石数量不足");
    }
    EXPECT_EQ(gc().shop().GetShopBuffLevel(), c.bought ? 1 : 0);
    EXPECT_EQ(gc().save().GetDiamondNum(), std::stoll(c.diamonds));
  }
}

TEST_F(ShopTest, AtOkThePriceAndTheDiamondsAreCheckedAgain) {
  struct Case {
    const char* name;
    const char* buyTimes;
    const char* diamonds;
    // Runs between the first press and OK, changing the price or the balance behind the open
    // confirmation.
    std::function<void()> meanwhile;
    bool bought;
    int64_t diamondsAfter;
  };
  // Row one: count 1 asks 100, but only 50 diamonds remain at OK. Row two: the price goes from 0
  // to 100, above the 50 held. Row three: 1000 was asked at count 3, but midnight resets the
  // count, so the level is free and the 1000 stay.
  const Case cases[] = {
      {"diamonds spent elsewhere", "1", "100", [this] { gc().save().UpdateDiamondNum(-50); }, false,
       50},
      {"the price rose", "0", "50", [this] { gc().shop().UpdateShopBuffBuyTimes(1); }, false, 50},
      {"a new day lowered the price", "3", "1000", [this] { PassMidnight(); }, true, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("shopBuffBuyTimes", c.buyTimes);
    Set("diamondNum", c.diamonds);
    Set("shopBuffLevel", "0");
    // Used for every row so that the last one can cross midnight; the first two finish before it.
    RestartBeforeMidnight();
    OpenShop();
    Tap("ClickToUpgradeBuffLevel");
    ASSERT_TRUE(shop()->IsBuffSureViewOpen());
    c.meanwhile();
    Tap("ClickOKBtnInSureView");
    EXPECT_FALSE(shop()->IsBuffSureViewOpen());
    EXPECT_EQ(gc().shop().GetShopBuffLevel(), c.bought ? 1 : 0);
    EXPECT_EQ(gc().save().GetDiamondNum(), c.diamondsAfter);
    EXPECT_EQ(LastToast(), c.bought ? "升级成功" : "钻石数量不足");
  }
}

TEST_F(ShopTest, TheConfirmationTakesEveryPressWhileItAsks) {
  SetToday();
  Restart();
  OpenShop();
  Tap("ClickToUpgradeBuffLevel");
  // The match is exact: one more reachable button, such as a purchase behind the confirmation,
  // would fail it.
  EXPECT_THAT(Reachable(),
              ::testing::UnorderedElementsAre("ClickCancelBtnInSureView", "ClickOKBtnInSureView"));
  Tap("ClickCancelBtnInSureView");
  EXPECT_FALSE(shop()->IsBuffSureViewOpen());
  EXPECT_EQ(gc().shop().GetShopBuffLevel(), 0);
  EXPECT_THAT(Reachable(), ::testing::Contains("ClickToGetCoinBtn"));
}

TEST_F(ShopTest, TheBuffRaisesHitPointsAndAttackAtTheNextComputation) {
  SetToday();
  Restart();
  // A copy, not a reference: the stored properties are recomputed later in this test, and the old
  // values must survive for the comparison.
  const HeroProperty before = gc().axes().GetHeroProperty();
  OpenShop();
  BuyBuff();
  EXPECT_EQ(gc().axes().GetHeroProperty().propertyHp,
            before.propertyHp);  // not before a fight opens
  // The bought level takes effect only when the properties are computed again, so this call stands
  // in for a fight opening.
  gc().axes().InitHeroProperty();
  // The factor is written as 1.05f because the comparison is far tighter than the gap between the
  // single and double precision forms of 1.05.
  EXPECT_DOUBLE_EQ(gc().axes().GetHeroProperty().propertyHp, before.propertyHp * 1.05f);
  EXPECT_DOUBLE_EQ(gc().axes().GetHeroProperty().propertyAtk, before.propertyAtk * 1.05f);
}

// --- Coins for diamonds ---

TEST_F(ShopTest, CoinAmountsFollowStageSpeedUpAndTalentInSinglePrecision) {
  struct Case {
    const char* stage;
    const char* speedUpLeft;
    const char* mulLevel;
    const char* coinTalent;
    const char* egg1;
    const char* egg2;
    int64_t coins;
  };
  // Coins are 900 s x 5 x stage, times 2 + 0.2 x multiplier level while speed-up time is left,
  // times 1 + 0.01 x talent level. Stage 10 with multiplier level 1 and talent 25 gives 45000 x
  // 2.2 x 1.25 = 123750. Fractions are cut off, not rounded, hence 116999 and 11339. Near 9e12
  // neighbouring floats lie 1048576 apart, which explains the odd digits there.
  const Case cases[] = {
      {"10", "0", "0", "0", "0", "0", 45000},     // 15 minutes of 5 coins a second per stage
      {"10", "3600", "0", "0", "0", "0", 90000},  // speed-up level 0 doubles
      {"10", "3600", "5", "0", "0", "0", 135000},
      {"10", "3600", "1", "0", "0", "0", 99000},
      {"10", "3600", "3", "0", "0", "0", 116999},  // 45000 x 2.6f falls short of 117000
      {"1", "3600", "2", "5", "0", "0", 11339},    // 10800 x 1.05f falls short of 11340
      {"10", "0", "0", "20", "0", "0", 54000},
      {"10", "3600", "1", "25", "0", "0", 123750},
      {"1", "0", "0", "0", "1", "0", 4725},  // the first hidden bonus: 5 levels
      {"1", "0", "0", "0", "0", "1", 5175},  // the second: 15 levels
      {"1", "0", "0", "0", "1", "1", 5400},
      {"2000000000", "0", "0", "0", "0", "0", 9'000'000'159'744},  // 9e12 through single precision
      {"2000000000", "3600", "2000000000", "0", "0", "0", INT64_MAX},  // beyond 64 bits: the top
      {"-3", "3600", "0", "0", "0", "0", 0},            // an edited stage pays nothing
      {"10", "3600", "-2000000000", "0", "0", "0", 0},  // nor a negative multiplier
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.stage << " " << c.speedUpLeft << " " << c.mulLevel << " "
                                      << c.coinTalent << " " << c.egg1 << c.egg2);
    Set("nowStage", c.stage);
    Set("autoAddCoinLeftTime", c.speedUpLeft);
    Set("autoAddCoinMulLevel", c.mulLevel);
    Set("skillLevel", c.coinTalent, 8);
    Set("qqEgg1", c.egg1);
    Set("qqEgg2", c.egg2);
    // Exactly the price of one purchase at count 0. Both are set again for each row, since the
    // previous row spent the diamonds and raised the count.
    Set("diamondNum", "100");
    Set("shopCoinBuyTimes", "0");
    Restart();
    EXPECT_EQ(gc().shop().GetShopCoinRewardNum(), c.coins);
    OpenShop();
    Tap("ClickToGetCoinBtn");
    // The purchase splits the amount over many drops, and their sum must match it exactly, even at
    // the 64-bit maximum.
    EXPECT_EQ(FlyingCoins(), c.coins);
    Wait(kLandSeconds);
  }
}

TEST_F(ShopTest, TenPurchasesCostTheNextTenSinglePrices) {
  SetToday();
  Set("nowStage", "10");
  // Ten purchases from count 0 cost 100 + 200 + ... + 1000 = 5500, which leaves 100.
  Set("diamondNum", "5600");
  Restart();
  OpenShop();
  EXPECT_EQ(ShownText("shopCoinNumText"), "45K");
  EXPECT_EQ(ShownText("shopCoinBtnText"), "兑换1次");
  EXPECT_EQ(ShownText("shopCoinTenTimesBtnText"), "兑换10次");
  EXPECT_EQ(ShownText("shopCoinCostText"), "100");
  EXPECT_EQ(ShownText("shopCoinTenTimesCostText"), "5.5K");

  Tap("ClickToGetCoinTenTimesBtn");
  EXPECT_EQ(gc().save().GetDiamondNum(), 100);
  EXPECT_EQ(gc().shop().GetShopCoinBuyTimes(), 10);
  EXPECT_EQ(FlyingCoins(), 450000);
  EXPECT_EQ(ShownText("shopCoinCostText"), "1.1K");
  // From count 10 the next ten cost 1100 up to 2000 each, 15500 in all.
  EXPECT_EQ(ShownText("shopCoinTenTimesCostText"), "15.5K");

  // 100 diamonds left: not enough for the next single purchase.
  Tap("ClickToGetCoinBtn");
  EXPECT_EQ(LastToast(), "钻石数量不足");
  EXPECT_EQ(gc().save().GetDiamondNum(), 100);
  EXPECT_EQ(gc().shop().GetShopCoinBuyTimes(), 10);
}

TEST_F(ShopTest, EachSinglePurchaseCostsAHundredMoreThanTheLast) {
  SetToday();
  Set("nowStage", "10");
  // Covers exactly the first two purchases, 100 + 200; the third would cost 300.
  Set("diamondNum", "300");
  Restart();
  OpenShop();
  Tap("ClickToGetCoinBtn");
  EXPECT_EQ(gc().save().GetDiamondNum(), 200);
  Tap("ClickToGetCoinBtn");
  EXPECT_EQ(gc().save().GetDiamondNum(), 0);
  // No time is waited between the presses, so the coins of both purchases are still in flight and
  // add up.
  EXPECT_EQ(FlyingCoins(), 2 * 45000);
  Tap("ClickToGetCoinBtn");
  EXPECT_EQ(LastToast(), "钻石数量不足");
  // Ten more from count 2 would cost 7500. The refusal must leave both the count and the flying
  // coins unchanged.
  Tap("ClickToGetCoinTenTimesBtn");
  EXPECT_EQ(gc().shop().GetShopCoinBuyTimes(), 2);
  EXPECT_EQ(FlyingCoins(), 2 * 45000);
}

TEST_F(ShopTest, CoinPricesComeFromTheDaysCountTakenAsAtLeastZero) {
  struct Case {
    const char* buyTimes;
    int64_t single;
    int64_t tenfold;
  };
  // Purchase k from a count costs 100 x (count + k). Count 3 gives 400 singly and 400 + ... + 1300
  // = 8500 for ten. The last row's prices exceed 32 bits.
  const Case cases[] = {{"0", 100, 5500},
                        {"3", 400, 8500},
                        {"-100", 100, 5500},  // an edited count: no negative price
                        {"-2147483648", 100, 5500},
                        {"2000000000", 200'000'000'100, 2'000'000'005'500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buyTimes);
    SetToday();
    Set("diamondNum", "10000000000000");
    Set("shopCoinBuyTimes", c.buyTimes);
    Restart();
    OpenShop();
    EXPECT_EQ(gc().shop().GetShopCoinBuyCostNum(1), c.single);
    EXPECT_EQ(gc().shop().GetShopCoinBuyCostNum(10), c.tenfold);
    Tap("ClickToGetCoinBtn");
    EXPECT_EQ(gc().save().GetDiamondNum(), 10'000'000'000'000 - c.single);
  }
}

// --- A shop that sells from the counts as they are now ---

TEST_F(ShopTest, ASpeedUpEndingWhileTheShopIsOpenSellsAtTheBaseAmount) {
  SetToday();
  Set("nowStage", "10");
  Set("autoAddCoinLeftTime", "3600");
  Set("diamondNum", "1000");
  Restart();
  OpenShop();
  EXPECT_EQ(ShownText("shopCoinNumText"), "90K");
  gc().idle().UpdateAutoAddCoinLeftTime(-3600);  // the speed-up time runs out
  // Pressed before the once-a-second refresh, while the label may still say 90K: the sale must
  // compute its amount afresh.
  Tap("ClickToGetCoinBtn");
  EXPECT_EQ(FlyingCoins(), 45000);
  // And the other way: within a second the area shows a new speed-up, without a press.
  gc().idle().UpdateAutoAddCoinLeftTime(3600);
  Wait(1.1f);
  EXPECT_EQ(ShownText("shopCoinNumText"), "90K");
}

TEST_F(ShopTest, OpeningTheShopClosesAnOpenOne) {
  Restart();
  gc().shop().ClickToShowShopView();
  // Both calls come before any frame runs, so the first view is replaced before it has started.
  gc().shop().ClickToShowShopView();
  // A closed view stays in the scene until the frame ends, so the count below is meaningful only
  // after a frame.
  Frames(1);
  const std::vector<NodeHandle> open = scene().FindAll("Shop");
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(gc().shop().GetShopView()->node(), open[0]);
}

TEST_F(ShopTest, AClosingShopIsForgottenBeforeTheFrameEnds) {
  Restart();
  OpenShop();
  // The handle is kept because the control forgets this view during the close, and later returns
  // the new one instead.
  const NodeHandle closing = shop()->node();
  bool forgotten = false;
  bool stillInTheScene = false;
  // Runs in the frame of the press, after it, before the frame's destroys.
  scene().AddTimer(
      {}, 0.0f,
      [&] {
        forgotten = gc().shop().GetShopView() == nullptr;
        stillInTheScene = scene().Alive(closing);
        // Opens while the old node is still in the scene. The control must neither reuse the
        // closing view nor lose the new one when the old is destroyed.
        gc().shop().ClickToShowShopView();  // a second open in the same frame
      },
      TimeKind::Unscaled);
  Tap("Shop/panel/ClickCloseBtn");
  EXPECT_TRUE(forgotten);
  EXPECT_TRUE(stillInTheScene);
  EXPECT_FALSE(scene().Alive(closing));
  ASSERT_EQ(scene().FindAll("Shop").size(), 1u);
  EXPECT_NE(gc().shop().GetShopView(), nullptr);
}

TEST_F(ShopTest, ANewDayRefreshesAnOpenShop) {
  Set("shopDiamondTimeUsed", "30");
  Set("shopBuffBuyTimes", "3");
  Set("shopCoinBuyTimes", "5");
  RestartBeforeMidnight();
  OpenShop();
  EXPECT_EQ(ShownText("shopDiamondLeftTimesText"), "今日剩余次数:<color=#FFF000>0</color>");
  EXPECT_EQ(ShownText("shopBuffCostText"), "1K");
  EXPECT_EQ(ShownText("shopCoinCostText"), "600");
  // Nothing is pressed or reopened here: the open view has to pick up the three reset counts by
  // itself.
  PassMidnight();
  EXPECT_EQ(ShownText("shopDiamondLeftTimesText"), "今日剩余次数:<color=#FFF000>30</color>");
  EXPECT_EQ(ShownText("shopBuffCostText"), "0");
  EXPECT_EQ(ShownText("shopCoinCostText"), "100");
}

}  // namespace
}  // namespace quorvel::testing
