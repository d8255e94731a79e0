// The axe list: rows on a fresh save, locked rows, the in-use marker, the multiplier, buying
// levels with coins, the refusal without coins, the property slots a press opens, the button
// picture against the coins, and a readable layout.
#include "growth/axe_view.hpp"
#include <set>

#include "core/save_ledger.hpp"
#include "growth/axe_control.hpp"
#include "growth/axe_facts.hpp"
#include "support/game_fixture.hpp"
#include "support/layout_geometry.hpp"
#include "text/formats.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class AxeViewTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  void Open() { Tap("Main/ClickToShowAxeView"); }
  static std::string Row(int32_t id, std::string_view child = "") {
    std::string path = "ClickToOpenAxePropertyView" + std::to_string(id);
    if (!child.empty()) path += "/" + std::string(child);
    return path;
  }
  std::string ButtonSprite(int32_t id) {
    return scene().At(Find(Row(id, "ClickUpgradeBtn"))).image->sprite;
  }
};

TEST_F(AxeViewTest, FreshSaveShowsAxeZeroAtLevelOneQualityBSCostFifty) {
  Open();
  EXPECT_EQ(audio.effects, std::vector<std::string>{"click"});
  EXPECT_EQ(ShownText("AxeView/panel/axeViewTitleText"), "斧头");
  EXPECT_EQ(ShownText("upgradeLevelBtnText"), "X1");
  EXPECT_EQ(ShownText("helpPropertyText"),
            "所有斧头支援属性汇总\n生命+0%，攻击+0%\n（点击武器可查看具体属性）");
  EXPECT_EQ(ShownText(Row(0, "levelText")), "1级");
  EXPECT_EQ(ShownText(Row(0, "qualityText")), "B/S");
  EXPECT_EQ(ShownText(Row(0, "ClickUpgradeBtn/upgradeBtnText")), "升级1次");
  EXPECT_EQ(ShownText(Row(0, "ClickUpgradeBtn/upgradeCostText")), "50");
  EXPECT_EQ(ShownText(Row(0, "usedObj/usedText")), "使用中");
  EXPECT_EQ(scene().At(Find(Row(7, "iconObj"))).image->sprite, "axe7");
  // Only axe 0 is open; the others show their unlock stage instead of level and button.
  for (int32_t id = 1; id < kAxeCount; ++id) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Shown(Row(id, "levelText")));
    EXPECT_FALSE(Shown(Row(id, "qualityText")));
    EXPECT_FALSE(Shown(Row(id, "ClickUpgradeBtn")));
    EXPECT_FALSE(Shown(Row(id, "usedObj")));
    EXPECT_TRUE(Shown(Row(id, "lockObj")));
  }
  EXPECT_EQ(ShownText(Row(1, "unlockText")), "10关解锁");
  EXPECT_EQ(ShownText(Row(11, "unlockText")), "300关解锁");
}

TEST_F(AxeViewTest, LockedRowTapToastsItsUnlockStageAndName) {
  Open();
  Tap(Row(2));
  EXPECT_EQ(Toasts(), std::vector<std::string>{"通过第25关解锁欧皇斧"});
}

TEST_F(AxeViewTest, InUseMarkerAndQualityFollowTheSave) {
  // Stage 1800 puts axes 0 and 1 at property stage 3 (cap 3S); axe 1's lowest property is A.
  Set("nowStage", "1800");
  Set("axeUsedId", "1");
  Set("axeProperty", "110515021603", 1);
  Set("axeProperty", "1109", 0);  // above the cap: shown as the cap
  Restart();
  Open();
  EXPECT_FALSE(Shown(Row(0, "usedObj")));
  EXPECT_TRUE(Shown(Row(1, "usedObj")));
  EXPECT_EQ(ShownText(Row(1, "qualityText")), "A/3S");
  EXPECT_EQ(ShownText(Row(0, "qualityText")), "3S/3S");
  EXPECT_EQ(AxeState::ChangeQualityIntToString(12), "10S");
}

