// Cross-game linking: the family's link code (worked by hand for the built-in constants and for
// constants from a settings file), the ring of games, checking a code another game made for this
// game's ID, making codes for other games' IDs, the links it opens, and the bounds of the
// catalogue and of the link slots.
#include <climits>
#include <fstream>
#include <string>
#include <vector>

#include "extras/extras_control.hpp"
#include "extras/more_game.hpp"
#include "extras/more_game_icon.hpp"
#include "growth/skill_control.hpp"
#include "support/files_and_log.hpp"
#include "support/game_fixture.hpp"

namespace quorvel::testing {
namespace {

constexpr int32_t kAimSkill = 2;
// A player id whose last six digits make this game's ID 02000000.
constexpr const char* kUserIdEnding000000 = "6393422880001666000000";

// Link constants other than the built-in ones, as a family could choose them.
constexpr const char* kOtherFamilySettings = R"({
  "linkPrefixAdd": 30,
  "linkCheckModulus": 7,
  "linkSelection": [[0,1,2,3,4,5,6,7], [7,6,5,4,3,2,1,0], [1,0,3,2,5,4,7,6],
                    [4,5,6,7,0,1,2,3], [0,7,1,6,2,5,3,4], [3,4,2,5,1,6,0,7]]
})";

Settings OtherFamilySettings() {
  test::TempDir dir;
  const std::string path = dir.File("settings.json");
  std::ofstream(path) << kOtherFamilySettings;
  return LoadSettingsFile(path);
}

// Each check digit: |(t - o) + t(da + db) + o(dc - de) + df dg + dh di| mod the modulus, with t
// and o the digits of the prefix and each row of the selection naming a, b, c, e, f, g, h, i.
TEST(LinkCodeTest, WorkedCodes) {
  const Settings builtIn = Settings::Defaults();
  const Settings other = OtherFamilySettings();
  ASSERT_EQ(other.linkPrefixAdd, 30) << "the file was read";
  struct Case {
    const Settings* settings;
    int32_t gameId;
    const char* id;
    const char* code;
  };
  const Case cases[] = {
      // Prefix 14 (t 1, o 4); row 1: -3 + 1(1 + 0) + 4(3 - 4) + 5 * 7 + 2 * 6 = 41 -> 1, ...
      {&builtIn, 2, "07123456", "14166049"},
      // Prefix 19 (t 1, o 9); row 1: -8 + 0 + 0 + 0 + 0 = -8 -> 8: the absolute value counts.
      {&builtIn, 7, "02000000", "19806088"},
      // Prefix 34 (t 3, o 4), modulus 7; row 1: -1 + 3(1 + 2) + 4(3 - 4) + 5 * 6 + 7 * 8 = 90 -> 6.
      {&other, 4, "12345678", "34660021"},
      // Row 4: -1 + 0 + 4(0 - 9) + 0 + 0 = -37 -> 2.
      {&other, 4, "00000009", "34151251"},
      // Prefix 32 (t 3, o 2); row 1: 1 + 3(0 + 3) + 2(1 - 2) + 3 * 4 + 5 * 6 = 50 -> 1.
      {&other, 2, "03123456", "32135144"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeLinkCode(*c.settings, c.gameId, c.id), c.code) << c.gameId << " " << c.id;
  }
}

TEST(LinkCodeTest, NoCodeWithoutEightDigitsOrATwoDigitPrefix) {
  const Settings s = Settings::Defaults();
  for (const char* id :
       {"", "0712345", "071234567", "0712345a", "07 23456", "-7123456", "０7123456"}) {
    EXPECT_EQ(MakeLinkCode(s, 2, id), "") << id;
  }
  EXPECT_EQ(MakeLinkCode(s, -3, "07123456"), "") << "prefix 9";
  EXPECT_EQ(MakeLinkCode(s, 88, "07123456"), "") << "prefix 100";
  EXPECT_EQ(MakeLinkCode(s, INT32_MAX, "07123456"), "");
  EXPECT_EQ(MakeLinkCode(s, 87, "07123456").substr(0, 2), "99");
}

