// Saves with every field at the edge of what its stored kind can hold, written as the game would
// (shadows consistent) or as an outside editor would (keys alone). Whatever the save holds, the
// game starts at once and either plays (its views open, the shop sells and the time skip runs, a
// fight runs) or, for an edit, answers with the punishment view. The shop never sells below its
// price nor spends diamonds the player does not have, whatever the counts say.
#include <algorithm>
#include <iterator>
#include <string>

#include "core/save_ledger.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop.hpp"
#include "economy/shop_control.hpp"
#include "economy/time_fly_control.hpp"
#include "extras/extras_control.hpp"
#include "extras/first_start.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

const char* const kIntValues[] = {"-2147483648", "-1", "0", "1", "2147483647"};
const char* const kLongValues[] = {"-9223372036854775808", "-1", "0", "9223372036854775807"};
const char* const kTextValues[] = {
    "", "x", "9999", "1112151617181951", "斧头斧头", "11031103110311031103110311031103"};

class SaveExtremesTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }

  // Every field and list entry set to the value `pick(n, count)` of its kind's edge values,
  // n counting the entries.
  template <class Pick>
  void WriteEveryField(Pick pick, bool consistent) {
    int n = 0;
    for (const SaveRow& row : SaveTable()) {
      for (int32_t i = 0; i < row.count; ++i, ++n) {
        const char* value = "";
        switch (row.kind) {
          case StoredKind::Int:
            value = kIntValues[pick(n, std::size(kIntValues))];
            break;
          case StoredKind::Long:
            value = kLongValues[pick(n, std::size(kLongValues))];
            break;
          case StoredKind::String:
            value = kTextValues[pick(n, std::size(kTextValues))];
            break;
        }
        // A value whose shadows would not fit the stored kind is refused and the field keeps
        // what it held.
        std::string error;
        if (!consistent) {
          TamperKey(store, settings, row.IsList() ? IndexedKey(row.key, i) : std::string(row.key),
                    value, error);
        } else if (row.base == DefaultBase::Zero) {
          SetSavedField(store, settings, row.key, row.IsList() ? i : -1, value, error);
        }
      }
    }
  }

  struct Outcome {
    bool punished = false;  // the punishment view opened at start
    // Views opened from the main screen: the axe list, talents, settings, shop, time skip, the
    // linking view and a fight.
    int opened = 0;
  };

  // A play clock far behind opens the offline reward first: claimed as a player would, unless
  // the punishment view covers it.
  void ClaimOfflineReward() {
    const char* const claim = "OffLine/panel/ClickOffLineBtn";
    if (!Find(claim) || !scene().PressPoint(Find(claim))) return;
    Tap(claim);
    if (Find("Thanks")) Tap("Thanks/panel/ClickGetBtn");
    EXPECT_FALSE(Find("OffLine"));
  }

  // Restarts, agrees to the privacy policy, passes the certification as an adult and closes the
  // health notice where a store build shows them, then claims an offline reward.
  void RestartPastTheFirstStart() {
    Restart();
    if (Find("PrivacyAgree/panel/ClickOkBtn")) Tap("PrivacyAgree/panel/ClickOkBtn");
    if (Find("Certification/panel/ClickCertAdultBtn")) {
      Tap("Certification/panel/ClickCertAdultBtn");
      Frames(1);  // the answer
    }
    if (Find("FirstStart/panel/ClickOKBtn")) Tap("FirstStart/panel/ClickOKBtn");
    ClaimOfflineReward();
  }

  // One press of a shop's purchase button: it takes exactly `price` diamonds when the player has
  // them, and nothing otherwise.
  void ExpectPurchaseTakesItsPrice(const char* button, int64_t price) {
    SCOPED_TRACE(button);
    const int64_t before = gc().save().GetDiamondNum();
    Tap(button);
    if (Shop* shop = gc().shop().GetShopView(); shop && shop->IsBuffSureViewOpen()) {
      Tap("ClickOKBtnInSureView");
    }
    EXPECT_EQ(before - gc().save().GetDiamondNum(), before < price ? 0 : price)
        << before << " diamonds for a price of " << price;
  }

  // Every offer of the shop at the prices it asks now, then the time skip; returns the views
  // opened.
  int TryTheShopAndTheTimeSkip() {
    int opened = 0;
    if (scene().PressPoint(Find("Main/ClickToShowShopView"))) {
      Tap("Main/ClickToShowShopView");
      ++opened;
      ExpectPurchaseTakesItsPrice("ClickToUpgradeBuffLevel", gc().shop().GetShopBuffCostNum());
      ExpectPurchaseTakesItsPrice("ClickToGetCoinBtn", gc().shop().GetShopCoinBuyCostNum(1));
      ExpectPurchaseTakesItsPrice("ClickToGetCoinTenTimesBtn",
                                  gc().shop().GetShopCoinBuyCostNum(10));
      Tap("ClickAdsToGetDiamond");
      Wait(8.0f);  // a video or a letter, and the diamonds landing
      Tap("Shop/panel/ClickCloseBtn");
    }
    if (scene().PressPoint(Find("Main/ClickMainTimeFlyBtn"))) {
      Tap("Main/ClickMainTimeFlyBtn");
      ++opened;
      const int32_t today = gc().timeFly().GetTimeFlyUsedTimesToday();
      const int32_t total = gc().timeFly().GetTimeFlyUsedTimesTotal();
      const int32_t claimsLeft = gc().shop().GetShopDiamondLeftTimes();
      const int32_t speedUp = gc().idle().GetAutoAddCoinLeftTime();
      Tap("TimeFly/panel/ClickOKBtn");
      if (gc().timeFly().GetTimeFlyUsedTimesToday() !=
          today) {  // a skip: it was allowed, and paid for
        EXPECT_LT(today, gc().timeFly().GetTimeFlyCanUsedTimesTodayMax());
        EXPECT_TRUE(today == 0 || total < gc().timeFly().GetTimeFlyCanUsedTimesTotalMax());
        EXPECT_EQ(claimsLeft, 0);
        EXPECT_EQ(gc().idle().GetAutoAddCoinLeftTime(), std::max(speedUp - 86400, 0));
      }
      Tap("TimeFly/panel/ClickCloseBtn");
    }
    return opened;
  }

  // Starts on the save, then goes through the main screen's views and a fight.
  Outcome PlayThrough() {
    Outcome outcome;
    RestartPastTheFirstStart();
    EXPECT_TRUE(Find("Main")) << "the main screen is up";
    EXPECT_FALSE(ShownText("stageText").empty());
    outcome.punished = gc().screen().GetCheatPunishView() != nullptr;
    for (const char* button :
         {"Main/ClickToShowAxeView", "Main/ClickToShowSkillView", "Main/ClickToShowSettingView"}) {
      if (!scene().PressPoint(Find(button))) continue;
      Tap(button);
      ++outcome.opened;
      if (Find("ClickToOpenAxePropertyView0")) Tap("ClickToOpenAxePropertyView0");
      if (Find("Setting/panel/ClickEggABOKBtn")) Tap("Setting/panel/ClickEggABOKBtn");
      if (Find("EggABOK/panel/ClickEggViewBtnOK")) Tap("EggABOK/panel/ClickEggViewBtnOK");
      Wait(0.5f);
      RestartPastTheFirstStart();
    }
    outcome.opened += TryTheShopAndTheTimeSkip();
    RestartPastTheFirstStart();
    // The linking view's entry shows only from the fifth real ad: opened by the controller here.
    // Selecting a game reads the player's id, whatever it holds.
    if (!gc().screen().GetCheatPunishView()) {
      gc().extras().ClickMoreGameBtn();
      Frames(1);
      if (Find("MoreGame")) ++outcome.opened;
      Tap("MoreGameIcon7/content/ClickGameIconBtn");
      if (Find("ClickNowGameOKBtn")) Tap("ClickNowGameOKBtn");
      RestartPastTheFirstStart();
    }
    if (scene().PressPoint(Find("Main/ClickToShowFightView"))) {
      Tap("Main/ClickToShowFightView");
      if (Find("Fight")) ++outcome.opened;
      for (int swing = 0; swing < 4 && Find("Fight/TouchScreen"); ++swing) {
        scene().PointerDown(scene().WorldCenter(Find("Fight/TouchScreen")));
        Wait(1.0f);
        scene().PointerUp(scene().WorldCenter(Find("Fight/TouchScreen")));
        Wait(2.0f);
      }
    }
    Wait(2.0f);
    RestartPastTheFirstStart();
    return outcome;
  }
};