TEST_F(AxeViewTest, UpgradeBuysLevelsAtTheMultiplierAndTakesTheCoins) {
  gc().save().UpdateCoinNum(1000);
  Open();
  Tap(Row(0, "ClickUpgradeBtn"));
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 2);
  EXPECT_EQ(gc().save().GetCoinNum(), 950);
  EXPECT_EQ(ShownText(Row(0, "levelText")), "2级");
  EXPECT_EQ(ShownText(Row(0, "ClickUpgradeBtn/upgradeCostText")), "52");  // ceil(4 * 0.75 + 49)

  // X10 from level 2: the cost label changes though the coins do not.
  Tap("ClickUpgradeLevelBtn");
  EXPECT_EQ(ShownText("upgradeLevelBtnText"), "X10");
  EXPECT_EQ(ShownText(Row(0, "ClickUpgradeBtn/upgradeBtnText")), "升级10次");
  const int64_t cost = AxeControl::GetAxeUpgradeCost(2, 10);
  EXPECT_EQ(ShownText(Row(0, "ClickUpgradeBtn/upgradeCostText")), std::to_string(cost));
  EXPECT_EQ(gc().axes().GetAxeUpgradeNeedCoinLeast(), cost);
  Tap(Row(0, "ClickUpgradeBtn"));
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 12);
  EXPECT_EQ(gc().save().GetCoinNum(), 950 - cost);
  EXPECT_EQ(StoredInt("axeLevel0"), 12);
  EXPECT_EQ(StoredInt("axeUpgradeLevel"), 10);
}

TEST_F(AxeViewTest, RedDotGoesOutWhenTheUpgradeLeavesTooFewCoinsForTheNext) {
  gc().save().UpdateCoinNum(100);  // 50 for level 2, then 52 for level 3 is more than is left
  const NodeHandle dot = gc().mainScreen().axeRedDotObj;
  EXPECT_TRUE(scene().At(dot).active);
  Open();
  Tap(Row(0, "ClickUpgradeBtn"));
  EXPECT_EQ(gc().axes().GetAxeUpgradeNeedCoinLeast(), 52);
  EXPECT_FALSE(scene().At(dot).active);
}

TEST_F(AxeViewTest, MultiplierCyclesThroughOneTenHundredThousand) {
  Open();
  for (const char* label : {"X10", "X100", "X1000", "X1", "X10"}) {
    Tap("ClickUpgradeLevelBtn");
    EXPECT_EQ(ShownText("upgradeLevelBtnText"), label);
  }
  EXPECT_EQ(gc().axes().GetAxeUpgradeLevel(), 10);
}

TEST_F(AxeViewTest, NotEnoughCoinsToastsAndChangesNothing) {
  gc().save().UpdateCoinNum(49);
  Open();
  EXPECT_EQ(ButtonSprite(0), "button_gray");
  Tap(Row(0, "ClickUpgradeBtn"));
  EXPECT_EQ(Toasts(), std::vector<std::string>{"金币数量不足"});
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 1);
  EXPECT_EQ(gc().save().GetCoinNum(), 49);
}

TEST_F(AxeViewTest, ButtonPictureFollowsTheCoinsEveryFrame) {
  gc().save().UpdateCoinNum(49);
  Open();
  EXPECT_EQ(ButtonSprite(0), "button_gray");
  gc().save().UpdateCoinNum(1);
  Frames(1);
  EXPECT_EQ(ButtonSprite(0), "button");
  gc().save().UpdateCoinNum(-10);
  Frames(1);
  EXPECT_EQ(ButtonSprite(0), "button_gray");
}