TEST(LinkCodeTest, TheCatalogueHasSevenTitles) {
  const char* const titles[] = {"Tarnwheel", "Quorvel", "Osketh", "Fennowar",
                                "Gildrum",   "Yaskeri", "Plenvo"};
  for (int32_t id = 1; id <= kCatalogueGameCount; ++id) {
    EXPECT_EQ(CatalogueTitle(id), titles[id - 1]);
  }
  for (int32_t id : {0, 8, 10, 19, -1, INT32_MIN, INT32_MAX})
    EXPECT_EQ(CatalogueTitle(id), "") << id;
}

class MoreGameTest : public GameFixture {
 protected:
  // The entry shows from the fifth real ad ever.
  void LaunchWithEntry() {
    Set("infoTrueAdsTimesAfterV240", "5");
    Launch();
  }
  void Open() { Tap("Main/ClickMoreGameBtn"); }
  MoreGame* View() { return gc().extras().GetMoreGameView(); }
  MoreGameIcon* Icon(int32_t id) {
    return scene().BehaviourOf<MoreGameIcon>(Find("MoreGameIcon" + std::to_string(id)));
  }
  void SelectGame(int32_t id) {
    Tap("MoreGameIcon" + std::to_string(id) + "/content/ClickGameIconBtn");
  }
  void TypeNowGame(const std::string& digits) {
    for (char c : digits) Tap(std::string("activeNowGameArea/ClickNowGameNumBtn") + c);
  }
  void TypeOtherGame(const std::string& digits) {
    for (char c : digits) Tap(std::string("activeOtherGameArea/ClickOtherGameNumBtn") + c);
  }
};

TEST_F(MoreGameTest, TheEntryShowsFromTheFifthRealAdAndOpensTheRing) {
  Set("infoTrueAdsTimesAfterV240", "4");
  Launch();
  EXPECT_FALSE(Shown("Main/ClickMoreGameBtn"));
  Set("infoTrueAdsTimesAfterV240", "5");
  Restart();
  ASSERT_TRUE(Shown("Main/ClickMoreGameBtn"));
  Open();
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->GetShownPanel(), MoreGame::Panel::Main);
  EXPECT_EQ(scene().At(View()->nowGameIconObj).image->sprite, "MoreGame/gameIcon2");
  // The Android list in ring order, from the top, counter-clockwise.
  const int32_t ring[] = {7, 6, 5, 4, 3, 1};
  const char* const names[] = {"Plenvo", "Yaskeri", "Gildrum", "Fennowar", "Osketh", "Tarnwheel"};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(ring[i]);
    MoreGameIcon* icon = Icon(ring[i]);
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(scene().At(icon->node()).rotation, 90.0f - 60.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(scene().At(icon->content).rotation, -(90.0f - 60.0f * static_cast<float>(i)));
    EXPECT_EQ(scene().At(icon->nameText).label->text, names[i]);
    EXPECT_EQ(scene().At(icon->activeFlagText).label->text, "<color=#717171>点击去联动</color>");
    EXPECT_EQ(scene().At(icon->iconObj).image->sprite,
              "MoreGame/gameIcon" + std::to_string(ring[i]));
  }
  EXPECT_EQ(Icon(2), nullptr) << "not this game";
  EXPECT_EQ(Text("mainAreaConnectDesText"),
            "《Quorvel》\n当前联动游戏数：0\n\n联动效果\n每联动一款我们工作室其余的游戏\n"
            "【天赋-瞄准】等级永久+10\n当前联动加成：0，<size=22>（最高加成50）</size>");
}

// Six linked games count six on the panel but only five for the bonus: 50 levels, not 60.
TEST_F(MoreGameTest, SixLinkedGamesGiveTheMostBonusOfFifty) {
  for (int32_t id : {1, 3, 4, 5, 6, 7}) Set("moreGameConnect", "1", id - 1);
  Set("skillLevel", "4", kAimSkill);
  LaunchWithEntry();
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(kAimSkill), 54);
  Open();
  EXPECT_NE(Text("mainAreaConnectDesText").find("当前联动游戏数：6\n"), std::string::npos);
  EXPECT_NE(Text("mainAreaConnectDesText").find("当前联动加成：50，"), std::string::npos);
  EXPECT_EQ(scene().At(Icon(5)->activeFlagText).label->text, "<color=#5EFF51>已联动</color>");

  // A linked game is not offered again.
  SelectGame(5);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"已经联动过了"});
  EXPECT_EQ(View()->GetShownPanel(), MoreGame::Panel::Main);
}

