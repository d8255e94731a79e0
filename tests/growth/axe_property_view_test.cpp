// The axe detail view: its texts and base values, the slot texts, use, upgrade, locks and their
// prices, the reroll with its refusals and its pending choice, the tips, the odds of a new
// property per property stage, edited save strings, and a readable layout.
#include "growth/axe_property_view.hpp"

#include <cmath>
#include <map>

#include "core/save_ledger.hpp"
#include "growth/axe_control.hpp"
#include "growth/axe_view.hpp"
#include "support/game_fixture.hpp"
#include "support/layout_geometry.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

constexpr const char* kPanel = "AxePropertyView/panel/";

class AxePropertyViewTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  // Opens the list, then axe `id`'s detail view from its row.
  void OpenAxe(int32_t id) {
    Tap("Main/ClickToShowAxeView");
    Tap("ClickToOpenAxePropertyView" + std::to_string(id));
  }
  AxePropertyView& View() {
    AxePropertyView* view = scene().BehaviourOf<AxePropertyView>(Find("AxePropertyView"));
    EXPECT_NE(view, nullptr);
    return *view;
  }
  std::string Panel(std::string_view path) { return ShownText(kPanel + std::string(path)); }
  std::string SlotText(int32_t k) {
    return Panel("propertySlot" + std::to_string(k) + "/propertyText");
  }
  void TapPanel(std::string_view path) { Tap(kPanel + std::string(path)); }
  void TapLock(int32_t k) {
    TapPanel("propertySlot" + std::to_string(k) + "/ClickLockBtn" + std::to_string(k));
  }
};

// The rules' worked example: axe 1 in use with 1103 at property stage 1, 5102 on another axe,
// 100 levels in all.
TEST_F(AxePropertyViewTest, OpensWithTheAxesTextsBaseValuesAndSlots) {
  Set("nowStage", "11");
  Set("axeUsedId", "1");
  Set("axeLevel", "95", 0);
  Set("axeLevel", "5", 1);
  Set("axeProperty", "5102", 0);
  Set("axeProperty", "1103", 1);
  Restart();
  OpenAxe(1);
  EXPECT_EQ(Panel("axeNameText"), "冰晶斧");
  EXPECT_EQ(Panel("qualityText"), "S");
  EXPECT_EQ(Panel("axeDesText"), Language::Instance().GetLanguageText("AxeDes2"));
  EXPECT_EQ(Panel("levelText"), "5级");
  EXPECT_EQ(Panel("usedObj/usedText"), "使用中");
  EXPECT_EQ(Panel("normalTitleText"), "基础属性");
  EXPECT_EQ(
      Panel("normalPropertyText"),
      "生命 900（9*所有斧头总等级）\n攻击 1200（12*所有斧头总等级）\n斧刃宽度略窄，但伤害很高");
  EXPECT_EQ(Panel("randTitleText"), "附加属性-当前最高S");
  EXPECT_EQ(SlotText(0), "生命和攻击+20% <color=#ff0000> (S)</color>");
  EXPECT_EQ(SlotText(1), "该斧头升到10级时解锁该属性位");
  EXPECT_EQ(SlotText(4), "该斧头升到50级时解锁该属性位");
  EXPECT_EQ(Panel("normalBtnArea/ClickUseBtn/labelText"), "使用中");
  EXPECT_EQ(Panel("normalBtnArea/ClickUpgradeBtn/titleText"), "升级1次");
  EXPECT_EQ(Panel("normalBtnArea/ClickUpgradeBtn/costText"), "68");  // ceil(25 * 0.75 + 49)
  EXPECT_EQ(Panel("normalBtnArea/ClickRandBtn/titleText"), "重随一条属性");
  EXPECT_EQ(Panel("normalBtnArea/ClickRandBtn/costText"), "20");
  EXPECT_EQ(Panel("normalBtnArea/ClickTipsBtn/labelText"), "查看属性说明");
  EXPECT_FALSE(Shown("newPropertyArea"));
  EXPECT_FALSE(Shown("tipsArea"));
  // The slots already match the level, so nothing was written on opening but the locks.
  EXPECT_EQ(StoredText("axeProperty1"), "1103");
  EXPECT_EQ(StoredText("axeLock1"), "00000");
  const HeroProperty hero = gc().axes().GetHeroProperty();
  EXPECT_NEAR(hero.propertyHp, 1134.0, 1e-3);
  EXPECT_NEAR(hero.propertyAtk, 1512.0, 1e-3);
}

