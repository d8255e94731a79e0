// The talent view: cells and their level texts, selection, the selected talent's details, the
// upgrade with its refusals, the hidden bonus button, reopening, and a readable layout.
#include <map>

#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "extras/extras_control.hpp"
#include "growth/skill_control.hpp"
#include "growth/skill_view.hpp"
#include "support/game_fixture.hpp"
#include "support/layout_geometry.hpp"
#include "ui/msg_show.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class SkillViewTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
  // Opens the view with the main screen's talent button.
  void Open() { Tap("Main/ClickToShowSkillView"); }
  SkillView& View() {
    SkillView* view = gc().skills().GetSkillView();
    EXPECT_NE(view, nullptr);
    return *view;
  }
  void TapCell(int32_t id) { Tap("skillGrid/ClickSkill" + std::to_string(id)); }
  std::string TextOf(NodeHandle label) { return scene().At(label).label->text; }
  std::string CellText(int32_t id, const char* label) {
    return ShownText("skillGrid/ClickSkill" + std::to_string(id) + "/" + label);
  }
};

TEST_F(SkillViewTest, OpensWithNineCellsAndTheOverview) {
  Set("nowStage", "95");  // 19 earned, all spent
  Set("skillLevel", "12", 0);
  Set("skillLevel", "1", 3);
  Set("skillLevel", "5", 8);
  Restart();
  gc().extras().UpdateQqEgg1(1);
  gc().extras().UpdateQqEgg2(1);
  Open();
  EXPECT_EQ(audio.effects, std::vector<std::string>{"click"});
  EXPECT_EQ(ShownText("SkillView/panel/skillViewTitleText"), "天赋");
  EXPECT_EQ(ShownText("skillTypeNameText1"), "攻击");
  EXPECT_EQ(ShownText("skillTypeNameText2"), "防御");
  EXPECT_EQ(ShownText("skillTypeNameText3"), "辅助");
  EXPECT_EQ(ShownText("skillLeftSPText"), "剩余天赋点：0");
  EXPECT_EQ(ShownText("skillSPTipsText"), "每5关可获得1点天赋点\n点击天赋可查看详情");
  EXPECT_EQ(ShownText("skillResetBtnText"), "重置全部天赋");
  EXPECT_TRUE(Shown("overviewArea"));
  EXPECT_FALSE(Shown("selectArea"));
  EXPECT_EQ(CellText(0, "levelText"), "12/20");
  EXPECT_EQ(CellText(8, "levelText"), "25/∞");
  EXPECT_EQ(CellText(5, "levelText"), "0/9");
  EXPECT_EQ(CellText(4, "nameText"), "格挡精通");
  EXPECT_EQ(scene().At(Find("ClickSkill6/iconObj")).image->sprite, "talent_icon6");
  // Cells in id order, three per row: the prerequisite sits above.
  EXPECT_GT(scene().WorldPosition(Find("ClickSkill3")).y,
            scene().WorldPosition(Find("ClickSkill6")).y);
  EXPECT_EQ(scene().WorldPosition(Find("ClickSkill3")).x,
            scene().WorldPosition(Find("ClickSkill0")).x);
  for (int32_t id = 0; id < kSkillCount; ++id) {
    EXPECT_FALSE(Shown("ClickSkill" + std::to_string(id) + "/redDotObj")) << "no points";
  }
}

TEST_F(SkillViewTest, CellRedDotsMarkWhatThePointsCanBuy) {
  Set("nowStage", "10");  // 2 points
  Restart();
  Open();
  const bool expected[kSkillCount] = {true, true, true, false, false, true, false, false, true};
  for (int32_t id = 0; id < kSkillCount; ++id) {
    EXPECT_EQ(Shown("ClickSkill" + std::to_string(id) + "/redDotObj"), expected[id]) << id;
  }
}

TEST_F(SkillViewTest, TappingSelectsAndTappingAgainDeselects) {
  Open();
  TapCell(4);
  EXPECT_EQ(View().GetNowSelectSkillId(), 4);
  EXPECT_TRUE(Shown("ClickSkill4/selectObj"));
  EXPECT_FALSE(Shown("overviewArea"));
  EXPECT_TRUE(Shown("selectArea"));
  TapCell(1);
  EXPECT_EQ(View().GetNowSelectSkillId(), 1);
  EXPECT_FALSE(Shown("ClickSkill4/selectObj"));
  EXPECT_TRUE(Shown("ClickSkill1/selectObj"));
  EXPECT_EQ(ShownText("selectSkillNameText"), "格挡（0/20）");
  TapCell(1);
  EXPECT_EQ(View().GetNowSelectSkillId(), -1);
  EXPECT_FALSE(Shown("ClickSkill1/selectObj"));
  EXPECT_TRUE(Shown("overviewArea"));
  EXPECT_FALSE(Shown("selectArea"));
  EXPECT_EQ(audio.effects.size(), 4u);  // the button and three cells
}