// The player types the code another game made for this game's ID: the game is linked for good,
// and the aim talent gains 10 levels.
TEST_F(MoreGameTest, ACodeFromAnotherGameLinksIt) {
  Set("userId", kUserIdEnding000000);
  LaunchWithEntry();
  Open();
  SelectGame(7);
  ASSERT_EQ(View()->GetShownPanel(), MoreGame::Panel::NowGame);
  EXPECT_EQ(View()->GetShownGameId(), "02000000");
  EXPECT_EQ(Text("nowGameIDText"),
            "您<b>《Quorvel》</b>的游戏ID\nID：<b><size=32>02000000</size></b>");
  EXPECT_EQ(Text("nowGameConnectTargetGameText"),
            "在游戏<b>《Plenvo》</b>\n中输入左边ID<b>获取联动码</b>");
  EXPECT_EQ(Text("nowGameInputPasswordTipsText"),
            "输入您在游戏<b>《Plenvo》</b>中获取的<b>联动码</b>");
  EXPECT_EQ(Text("nowGameOKBtnText"), "给《Quorvel》激活联动");
  EXPECT_EQ(scene().At(View()->nowGameConnectTargetGameIconObj1).image->sprite,
            "MoreGame/gameIcon7");
  EXPECT_EQ(scene().At(View()->nowGameConnectNowGameIconObj).image->sprite, "MoreGame/gameIcon2");
  EXPECT_EQ(Text("nowGameInputPasswordText"), "<size=22>19开头的联动码：</size>");

  TypeNowGame("198060889");  // the ninth digit is ignored
  EXPECT_EQ(Text("nowGameInputPasswordText"), "<size=22>19开头的联动码：</size>19806088");
  Tap("ClickNowGameOKBtn");
  EXPECT_EQ(Toasts(), std::vector<std::string>{"联动成功"});
  EXPECT_EQ(View()->GetShownPanel(), MoreGame::Panel::Main);
  EXPECT_EQ(StoredInt("moreGameConnect6"), 1);
  EXPECT_EQ(gc().skills().GetMoreGameConnectNum(true), 1);
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(kAimSkill), 10);
  EXPECT_EQ(Icon(7)->GetActiveFlag(), 1);
  EXPECT_NE(Text("mainAreaConnectDesText").find("当前联动加成：10，"), std::string::npos);

  Restart();
  EXPECT_EQ(gc().extras().GetMoreGameConnect(7), 1);
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(kAimSkill), 10);
}

TEST_F(MoreGameTest, AShortOrWrongCodeLinksNothing) {
  Set("userId", kUserIdEnding000000);
  LaunchWithEntry();
  Open();
  SelectGame(7);
  for (const char* code : {"1980608", "19806089", "14806088", ""}) {
    SCOPED_TRACE(code);
    Tap("ClickNowGameCleanBtn");
    EXPECT_EQ(Text("nowGameInputPasswordText"), "<size=22>19开头的联动码：</size>");
    TypeNowGame(code);
    Tap("ClickNowGameOKBtn");
    EXPECT_EQ(Toasts().back(), "输入的联动码错误");
    EXPECT_EQ(View()->GetShownPanel(), MoreGame::Panel::NowGame);
  }
  EXPECT_EQ(gc().extras().GetMoreGameConnect(7), 0);
  EXPECT_EQ(StoredInt("moreGameConnect6"), INT32_MIN);
}