// Slot texts: the type's text with its table value at the capped quality, then the quality mark;
// life steal in percent with its decimals; nothing for a code that is not a property.
TEST_F(AxePropertyViewTest, SlotTextsFollowTheTypeAndTheCappedQuality) {
  struct Case {
    const char* nowStage;  // 11: axe 0 at property stage 1 (cap S); 10001: stage 10 (cap 10S)
    const char* entry;
    const char* text;
  };
  const Case cases[] = {
      {"11", "1101", "生命和攻击+6% <color=#adf426> (B)</color>"},
      {"11", "1501", "吸血+0.6% <color=#adf426> (B)</color>"},
      {"11", "1512", "吸血+1% <color=#ff0000> (S)</color>"},  // 12 counts at the cap, 3
      {"11", "1602", "闪避+3% <color=#7ce9ff> (A)</color>"},
      {"11", "1703", "减伤+4% <color=#ff0000> (S)</color>"},
      {"11", "1801", "最终伤害+2% <color=#adf426> (B)</color>"},
      {"11", "1903", "眩晕概率+4% <color=#ff0000> (S)</color>"},
      {"11", "5103", "[支援] 所有斧头生命和攻击+10% <color=#ff0000> (S)</color>"},
      {"11", "1100", "生命和攻击+0%"},  // an edited quality 00 is worth nothing and has no mark
      {"11", "1203", ""},
      {"11", "ab03", ""},
      {"10001", "1505", "吸血+1.3% <color=#FF12E6> (3S)</color>"},
      {"10001", "1512", "吸血+2% <color=#FF12E6> (10S)</color>"},
      {"10001", "1107", "生命和攻击+300% <color=#FF12E6> (5S)</color>"},
      {"10001", "5112", "[支援] 所有斧头生命和攻击+4000% <color=#FF12E6> (10S)</color>"},
  };
  std::string stage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    if (stage != c.nowStage) {
      stage = c.nowStage;
      Set("nowStage", stage);
      Restart();
      OpenAxe(0);
    }
    EXPECT_EQ(View().ChangeARandPropertyToShowText(c.entry), c.text);
  }
}

TEST_F(AxePropertyViewTest, UseButtonPutsTheAxeInUseEverywhere) {
  Set("nowStage", "11");
  Restart();
  OpenAxe(1);
  EXPECT_FALSE(Shown(std::string(kPanel) + "usedObj"));
  EXPECT_EQ(Panel("normalBtnArea/ClickUseBtn/labelText"), "使用");
  EXPECT_EQ(scene().At(Find("ClickUseBtn")).image->sprite, "button");
  audio.effects.clear();
  TapPanel("normalBtnArea/ClickUseBtn");
  EXPECT_EQ(audio.effects, std::vector<std::string>{"click"});
  EXPECT_EQ(gc().axes().GetAxeUsedId(), 1);
  EXPECT_EQ(StoredInt("axeUsedId"), 1);
  EXPECT_TRUE(Shown(std::string(kPanel) + "usedObj"));
  EXPECT_EQ(Panel("normalBtnArea/ClickUseBtn/labelText"), "使用中");
  EXPECT_EQ(scene().At(Find("ClickUseBtn")).image->sprite, "button_gray");
  EXPECT_EQ(scene().At(gc().mainScreen().mainAxeInHeroObj).image->sprite,
            gc().axes().GetAxeSprite(1));
  // The list under the view moved its marker.
  EXPECT_TRUE(Shown("ClickToOpenAxePropertyView1/usedObj"));
  EXPECT_FALSE(Shown("ClickToOpenAxePropertyView0/usedObj"));
  // Two levels in all at axe 1's factors: the next fight takes them.
  EXPECT_FLOAT_EQ(gc().axes().GetHeroProperty().propertyHp, 18.0);
  EXPECT_FLOAT_EQ(gc().axes().GetHeroProperty().propertyAtk, 24.0);
}