// The same edge in every field, one edge after another, then mixtures. A save the game could
// have written itself is never taken for tampering, and it plays ...
TEST_F(SaveExtremesTest, FieldsAtTheirEdgesWrittenAsTheGameWould) {
  auto check = [&](auto pick) {
    WriteEveryField(pick, true);
    // ... from a game never caught tampering (a caught one opens the punishment view).
    Set("cheatTimes", "0");
    Set("isCheatPunish", "0");
    const Outcome outcome = PlayThrough();
    EXPECT_FALSE(outcome.punished);
    EXPECT_EQ(outcome.opened, 7) << "every view of the walk opens";
  };
  for (size_t edge = 0; edge < 6; ++edge) {
    SCOPED_TRACE(edge);
    check([edge](int, size_t count) { return std::min(edge, count - 1); });
  }
  for (int mix = 1; mix <= 4; ++mix) {
    SCOPED_TRACE(mix);
    check([mix](int n, size_t count) { return static_cast<size_t>(n * 7 + mix * 3) % count; });
  }
}

// The same in a store build that asks for the privacy agreement: whatever the first-start and
// certification fields hold, the game gets past its first start and plays.
TEST_F(SaveExtremesTest, FieldsAtTheirEdgesInAStoreBuildWithThePrivacyAgreement) {
  settings.needCertification = true;
  settings.needPrivacyAgree = true;
  for (size_t edge = 0; edge < 6; ++edge) {
    SCOPED_TRACE(edge);
    WriteEveryField([edge](int, size_t count) { return std::min(edge, count - 1); }, true);
    Set("cheatTimes", "0");
    Set("isCheatPunish", "0");
    const Outcome outcome = PlayThrough();
    EXPECT_FALSE(outcome.punished);
    EXPECT_EQ(outcome.opened, 7);
    EXPECT_EQ(gc().extras().GetIsPrivacyAgreed(), 1);
    EXPECT_EQ(gc().extras().GetFirstStartView(), nullptr);
  }
}

// Every value a field's kind can hold has shadows the kind can hold too (they wrap): a stage at
// the 32-bit top is written, read as untouched and held to the game's own top.
TEST_F(SaveExtremesTest, AValueAtItsKindsTopIsStoredWithItsShadows) {
  Set("nowStage", "2147483647");
  Restart();
  EXPECT_EQ(gc().save().GetNowStage(), 2'000'000'000);
  EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
}

// Keys edited on their own: the tamper tests catch the edit, and the game goes on.
TEST_F(SaveExtremesTest, KeysAtTheirEdgesWrittenAsAnOutsideEditorWould) {
  for (int mix = 0; mix < 4; ++mix) {
    SCOPED_TRACE(mix);
    WriteEveryField([mix](int n, size_t count) { return static_cast<size_t>(n * 5 + mix) % count; },
                    false);
    EXPECT_TRUE(PlayThrough().punished);
  }
}

}  // namespace
}  // namespace quorvel::testing
