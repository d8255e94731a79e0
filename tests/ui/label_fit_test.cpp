// Every label holds its text: at each stop of the walk through the views, and at the widest value
// each field can take (counters, stage numbers, times, every text of the table as a toast).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/save_code.hpp"
#include "engine/renderer.hpp"
#include "extras/extras_control.hpp"
#include "growth/axe_control.hpp"
#include "support/layout_geometry.hpp"
#include "text/language.hpp"
#include "ui/label_fit.hpp"
#include "ui/view_walk.hpp"

namespace quorvel::testing {
namespace {

class LabelFitTest : public ViewWalk {
 protected:
  LabelFitTest() { renderer.fonts().SetSystemFallback(false); }

  void ExpectEveryLabelFits(std::string_view where) {
    for (const LabelMisfit& m : LabelsThatDoNotFit(scene(), renderer.fonts(), scene().root())) {
      ADD_FAILURE() << where << ": " << scene().PathOf(m.node) << " \"" << m.text << "\" takes "
                    << m.lines << " lines, " << m.blockWidth << " x " << m.blockHeight << " in "
                    << m.width << " x " << m.height;
    }
  }
  void Check(std::string_view view) override { ExpectEveryLabelFits(view); }

  Renderer renderer;
};

TEST_F(LabelFitTest, EveryLabelOfEveryViewHoldsItsText) {
  WalkEveryView();
}

// The counters at every suffix with the widest text it takes (the font's digits share one
// width; 999.995 would round up to the next suffix), the first value of seven characters, the
// player's 123,456 and the largest count a save holds.
TEST_F(LabelFitTest, TheCountersHoldEveryValueASaveCanHold) {
  std::vector<std::string> values = {"100000", "123456"};
  for (std::string value = "888880"; value.size() <= 18; value += "000") values.push_back(value);
  values.push_back("9000000000000000000");
  Launch();
  for (const std::string& value : values) {
    Set("coinNum", value);
    Set("diamondNum", value);
    Restart();
    ASSERT_EQ(gc().save().GetCoinNum(), std::stoll(value));
    ExpectEveryLabelFits("coins and diamonds at " + value + " (" + Text("Main/coinNumText") + ")");
  }
}

// The stage line and its goal at every stage an axe unlocks or rises at (the goals' widest
// names and numbers), and at the highest stages a save holds.
TEST_F(LabelFitTest, TheStageAndItsGoalHoldEveryStage) {
  std::vector<int32_t> stages = {1, 9'999'999, 10'000'000, 2'000'000'000,
                                 std::numeric_limits<int32_t>::max()};
  for (int32_t row = 1; row <= 10; ++row) {
    for (int32_t axe = 0; axe < kAxeCount; ++axe) {
      stages.push_back(AxeControl::GetAxeUnlockStageTable(row, axe));
    }
  }
  Launch();
  for (const int32_t stage : stages) {
    Set("nowStage", std::to_string(stage));
    Restart();
    ExpectEveryLabelFits("stage " + std::to_string(stage));
  }
}

// The speed-up's time left at the longest a save holds, on the main screen and in its view.
TEST_F(LabelFitTest, TheSpeedUpsTimeHoldsItsLongest) {
  Launch();
  Set("autoAddCoinLeftTime", std::to_string(std::numeric_limits<int32_t>::max()));
  Restart();
  ExpectEveryLabelFits("the main screen");
  Tap("Main/ClickToShowAutoAddCoinView");
  ExpectEveryLabelFits("the speed-up view");
}

// Far on and rich: the views the main screen opens, at the highest stage with the most coins and
// diamonds a save holds and every axe and talent far up.
TEST_F(LabelFitTest, TheViewsHoldTheirWidestNumbers) {
  Launch();
  Set("nowStage", "2000000000");
  Set("coinNum", "9000000000000000000");
  Set("diamondNum", "9000000000000000000");
  for (int32_t axe = 0; axe < kAxeCount; ++axe) Set("axeLevel", "9999", axe);
  Set("skillLevel", "2000000000", 8);
  Restart();
  ExpectEveryLabelFits("the main screen");
  for (const char* button :
       {"Main/ClickToShowAxeView", "Main/ClickToShowSkillView", "Main/ClickToShowShopView",
        "Main/ClickToShowAutoAddCoinView", "Main/ClickMainTimeFlyBtn"}) {
    Tap(button);
    ExpectEveryLabelFits(button);
    Restart();
  }
}

// The rewards and the save's questions at their widest: a won fight's result at the highest stage,
// the offline reward of the most coins after the longest absence, the question before an import
// and the restore points of the richest save.
TEST_F(LabelFitTest, TheRewardsAndTheSavesQuestionsHoldTheirWidestNumbers) {
  Launch();
  Set("nowStage", "2000000000");
  Set("coinNum", "9000000000000000000");
  Set("skillLevel", "2000000000", 8);
  Set("offlineCoinNumSave", "9000000000000000000");
  Restart();
  ExpectEveryLabelFits("the offline reward");
  Set("offlineCoinNumSave", "0");
  Restart();
  OpenFight();
  probe().atk() = 1e300;
  probe().hpMax() = probe().hpNow() = 1e300;  // the enemies of that stage hit as hard
  WinTheFight();
  ASSERT_TRUE(Shown("FightResult/fightWinView"));
  ExpectEveryLabelFits("a won fight at the highest stage");
  Tap("ClickWinNormalBtn");
  Wait(3.0f);
  const std::string code = ExportSaveCode(store, settings);
  gc().extras().ImportSaveCode(code);
  ExpectEveryLabelFits("the question before an import");
  Tap("SaveReplace/panel/ClickOkBtn");
  Frames(2);
  Tap("Main/ClickToShowSettingView");
  Tap("Setting/panel/ClickShowRestorePoints");
  ExpectEveryLabelFits("the restore points");
}

// Every text of the table as a toast, its placeholders filled with a wide number: the plate
// holds the lines and stays inside the screen as it rises.
TEST_F(LabelFitTest, AToastHoldsEveryTextOfTheTable) {
  Launch();
  const Rect screen{-kCanvasWidth / 2, -kCanvasHeight / 2, kCanvasWidth / 2, kCanvasHeight / 2};
  for (const TextEntry& entry : Language::Entries(LanguageType::CN)) {
    std::string text(entry.text);
    for (size_t at = text.find('['); at != std::string::npos; at = text.find('[', at + 1)) {
      if (at + 2 < text.size() && text[at + 2] == ']') text.replace(at, 3, "888.88AA");
    }
    gc().screen().ShowMsg(text);
    Frames(1);
    const NodeHandle toast = scene().FindAll("MsgShow").back();
    const NodeHandle plate = toast;
    const NodeHandle label = scene().At(toast).children().front();
    const std::string where = std::string("the toast of ") + std::string(entry.key);
    if (const std::optional<LabelMisfit> misfit = FitOf(renderer.fonts(), scene().At(label))) {
      ADD_FAILURE() << where << " takes " << misfit->lines << " lines in " << misfit->width << " x "
                    << misfit->height;
    }
    EXPECT_TRUE(Inside(WorldRect(scene(), label), WorldRect(scene(), plate))) << where;
    EXPECT_TRUE(Inside(WorldRect(scene(), plate), screen)) << where << " as it opens";
    Wait(1.4f);  // near the top of its rise
    EXPECT_TRUE(Inside(WorldRect(scene(), plate), screen)) << where << " as it goes";
    Wait(0.2f);
  }
}

}  // namespace
}  // namespace quorvel::testing