TEST_F(SkillViewTest, SelectedAreaDescribesTheValueAtLeastAtLevelOne) {
  Set("nowStage", "5");
  Set("skillLevel", "9", 0);
  Restart();  // 1 earned, 9 spent: -8 points
  Open();
  TapCell(0);
  EXPECT_EQ(ShownText("selectSkillNameText"), "雷击（9/20）");
  EXPECT_EQ(ShownText("selectSkillDesText"), "完美一击时额外召唤雷击，造成28%伤害");
  EXPECT_EQ(ShownText("skillUpgradeCostText"), "消耗：<color=#FFF000>1</color>");
  EXPECT_EQ(ShownText("selectSkillLeftSPText"), "剩余天赋点：-8");
  TapCell(5);
  EXPECT_EQ(ShownText("selectSkillDesText"),
            "每次过关数+1，并获得被跳过关卡的奖励（10的倍数关不能跳过）");
  TapCell(3);  // talent 0 at 9: the requirement in red above the description
  EXPECT_EQ(ShownText("selectSkillDesText"),
            "<color=#E32919>需要【雷击】达到10级</color>\n"
            "召唤雷击时有13%概率额外召唤龙卷风，造成100%伤害");
  EXPECT_EQ(ShownText("skillUpgradeCostText"), "消耗：<color=#FFF000>2</color>");
}

TEST_F(SkillViewTest, UpgradeSpendsPointsAndRefreshesEverything) {
  Set("nowStage", "20");  // 4 points
  Restart();
  Open();
  TapCell(0);
  Tap("ClickSkillUpgradeBtn");
  EXPECT_EQ(gc().skills().GetSkillLevel(0), 1);
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 3);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"升级成功"});
  EXPECT_EQ(CellText(0, "levelText"), "1/20");
  EXPECT_EQ(ShownText("selectSkillNameText"), "雷击（1/20）");
  EXPECT_EQ(ShownText("selectSkillLeftSPText"), "剩余天赋点：3");
  EXPECT_EQ(TextOf(View().skillLeftSPText), "剩余天赋点：3");  // hidden while selected
  // Three more: the points run out, and with them every red dot.
  TapCell(8);
  for (int i = 0; i < 3; ++i) Tap("ClickSkillUpgradeBtn");
  EXPECT_EQ(CellText(8, "levelText"), "3/∞");
  EXPECT_EQ(ShownText("selectSkillDesText"), "所有金币收益永久提升3%");
  for (int32_t id = 0; id < kSkillCount; ++id) {
    EXPECT_FALSE(Shown("ClickSkill" + std::to_string(id) + "/redDotObj")) << id;
  }
  EXPECT_FALSE(scene().At(gc().mainScreen().skillRedDotObj).active);
  Restart();
  EXPECT_EQ(gc().skills().GetSkillLevel(8), 3);
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 0);
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
}

TEST_F(SkillViewTest, UpgradeRefusalsChangeNothing) {
  struct Case {
    const char* name;
    int32_t id;
    const char* stage;
    const char* toast;  // nullptr: silently nothing
  };
  const Case cases[] = {
      {"too few points", 0, "5", "天赋点不足"},
      {"prerequisite missing", 6, "100", "需要【龙卷风】达到10级"},
      {"at the maximum", 5, "90", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Set("nowStage", c.stage);
    Set("skillLevel", "9", 5);
    Set("skillPointNum", "0");
    Restart();   // points corrected to the stage
    Wait(2.0f);  // earlier toasts gone
    const int32_t points = gc().skills().GetSkillPointNum();
    Open();
    TapCell(c.id);
    Tap("ClickSkillUpgradeBtn");
    EXPECT_EQ(gc().skills().GetSkillPointNum(), points);
    EXPECT_EQ(gc().skills().GetSkillLevel(c.id), c.id == 5 ? 9 : 0);
    EXPECT_EQ(Toasts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
  }
  EXPECT_TRUE(Shown("skillUpgradeMaxBtnText"));
  EXPECT_EQ(ShownText("skillUpgradeMaxBtnText"), "已满级");
  EXPECT_FALSE(Shown("skillUpgradeBtnText"));
  EXPECT_FALSE(Shown("skillUpgradeCostText"));
}

// A reset with no level to give back says so and plays no video: the day's videos and the ad
// cool-down are left as they were. Bonus levels from linked games are no levels of the player's.
// One level raised, the reset plays its video and gives the point back.
TEST_F(SkillViewTest, AResetWithNothingToResetSaysSoAndPlaysNoVideo) {
  Set("nowStage", "20");  // 4 points, none spent
  Set("moreGameConnect", "1", 6);
  Restart();
  Wait(2.0f);  // a video is ready
  Open();
  Tap("ClickResetSkillBtn");
  EXPECT_EQ(Toasts(), std::vector<std::string>{"还没有加过点的天赋，无需重置"});
  Wait(8.0f);  // long enough for a video and its reward
  EXPECT_EQ(host.ads.ShowCount(), 0);
  EXPECT_EQ(gc().ads().GetInfoTrueAdsTimesToday(), 0);
  EXPECT_EQ(gc().ads().GetAdsCDTimeLeft(), 0);
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 4);

  TapCell(0);
  Tap("ClickSkillUpgradeBtn");
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 3);
  Wait(2.0f);  // the toast is gone
  Tap("ClickResetSkillBtn");
  Wait(8.0f);
  EXPECT_EQ(host.ads.ShowCount(), 1);
  EXPECT_EQ(gc().skills().GetSkillLevel(0), 0);
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 4);
}