TEST_F(AxePropertyViewTest, UpgradeButtonBuysALevelAndFillsTheSlotItOpens) {
  Set("nowStage", "11");
  Set("axeLevel", "4", 0);
  Set("coinNum", "1000");
  Restart();
  OpenAxe(0);
  EXPECT_EQ(SlotText(0), "该斧头升到5级时解锁该属性位");
  const auto lockTint = [&](int32_t k) {
    return scene().At(Find("ClickLockBtn" + std::to_string(k))).image->tint;
  };
  EXPECT_EQ(lockTint(0), palette::kButtonMuted);
  TapPanel("normalBtnArea/ClickUpgradeBtn");
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 5);
  EXPECT_EQ(gc().save().GetCoinNum(), 1000 - 61);  // ceil(16 * 0.75 + 49)
  EXPECT_EQ(Panel("levelText"), "5级");
  EXPECT_EQ(Panel("normalBtnArea/ClickUpgradeBtn/costText"), "68");
  EXPECT_EQ(Panel("normalPropertyText"),  // six levels in all, with axe 1's
            "生命 60（10*所有斧头总等级）\n攻击 60（10*所有斧头总等级）\n" +
                Language::Instance().GetLanguageText("AxeSkill1"));
  const std::string saved = gc().axes().GetAxeProperty(0);
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(SlotText(0), View().ChangeARandPropertyToShowText(saved));
  EXPECT_EQ(SlotText(1), "该斧头升到10级时解锁该属性位");
  EXPECT_EQ(lockTint(0), palette::kCellPanel);  // open, not locked
  EXPECT_EQ(lockTint(1), palette::kButtonMuted);
  // The list's row moved with it.
  EXPECT_EQ(ShownText("ClickToOpenAxePropertyView0/levelText"), "5级");

  gc().save().UpdateCoinNum(-gc().save().GetCoinNum());
  Frames(1);
  EXPECT_EQ(scene().At(Find("normalBtnArea/ClickUpgradeBtn")).image->sprite, "button_gray");
  TapPanel("normalBtnArea/ClickUpgradeBtn");
  EXPECT_EQ(Toasts(), std::vector<std::string>{"金币数量不足"});
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 5);
  EXPECT_EQ(Panel("levelText"), "5级");
}

TEST_F(AxePropertyViewTest, EachLockRaisesTheRerollPriceAndIsSaved) {
  Set("nowStage", "151");  // axes 0 to 7 open
  Set("axeLevel", "50", 0);
  Set("axeLevel", "5", 7);
  Set("axeProperty", "11011101110111011101", 0);
  Set("axeProperty", "1101", 7);
  Restart();
  OpenAxe(0);
  EXPECT_EQ(Panel("normalBtnArea/ClickRandBtn/costText"), "10");
  const char* prices[] = {"12", "16", "25", "50", "50"};  // the fifth lock stays in column 4
  const char* locks[] = {"10000", "11000", "11100", "11110", "11111"};
  for (int32_t k = 0; k < 5; ++k) {
    TapLock(k);
    EXPECT_EQ(Panel("normalBtnArea/ClickRandBtn/costText"), prices[k]) << k;
    EXPECT_EQ(StoredText("axeLock0"), locks[k]) << k;
    EXPECT_EQ(scene().At(Find("ClickLockBtn" + std::to_string(k) + "/lockIcon")).image->sprite,
              "lock");
  }
  TapLock(2);
  EXPECT_EQ(StoredText("axeLock0"), "11011");
  EXPECT_EQ(View().GetLockNum(), 4);
  TapPanel("ClickCloseBtn");
  Tap("AxeView/panel/ClickCloseBtn");

  OpenAxe(7);
  EXPECT_EQ(Panel("normalBtnArea/ClickRandBtn/costText"), "60");
  TapLock(0);
  EXPECT_EQ(Panel("normalBtnArea/ClickRandBtn/costText"), "75");
  TapLock(1);  // not open below level 10
  EXPECT_EQ(Toasts(), std::vector<std::string>{"该属性还未解锁"});
  EXPECT_EQ(StoredText("axeLock7"), "10000");
}