// This game makes codes with its own prefix for any other game's ID, and says when it does not
// know the game.
TEST_F(MoreGameTest, CodesForOtherGamesBeginWithThisGamesPrefix) {
  LaunchWithEntry();
  Open();
  Tap("ClickSelectOtherGame");
  ASSERT_EQ(View()->GetShownPanel(), MoreGame::Panel::OtherGame);
  EXPECT_EQ(Text("otherGameOKBtnText"), "先输入要联动的目标游戏ID后获取联动码");
  EXPECT_FALSE(Shown("otherGameDesText"));

  TypeOtherGame("0712345");
  Tap("ClickOtherGameOKBtn");
  EXPECT_EQ(Toasts().back(), "输入的ID错误");
  EXPECT_FALSE(Shown("otherGameDesText")) << "seven digits name no game yet";
  TypeOtherGame("66");  // the ninth digit is ignored
  EXPECT_EQ(Text("otherGameInputIDText"), "<size=22>ID：</size>07123456");
  EXPECT_EQ(Text("otherGameDesText"),
            "您输入的为<b>《Plenvo》</b>的ID\n获取的联动码在《Plenvo》中输入使用");
  EXPECT_EQ(Text("otherGameOKBtnText"), "获取给《Plenvo》的联动码");
  EXPECT_EQ(scene().At(View()->otherGameTargetGameIconObj).image->sprite, "MoreGame/gameIcon7");
  Tap("ClickOtherGameOKBtn");
  EXPECT_EQ(Toasts().back(), "联动码获取成功");
  EXPECT_EQ(Text("otherGameOutputPasswordText"), "<size=22>联动码：</size>14166049");

  // An ID of no game this version knows still gets a code.
  Tap("ClickOtherGameCleanBtn");
  EXPECT_EQ(Text("otherGameOutputPasswordText"), "<size=22>联动码：</size>");
  TypeOtherGame("09999999");
  EXPECT_FALSE(Shown("otherGameDesText"));
  Tap("ClickOtherGameOKBtn");
  EXPECT_EQ(
      Toasts().back(),
      "联动码获取成功\n但您输入的ID无法识别属于哪款游戏\n如没有输错，建议更新本游戏到最新版本");
  EXPECT_EQ(Text("otherGameOutputPasswordText"), "<size=22>联动码：</size>14866363");

  // This game's own ID makes no code.
  Tap("ClickOtherGameCleanBtn");
  TypeOtherGame("02123456");
  EXPECT_FALSE(Shown("otherGameDesText"));
  Tap("ClickOtherGameOKBtn");
  EXPECT_EQ(Toasts().back(), "请勿输入本游戏的ID\n您需要输入的是联动的另外一款游戏内的ID");
  EXPECT_EQ(Text("otherGameOutputPasswordText"), "<size=22>联动码：</size>");
  for (int32_t id = 1; id <= 10; ++id) EXPECT_EQ(gc().extras().GetMoreGameConnect(id), 0);
}

