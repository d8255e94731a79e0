// The main screen's toasts, waiting indicator, sound and red dots.
#include <algorithm>

#include "economy/shop_control.hpp"
#include "support/game_fixture.hpp"
#include "support/layout_geometry.hpp"
#include "ui/msg_show.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"

namespace quorvel::testing {
namespace {

// Gives each test here a game that is already launched. Tests that need a particular save write
// its keys with Set and then call Restart, so that the game starts again on those values.
class MainScreenTest : public GameFixture {
 protected:
  void SetUp() override { Launch(); }
};

// Time is counted in frames of 1/60 second, so a toast's 1.5 seconds are 90 frames. The first
// toast is six frames older than the other two, and that gap is what lets the test see them end
// separately.
TEST_F(MainScreenTest, ToastsRiseSideBySideForOneAndAHalfSeconds) {
  gc().screen().ShowMsg("一");
  Frames(6);
  gc().screen().ShowMsg("二");
  gc().screen().ShowMsg("三");
  Frames(1);
  std::vector<NodeHandle> toasts = scene().FindAll("MsgShow");
  ASSERT_EQ(toasts.size(), 3u);
  EXPECT_EQ(scene().At(toasts[0]).label->text, "一");
  EXPECT_EQ(scene().At(scene().Child(toasts[0], "textObj")).label->text, "一");
  // The first toast has lived 6 + 1 = 7 frames and the second only 1. At 150 units a second that
  // puts them at 17.5 and 2.5, so a new toast does not push an older one along.
  EXPECT_NEAR(scene().At(toasts[0]).position.y, 150.0f * 7 / 60, 0.01);
  EXPECT_NEAR(scene().At(toasts[1]).position.y, 150.0f / 60, 0.01);
  // Game time slowed to nothing does not hold a toast back.
  scene().timeScale = 0.0f;
  // The first toast is now 91 frames old, past its 90, while the other two are at 85. Six more
  // frames bring those to 91 as well.
  Frames(84);
  EXPECT_EQ(scene().FindAll("MsgShow").size(), 2u);
  Frames(6);
  EXPECT_EQ(scene().FindAll("MsgShow").size(), 0u);
}

// The hero's idle swing, grown to its longest, stops short of the idle income's line, whatever
// the income: no frame of the ten-second loop puts the axe over it.
TEST_F(MainScreenTest, TheIdleAxeStaysClearOfTheIncomeLine) {
  // Measured once, before the loop, so the comparison holds as long as the line itself stays put.
  const Rect income = WorldRect(scene(), Find("Main/autoAddCoinNumText"));
  const NodeHandle axe = Find("Main/hero/mainAxeInHeroObj");
  float longest = 0.0f;
  for (int frame = 0; frame < 10 * 60; ++frame) {
    Frames(1);
    longest = std::max(longest, scene().At(axe).size.y);
    ASSERT_FALSE(Overlaps(WorldRect(scene(), axe), income)) << "at frame " << frame;
  }
  // Without this lower bound, an axe that never grew would pass the overlap check too.
  EXPECT_GT(longest, 440.0f);  // it still swings out
}

// Two show calls are answered by a single delete, which must leave no indicator behind.
TEST_F(MainScreenTest, WaitingIndicatorDarkensAfterASecondAndIsDeletedByTag) {
  gc().screen().ShowHoldingOnView();
  gc().screen().ShowHoldingOnView();
  Frames(30);
  const NodeHandle first = scene().FindAll("HoldingOn").at(0);
  EXPECT_FALSE(scene().At(scene().Child(first, "blackBgObj")).active);
  // Half a second has passed, so 100 degrees means a turn of 200 degrees a second.
  EXPECT_NEAR(scene().At(scene().Child(first, "circleObj")).rotation, 100.0f, 0.5f);
  // Makes 61 frames in all, just over the second after which the background darkens.
  Frames(31);
  EXPECT_TRUE(scene().At(scene().Child(first, "blackBgObj")).active);
  gc().screen().DeleteHoldingOnView();
  Frames(1);
  EXPECT_TRUE(scene().FindAll("HoldingOn").empty());
}

TEST_F(MainScreenTest, SoundFollowsItsTwoSettings) {
  gc().sound().PlayEffectMusic(EffectMusicType::ClickBtn);
  gc().sound().UpdateSettingEffectMusic(0);
  gc().sound().PlayEffectMusic(EffectMusicType::Coin);
  EXPECT_EQ(audio.effects, std::vector<std::string>{"click"});
  EXPECT_TRUE(audio.IsPlaying());  // music goes on without effects

  gc().sound().PlayBgMusic(BgMusicType::Fight);
  EXPECT_EQ(audio.Clip(), "fight");
  gc().sound().UpdateSettingBgMusic(0);
  EXPECT_FALSE(audio.IsPlaying());
  gc().sound().PlayBgMusic(BgMusicType::Main);  // music off: the fight music stays the current clip
  EXPECT_EQ(audio.Clip(), "fight");
  EXPECT_FALSE(audio.IsPlaying());
  gc().sound().UpdateSettingBgMusic(1);  // back on: the current clip plays, whichever was set last
  EXPECT_EQ(audio.Clip(), "fight");
  EXPECT_TRUE(audio.IsPlaying());
  // Both settings must outlive a restart: effects were left off and music on.
  Restart();
  EXPECT_EQ(gc().sound().GetSettingEffectMusic(), 0);
  EXPECT_EQ(gc().sound().GetSettingBgMusic(), 1);
}

TEST_F(MainScreenTest, SpeedUpDotWantsStageThreeLessThanADayAndNoCoolDown) {
  struct Case {
    int32_t stage;
    int32_t leftTime;
    int32_t secondsSinceLastAd;
    bool shown;
  };
  // Each hidden case breaks one condition only: a full day left (86400 against 86399), stage 2, or
  // an ad watched 10 seconds ago.
  const Case cases[] = {
      {3, 86399, 60, true}, {3, 86400, 60, false}, {2, 0, 60, false}, {3, 0, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.stage << " " << c.leftTime << " " << c.secondsSinceLastAd);
    Set("nowStage", std::to_string(c.stage));
    Set("autoAddCoinLeftTime", std::to_string(c.leftTime));
    Set("adsGetLastTime", std::to_string(NowSeconds(clock) - c.secondsSinceLastAd));
    Restart();
    Frames(1);
    EXPECT_EQ(scene().At(gc().mainScreen().autoAddCoinRedDotObj).active, c.shown);
  }
}

TEST_F(MainScreenTest, ShopDotWantsClaimsLeftStageFourAndNoCoolDown) {
  // Marks today as already played, so the restart does not meet a change of day.
  Set("inGameLastDay", std::to_string(LocalDate(clock)));
  Set("nowStage", "4");
  Set("shopDiamondTimeUsed", "29");
  Restart();
  EXPECT_TRUE(scene().At(gc().mainScreen().shopRedDotObj).active);
  // One more claim on top of 29 uses up the last one, and the dot must go out at once, with no
  // frame or restart between.
  gc().shop().UpdateShopDiamondTimeUsed(1);
  EXPECT_FALSE(scene().At(gc().mainScreen().shopRedDotObj).active);
}

TEST_F(MainScreenTest, StageTargetNamesTheNextUnlockOrEvolution) {
  struct Case {
    int32_t stage;
    const char* target;  // empty: hidden
  };
  // The pairs sit on the boundaries: a stage that is itself a target still names it (10, 300,
  // 11100), and the next stage moves on to the following one.
  const Case cases[] = {{1, "目标：通过第10关解锁"},
                        {10, "目标：通过第10关解锁"},
                        {11, "目标：通过第25关解锁"},
                        {300, "目标：通过第300关解锁"},
                        {301, "目标：通过第400关"},
                        {11100, "目标：通过第11100关"},
                        {11101, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    Set("nowStage", std::to_string(c.stage));
    Restart();
    const Node& label = scene().At(gc().mainScreen().stageTargetText);
    EXPECT_EQ(label.active, *c.target != '\0');
    if (label.active) {
      // Searching backwards from position 0 can match only at the start, so this compares a prefix
      // and leaves the rest of the text unchecked.
      EXPECT_EQ(label.label->text.rfind(c.target, 0), 0u) << label.label->text;
    }
  }
}

}  // namespace
}  // namespace quorvel::testing