TEST_F(AxePropertyViewTest, RerollRefusesWithoutASlotWithEverySlotLockedAndWithoutDiamonds) {
  struct Case {
    const char* level;
    const char* lock;
    const char* diamonds;
    const char* toast;
  };
  const Case cases[] = {
      {"4", "", "100", "该斧头强化到5级后才可以使用该功能"},
      {"10", "11000", "100", "请保证至少有一条属性未锁定"},
      {"10", "10000", "11", "钻石数量不足"},  // one lock on axe 0: 12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    Set("axeLevel", c.level, 0);
    Set("axeProperty", std::string(c.level) == "4" ? "" : "11011101", 0);
    Set("axeLock", c.lock, 0);
    Set("diamondNum", c.diamonds);
    Restart();
    OpenAxe(0);
    TapPanel("normalBtnArea/ClickRandBtn");
    EXPECT_EQ(Toasts(), std::vector<std::string>{c.toast});
    EXPECT_FALSE(View().IsPending());
    EXPECT_TRUE(Shown("normalBtnArea"));
    EXPECT_EQ(gc().save().GetDiamondNum(), std::stoll(c.diamonds));
  }
}

// With four of five slots locked every reroll hits the fifth. The diamonds go when the new entry
// is shown; "don't save" keeps the old entry, "save" writes the new one in its slot only.
TEST_F(AxePropertyViewTest, RerollHitsTheOpenSlotAndWaitsForSaveOrDiscard) {
  Set("axeLevel", "50", 0);
  Set("axeProperty", "11011602170318011903", 0);
  Set("axeLock", "11110", 0);
  Set("diamondNum", "10000");
  Restart();
  OpenAxe(0);
  TapPanel("normalBtnArea/ClickRandBtn");
  EXPECT_TRUE(View().IsPending());
  EXPECT_EQ(gc().save().GetDiamondNum(), 10000 - 50);
  EXPECT_EQ(StoredText("axeProperty0"), "11011602170318011903");
  EXPECT_FALSE(Shown(std::string(kPanel) + "ClickCloseBtn"));
  EXPECT_FALSE(Shown("normalBtnArea"));
  EXPECT_TRUE(Shown("propertySlot4/propertyText/strikeLine"));
  EXPECT_FALSE(Shown("propertySlot3/propertyText/strikeLine"));
  EXPECT_EQ(ShownText("newPropertyTitleText"), "新属性");
  EXPECT_NE(ShownText("newPropertyText"), SlotText(4));

  TapPanel("newPropertyArea/ClickNewPropertyNotSaveBtn");
  EXPECT_FALSE(View().IsPending());
  EXPECT_EQ(StoredText("axeProperty0"), "11011602170318011903");
  EXPECT_EQ(gc().save().GetDiamondNum(), 10000 - 50);
  EXPECT_TRUE(Shown(std::string(kPanel) + "ClickCloseBtn"));
  EXPECT_TRUE(Shown("normalBtnArea"));
  EXPECT_FALSE(Shown("newPropertyArea"));
  EXPECT_FALSE(Shown("propertySlot4/propertyText/strikeLine"));

  // Never the entry it replaces, but the same type at another quality and another type at the
  // same quality both come up.
  bool sameType = false, sameQuality = false;
  std::string last = "1903";
  for (int i = 0; i < 40; ++i) {
    TapPanel("normalBtnArea/ClickRandBtn");
    const std::string shown = ShownText("newPropertyText");
    TapPanel("newPropertyArea/ClickNewPropertySaveBtn");
    const std::string saved = gc().axes().GetAxeProperty(0);
    ASSERT_EQ(saved.substr(0, 16), "1101160217031801");
    const std::string entry = saved.substr(16);
    ASSERT_NE(entry, last);
    EXPECT_EQ(SlotText(4), shown);
    EXPECT_EQ(StoredText("axeProperty0"), saved);
    sameType |= entry.substr(0, 2) == last.substr(0, 2);
    sameQuality |= entry.substr(2) == last.substr(2);
    last = entry;
  }
  EXPECT_TRUE(sameType);
  EXPECT_TRUE(sameQuality);
  EXPECT_EQ(gc().save().GetDiamondNum(), 10000 - 41 * 50);
  // What the view left in memory is what the save gives after a restart.
  const HeroProperty before = gc().axes().GetHeroProperty();
  const std::string help = ShownText("helpPropertyText");
  Restart();
  EXPECT_DOUBLE_EQ(gc().axes().GetHeroProperty().propertyHp, before.propertyHp);
  EXPECT_EQ(gc().axes().GetHeroProperty().propertyHpHelp, before.propertyHpHelp);
  Tap("Main/ClickToShowAxeView");
  EXPECT_EQ(ShownText("helpPropertyText"), help);
}