TEST_F(AxeViewTest, ThousandLevelsAtOnceOpenAllFivePropertySlots) {
  gc().save().UpdateCoinNum(250'424'250);
  gc().axes().UpdateAxeUpgradeLevel(1000);
  Open();
  EXPECT_EQ(ShownText(Row(0, "ClickUpgradeBtn/upgradeCostText")),
            ChangeLongNumToStringK(250'424'250.0));
  Tap(Row(0, "ClickUpgradeBtn"));
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 1001);
  EXPECT_EQ(gc().save().GetCoinNum(), 0);
  const std::string properties = gc().axes().GetAxeProperty(0);
  ASSERT_EQ(properties.size(), 20u);
  EXPECT_EQ(StoredText("axeProperty0"), properties);
  for (int32_t i = 0; i < kMaxPropertySlots; ++i) {
    const PropertyEntry entry = PropertyEntryAt(properties, i);
    EXPECT_NE(entry.type(), PropertyType::Unknown) << properties;
    EXPECT_GE(entry.quality, 1);
    EXPECT_LE(entry.quality, 3);  // property stage 1: at most S
  }
  EXPECT_EQ(gc().axes().GetAxeUpgradeNeedCoinLeast(), AxeControl::GetAxeUpgradeCost(1001, 1000));
}

TEST_F(AxeViewTest, PressToLevelTenOpensTheSecondSlotAndKeepsTheFirst) {
  Set("axeLevel", "9", 0);
  Set("axeProperty", "1102", 0);
  Set("coinNum", "1000");
  Restart();
  Open();
  Tap(Row(0, "ClickUpgradeBtn"));
  const std::string properties = gc().axes().GetAxeProperty(0);
  ASSERT_EQ(properties.size(), 8u);
  EXPECT_EQ(properties.substr(0, 4), "1102");
  Tap(Row(0, "ClickUpgradeBtn"));  // level 11 opens nothing more
  EXPECT_EQ(gc().axes().GetAxeProperty(0), properties);
}

// A new property: seven types; qualities the cap and the four below it from property stage 5.
TEST_F(AxeViewTest, NewPropertiesFromStageFiveAreTheCapAndTheFourQualitiesBelow) {
  Set("nowStage", "4500");  // axe 0 at property stage 5: cap 7 (5S)
  Restart();
  Open();
  AxeView* view = scene().BehaviourOf<AxeView>(Find("AxeView"));
  ASSERT_NE(view, nullptr);
  std::set<int32_t> qualities, codes;
  for (int i = 0; i < 400; ++i) {
    const std::string entry = view->CreatAProperty(0);
    ASSERT_EQ(entry.size(), 4u);
    const PropertyEntry parsed = PropertyEntryAt(entry, 0);
    qualities.insert(parsed.quality);
    codes.insert(parsed.code);
  }
  EXPECT_EQ(qualities, (std::set<int32_t>{3, 4, 5, 6, 7}));
  EXPECT_EQ(codes, (std::set<int32_t>{11, 15, 16, 17, 18, 19, 51}));
}

TEST_F(AxeViewTest, CloseButtonDestroysTheView) {
  Open();
  Tap("AxeView/panel/ClickCloseBtn");
  EXPECT_FALSE(Find("AxeView"));
}

// Every label readable, every button big enough to press, and nothing shown overlaps a sibling
// or leaves its parent, with open and locked rows, the in-use marker and a long cost.
TEST_F(AxeViewTest, LayoutIsReadableAndNothingOverlaps) {
  Set("nowStage", "60");
  Set("axeLevel", "20000", 3);
  Set("axeUsedId", "3");
  Restart();
  gc().axes().UpdateAxeUpgradeLevel(1000);
  Open();
  ExpectReadableLayout(scene(), Find("AxeView"));
  // All twelve rows lie on the canvas: no row needs scrolling to.
  const Rect canvas{-kCanvasWidth / 2, -kCanvasHeight / 2, kCanvasWidth / 2, kCanvasHeight / 2};
  for (int32_t id = 0; id < kAxeCount; ++id) {
    EXPECT_TRUE(Inside(WorldRect(scene(), Find(Row(id))), canvas)) << id;
  }
}

}  // namespace
}  // namespace quorvel::testing