TEST_F(SkillViewTest, FiveLinkedGamesFillTheAimTalent) {
  Set("nowStage", "50");
  for (int32_t id : {7, 6, 5, 4, 3}) Set("moreGameConnect", "1", id - 1);
  Restart();
  Open();
  EXPECT_EQ(CellText(2, "levelText"), "50/50");
  EXPECT_FALSE(Shown("ClickSkill2/redDotObj"));
  TapCell(2);
  EXPECT_EQ(ShownText("selectSkillDesText"),
            "击中敌人时，击中百分比提升50%（最终的击中百分比不会超过100%）");
  EXPECT_TRUE(Shown("skillUpgradeMaxBtnText"));
  Tap("ClickSkillUpgradeBtn");
  EXPECT_EQ(gc().skills().GetSkillLevel(2), 0);
  EXPECT_EQ(gc().skills().GetSkillPointNum(), 10);
}

TEST_F(SkillViewTest, OpeningTwiceReplacesTheFirstAndCloseDestroys) {
  Open();
  TapCell(0);
  gc().skills().ClickToShowSkillView();
  Frames(1);
  EXPECT_EQ(scene().FindAll("SkillView").size(), 1u);
  EXPECT_EQ(View().GetNowSelectSkillId(), -1);
  Tap("SkillView/panel/ClickCloseBtn");
  EXPECT_TRUE(scene().FindAll("SkillView").empty());
  EXPECT_EQ(gc().skills().GetSkillView(), nullptr);
  EXPECT_EQ(audio.effects.size(), 4u);
}

TEST_F(SkillViewTest, TenthTapOnTheHiddenButtonGrantsTheBonusOnce) {
  Open();
  for (int i = 0; i < 9; ++i) Tap("ClickEggBtn");
  EXPECT_EQ(gc().extras().GetQqEgg2(), 0);
  EXPECT_TRUE(Toasts().empty());
  const SkillView* first = gc().skills().GetSkillView();
  Tap("ClickEggBtn");
  const std::string tips =
      "激活游戏隐藏彩蛋：天赋-金币收益等级永久+15\n彩蛋只需激活一次，无需重复激活";
  EXPECT_EQ(gc().extras().GetQqEgg2(), 1);
  EXPECT_EQ(StoredInt("qqEgg2"), 1);
  EXPECT_EQ(Toasts(), std::vector<std::string>{tips});
  EXPECT_NE(gc().skills().GetSkillView(), first);  // reopened, counting from 0 again
  EXPECT_EQ(View().GetEggBtnClickTimes(), 0);
  EXPECT_EQ(CellText(8, "levelText"), "15/∞");
  for (int i = 0; i < 11; ++i) Tap("ClickEggBtn");
  EXPECT_EQ(View().GetEggBtnClickTimes(), 11);  // not reopened: the bonus is already there
  EXPECT_EQ(Toasts().size(), 3u);  // the 10th and 11th taps of this view repeat the toast
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(8), 15);
}

// Every label readable, every button big enough to press, pressable names unique, and nothing
// shown overlaps a sibling or leaves its parent, with nothing selected and with a selection.
TEST_F(SkillViewTest, LayoutIsReadableAndNothingOverlaps) {
  Open();
  const NodeHandle view = Find("SkillView");
  auto check = [&] {
    // The select marker is the cell's background when selected.
    ExpectReadableLayout(scene(), view, {"selectObj"});
    std::map<std::string, int> pressable;
    scene().Walk(view, [&](Node& node) {
      if (node.button && scene().ActiveInHierarchy(node.handle())) ++pressable[node.name];
    });
    for (const auto& [name, count] : pressable) EXPECT_EQ(count, 1) << name;
  };
  check();
  TapCell(3);
  check();
}

}  // namespace
}  // namespace quorvel::testing