TEST_F(AxePropertyViewTest, OpeningFillsTheSlotsTheLevelOpenedAndPadsTheLocks) {
  Set("axeLevel", "50", 0);
  Set("coinNum", "10000");
  Restart();
  OpenAxe(0);
  const std::string saved = gc().axes().GetAxeProperty(0);
  ASSERT_EQ(saved.size(), 20u);
  EXPECT_EQ(StoredText("axeProperty0"), saved);
  EXPECT_EQ(StoredText("axeLock0"), "00000");
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(SlotText(k), View().ChangeARandPropertyToShowText(saved.substr(k * 4, 4))) << k;
  }
  // The help panel under the view counts whatever support entries came up.
  EXPECT_EQ(ShownText("helpPropertyText"),
            Language::Instance().GetLanguageText("AxeHelpPropertyTotal",
                                                 std::to_string(gc().axes().GetPropertyHpHelp()),
                                                 std::to_string(gc().axes().GetPropertyAtkHelp())));
  // The row counted no entries before the view filled them; an upgrade keeps all five.
  TapPanel("normalBtnArea/ClickUpgradeBtn");
  EXPECT_EQ(gc().axes().GetAxeLevel(0), 51);
  EXPECT_EQ(gc().axes().GetAxeProperty(0), saved);
  EXPECT_EQ(SlotText(4), View().ChangeARandPropertyToShowText(saved.substr(16, 4)));
}

TEST_F(AxePropertyViewTest, TipsCoverTheViewAndHideTheListsHelpPanel) {
  OpenAxe(0);
  TapPanel("normalBtnArea/ClickTipsBtn");
  EXPECT_TRUE(Shown("tipsArea"));
  EXPECT_EQ(ShownText("tipsTitleText"), "属性说明");
  EXPECT_EQ(ShownText("tipsDesText"), Language::Instance().GetLanguageText("PropertyTipsDes"));
  EXPECT_FALSE(Shown("helpPropertyView"));
  Tap("tipsArea/ClickCloseTipsBtn");
  EXPECT_FALSE(Shown("tipsArea"));
  EXPECT_TRUE(Shown("helpPropertyView"));
  TapPanel("ClickCloseBtn");
  EXPECT_FALSE(Find("AxePropertyView"));
  EXPECT_TRUE(Find("AxeView"));
}