// The hints name where the target game gives codes and shows its ID, and from which version it
// has the entry; Plenvo's version is not known.
TEST_F(MoreGameTest, TheHintsNameTheTargetsVersion) {
  LaunchWithEntry();
  Open();
  struct Case {
    int32_t id;
    const char* entry;
  };
  const Case cases[] = {
      {1,
       "\n若找不到联动图标，请先更新目标游戏到4.4.0或以上版本\n需要在《Tarnwheel》4.4.0或以上"
       "版本中\n<b>累计实际观看5个广告</b>后才会在主界面上显示联动图标"},
      {5,
       "\n若找不到联动图标，请先更新目标游戏到3.3.0或以上版本\n需要在《Gildrum》3.3.0或以上版"
       "本中<b>\n累计实际观看5个广告</b>后才会在主界面上显示联动图标"},
      {7,
       "\n若找不到联动图标，需要在《Plenvo》中\n<b>累计实际观看5个广告</b>后才会在主界面上显示"
       "联动图标"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const std::string title = "《" + std::string(CatalogueTitle(c.id)) + "》";
    SelectGame(c.id);
    EXPECT_EQ(Text("nowGameTipsText"),
              "这个联动码可在游戏<b>" + title +
                  "</b>的主界面上的联动图标进入后\n点击“<b>获取给其他游戏的联动码"
                  "</b>”按钮获得" +
                  c.entry);
    Tap("ClickBackBtn");
    Tap("ClickSelectOtherGame");
    Tap("ClickOtherGameCleanBtn");
    TypeOtherGame("0" + std::to_string(c.id) + "000000");
    EXPECT_EQ(Text("otherGameTipsText"),
              "目标游戏ID可在游戏<b>" + title + "</b>的主界面上的联动图标进入查看" + c.entry);
    Tap("ClickBackBtn");
  }
  // The help panel's example is the first other game of the list.
  Tap("ClickNoticeBtn");
  EXPECT_EQ(View()->GetShownPanel(), MoreGame::Panel::Notice);
  EXPECT_EQ(gc().extras().GetMoreGameNoticeTargetGameID(), 7);
  const std::string& help = Text("noticeDesText");
  EXPECT_NE(help.find("假如当前游戏为《Quorvel》，你要给当前游戏激活和《Plenvo》的联动"),
            std::string::npos);
  EXPECT_NE(help.find("点击“给《Quorvel》激活联动”按钮"), std::string::npos);
}

// The player's id is a plain saved text: without six digits at its end there is no game ID, and
// the view closes.
TEST_F(MoreGameTest, AnIdWithoutSixDigitsClosesTheViewOnSelecting) {
  LaunchWithEntry();
  for (const char* id : {"12345", "63934228800016660000x0", "639342288000166600斧头", "1234 56"}) {
    SCOPED_TRACE(id);
    Set("userId", id);
    Restart();
    Open();
    SelectGame(6);
    EXPECT_FALSE(Find("MoreGame"));
    EXPECT_EQ(gc().extras().GetMoreGameConnect(6), 0);
  }
  Set("userId", "123456");
  Restart();
  Open();
  SelectGame(6);
  EXPECT_EQ(View()->GetShownGameId(), "02123456");
}

TEST_F(MoreGameTest, OpensOnlyTheCataloguesOwnHttpsLinks) {
  LaunchWithEntry();
  Open();
  SelectGame(3);
  Tap("ClickLookTargetURLBtn");
  EXPECT_EQ(device.openedUrls, std::vector<std::string>{settings.catalogueLinksAndroid[2]});

  settings.catalogueLinksAndroid[3] = "file:///etc/passwd";
  test::LogCapture log;
  Tap("ClickBackBtn");
  SelectGame(4);
  Tap("ClickLookTargetURLBtn");
  EXPECT_EQ(device.openedUrls.size(), 1u);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(MoreGameTest, TheLinkSlotsAreBounded) {
  Launch();
  for (int32_t id : {0, 11, 99, -1, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(gc().extras().GetMoreGameConnect(id), 0) << id;
    gc().extras().UpdateMoreGameConnect(id, 1);
  }
  EXPECT_EQ(gc().skills().GetMoreGameConnectNum(true), 0);
  gc().extras().UpdateMoreGameConnect(10, 1);  // a slot of no listed game: stored, not counted
  EXPECT_EQ(gc().extras().GetMoreGameConnect(10), 1);
  EXPECT_EQ(gc().skills().GetMoreGameConnectNum(true), 0);
}

// The two halves of a link through a settings file's family constants: a code this game makes for
// another game's ID, and one another game made for this game's ID.
TEST_F(MoreGameTest, CodesRoundTripThroughTheSettingsFamilyConstants) {
  settings = OtherFamilySettings();
  Set("userId", "6393422880001666123456");  // game ID 02123456
  LaunchWithEntry();
  Open();
  Tap("ClickSelectOtherGame");
  TypeOtherGame("03123456");
  Tap("ClickOtherGameOKBtn");
  EXPECT_EQ(Text("otherGameOutputPasswordText"), "<size=22>联动码：</size>32135144");

  Tap("ClickBackBtn");
  SelectGame(4);
  EXPECT_EQ(Text("nowGameInputPasswordText"), "<size=22>34开头的联动码：</size>");
  TypeNowGame("34132415");
  Tap("ClickNowGameOKBtn");
  EXPECT_EQ(Toasts().back(), "联动成功");
  EXPECT_EQ(gc().extras().GetMoreGameConnect(4), 1);
}

TEST_F(MoreGameTest, ClosingClicksAndTheViewGoes) {
  LaunchWithEntry();
  Open();
  const size_t before = audio.effects.size();
  Tap("MoreGame/panel/ClickCloseBtn");
  EXPECT_EQ(audio.effects.size(), before + 1);
  EXPECT_FALSE(Find("MoreGame"));
}

}  // namespace
}  // namespace quorvel::testing