// Quality odds of a new property, from the cap downward, per property stage of axe 0.
TEST_F(AxePropertyViewTest, NewPropertyQualitiesFollowTheOddsOfThePropertyStage) {
  struct Case {
    const char* nowStage;
    int32_t cap;
    std::vector<double> odds;  // cap, cap - 1, ... down to quality 1
  };
  const Case cases[] = {
      {"11", 3, {0.2, 0.3, 0.5}},
      {"401", 4, {0.2, 0.2, 0.3, 0.3}},
      {"1601", 5, {0.2, 0.2, 0.2, 0.3, 0.1}},
      {"2801", 6, {0.2, 0.2, 0.2, 0.2, 0.2, 0.0}},
      {"4001", 7, {0.2, 0.2, 0.2, 0.2, 0.2, 0.0, 0.0}},
      {"10001", 12, {0.2, 0.2, 0.2, 0.2, 0.2, 0, 0, 0, 0, 0, 0, 0}},
  };
  constexpr int kDraws = 20000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nowStage);
    Set("nowStage", c.nowStage);
    Restart();
    Tap("Main/ClickToShowAxeView");
    AxeView* list = scene().BehaviourOf<AxeView>(Find("AxeView"));
    ASSERT_NE(list, nullptr);
    std::map<int32_t, int> counts, types;
    for (int i = 0; i < kDraws; ++i) {
      const PropertyEntry entry = PropertyEntryAt(list->CreatAProperty(0), 0);
      ++counts[entry.quality];
      ++types[entry.code];
    }
    for (size_t i = 0; i < c.odds.size(); ++i) {
      const int32_t quality = c.cap - static_cast<int32_t>(i);
      const double share = static_cast<double>(counts[quality]) / kDraws;
      // Five standard deviations of a 20 % share over 20,000 draws are 1.4 points.
      if (c.odds[i] == 0.0) {
        EXPECT_EQ(counts[quality], 0) << quality;
      } else {
        EXPECT_NEAR(share, c.odds[i], 0.015) << quality;
      }
    }
    for (const auto& [quality, count] : counts) {
      EXPECT_LE(quality, c.cap);
      EXPECT_GT(quality, c.cap - static_cast<int32_t>(c.odds.size()));
    }
    ASSERT_EQ(types.size(), 7u);
    for (const auto& [code, count] : types) EXPECT_NEAR(count / double(kDraws), 1.0 / 7, 0.015);
  }
}

// Property and lock strings come from the save, so an edited save can hold anything. Each case
// opens axe 0 (property stage 1, cap S, axe 0 in use) and rerolls once.
TEST_F(AxePropertyViewTest, EditedSaveStringsHaveADefinedOutcome) {
  constexpr const char* kHpAtkS = "生命和攻击+20% <color=#ff0000> (S)</color>";
  constexpr const char* kHpAtkB = "生命和攻击+6% <color=#adf426> (B)</color>";
  constexpr const char* kFiveB = "11011101110111011101";
  struct Case {
    const char* what;
    const char* level;
    const char* property;
    const char* lock;
    const char* rowQuality;     // the list row's text
    const char* slot0;          // slot 0's text in the view
    const char* savedProperty;  // after opening; "*" + prefix: the prefix, then new entries
    const char* savedLock;      // after opening
    const char* randCost;       // the price the locks give
    double hpPercent;           // the axe's own percent on its base hit points
  };
  const Case cases[] = {
      {"letters in an entry", "10", "11x31103", "", "S/S", "", "11x31103", "00000", "10", 20},
      {"a half entry at the end", "5", "110315", "", "S/S", kHpAtkS, "110315", "00000", "10", 20},
      {"a half entry before a new slot", "10", "110315", "", "S/S", kHpAtkS, "*1103", "00000", "10",
       20},
      {"an unknown type code", "5", "9903", "", "S/S", "", "9903", "00000", "10", 0},
      {"quality 00", "5", "1100", "", "B/S", "生命和攻击+0%", "1100", "00000", "10", 0},
      {"quality 99", "5", "1199", "", "S/S", kHpAtkS, "1199", "00000", "10", 20},
      {"six entries", "50", "110111011101110111011103", "", "B/S", kHpAtkB,
       "110111011101110111011103", "00000", "10", 30},
      {"a short lock string", "50", kFiveB, "1", "B/S", kHpAtkB, kFiveB, "10000", "12", 30},
      {"a long lock string", "50", kFiveB, "1111011", "B/S", kHpAtkB, kFiveB, "1111011", "50", 30},
      {"other characters in the locks", "50", kFiveB, "1x1y0", "B/S", kHpAtkB, kFiveB, "1x1y0",
       "16", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Set("axeLevel", c.level, 0);
    Set("axeProperty", c.property, 0);
    Set("axeLock", c.lock, 0);
    Set("diamondNum", "1000");
    Restart();
    const double baseHp = 10.0 * static_cast<double>(gc().axes().GetHeroProperty().axeLevelTotal);
    EXPECT_NEAR(gc().axes().GetHeroProperty().propertyHp, baseHp * (1 + c.hpPercent / 100), 1e-3);
    Tap("Main/ClickToShowAxeView");
    EXPECT_EQ(ShownText("ClickToOpenAxePropertyView0/qualityText"), c.rowQuality);
    Tap("ClickToOpenAxePropertyView0");
    EXPECT_EQ(SlotText(0), c.slot0);
    const std::string saved = gc().axes().GetAxeProperty(0);
    if (c.savedProperty[0] == '*') {
      const std::string prefix = c.savedProperty + 1;
      EXPECT_EQ(saved.substr(0, prefix.size()), prefix);
      EXPECT_EQ(saved.size() % 4, 0u) << saved;
      EXPECT_EQ(CountedPropertyEntries(saved),
                AxeControl::GetAxeOpenPropertyNum(std::stoi(c.level)));
    } else {
      EXPECT_EQ(saved, c.savedProperty);
    }
    EXPECT_EQ(StoredText("axeLock0"), c.savedLock);
    EXPECT_EQ(Panel("normalBtnArea/ClickRandBtn/costText"), c.randCost);

    TapPanel("normalBtnArea/ClickRandBtn");
    ASSERT_TRUE(View().IsPending());
    TapPanel("newPropertyArea/ClickNewPropertySaveBtn");
    const std::string after = gc().axes().GetAxeProperty(0);
    EXPECT_EQ(after.size(), std::min<size_t>(saved.size() / 4, 5) * 4) << after;
    const std::string lock = c.lock;
    for (size_t k = 0; k < after.size() / 4 && k < lock.size(); ++k) {
      if (lock[k] == '1') {
        EXPECT_EQ(after.substr(k * 4, 4), saved.substr(k * 4, 4)) << "locked slot " << k;
      }
    }
  }
}

// Readable, nothing overlapping, in the three states the view has: choosing, a pending reroll,
// and the tips.
TEST_F(AxePropertyViewTest, LayoutIsReadableAndNothingOverlaps) {
  Set("nowStage", "10001");
  Set("axeLevel", "2000000000", 0);
  Set("axeProperty", "51121512111217121812", 0);
  Set("diamondNum", "100");
  Restart();
  OpenAxe(0);
  const NodeHandle view = Find("AxePropertyView");
  ExpectReadableLayout(scene(), view);
  TapPanel("normalBtnArea/ClickRandBtn");
  ExpectReadableLayout(scene(), view);
  TapPanel("newPropertyArea/ClickNewPropertySaveBtn");
  TapPanel("normalBtnArea/ClickTipsBtn");
  ExpectReadableLayout(scene(), view, {"tipsArea"});
}

}  // namespace
}  // namespace quorvel::testing
