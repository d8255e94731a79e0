// The settings view: its labels, the two sound switches, the ad-cache clean-up with its success
// shown only when the folders are gone, and the about text behind twenty taps.
#include <string>
#include <vector>

#include "core/save_ledger.hpp"
#include "extras/setting.hpp"
#include "growth/axe_control.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class SettingTest : public GameFixture {
 protected:
  void Open() { Tap("Main/ClickToShowSettingView"); }
  Setting* View() { return scene().BehaviourOf<Setting>(Find("Setting")); }
  // Every saved field as the runner prints it, but the play clock, which moves on by itself.
  std::vector<std::string> SavedFields() {
    std::vector<std::string> fields;
    gc().save().VisitSavedFields([&](const SavedField& field) {
      if (field.name == "inGameLastTime" || field.name == "inCheatGameCheckLastTime") return;
      std::string line(field.name);
      for (const SavedScalar& v : field.values) {
        line += ' ';
        line += std::holds_alternative<int64_t>(v) ? std::to_string(std::get<int64_t>(v))
                                                   : std::get<std::string>(v);
      }
      fields.push_back(line);
    });
    return fields;
  }
};

TEST_F(SettingTest, OpensWithItsLabelsAndTheSavedSwitches) {
  Set("settingEffectMusic", "0");
  Launch();
  Open();
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(Text("Setting/panel/titleText"), "设置");
  EXPECT_EQ(Text("bgMusicDesText"), "背景音乐");
  EXPECT_EQ(Text("effectMusicDesText"), "游戏音效");
  EXPECT_EQ(ShownText("bgMusicOnBtnText"), "开启中");
  EXPECT_EQ(ShownText("bgMusicOffBtnText"), "<not shown>");
  EXPECT_EQ(ShownText("effectMusicOnBtnText"), "<not shown>");
  EXPECT_EQ(ShownText("effectMusicOffBtnText"), "关闭中");
  // Hidden during the first run, but labelled.
  EXPECT_EQ(scene().At(View()->settingTabCleanAdsCacheBtnText).label->text, "清理广告缓存");
  EXPECT_EQ(Text("settingTipsText"), "请勿卸载游戏，否则存档数据将全部丢失");
  EXPECT_TRUE(audio.effects.empty()) << "sound effects are off";

  // A build through the store names its official channel.
  settings.needCertification = true;
  Set("isFirstStart", "0");
  Set("isAgeOver18", "1");
  Restart();
  Open();
  EXPECT_EQ(Text("settingTipsText"),
            "请勿卸载游戏，否则存档数据将全部丢失\n安卓官方正版下载渠道：TapTap");
}

TEST_F(SettingTest, MusicSwitchesAtOnceAndIsRemembered) {
  Launch();
  ASSERT_TRUE(audio.IsPlaying());
  Open();
  Tap("ClickBgMusicOnBtn");
  EXPECT_FALSE(audio.IsPlaying());
  EXPECT_EQ(StoredInt("settingBgMusic"), 0);
  EXPECT_TRUE(Shown("ClickBgMusicOffBtn"));
  EXPECT_FALSE(Shown("ClickBgMusicOnBtn"));
  EXPECT_EQ(audio.effects.back(), "click");
  Tap("Setting/panel/ClickCloseBtn");
  Restart();
  EXPECT_FALSE(audio.IsPlaying());
  Open();
  EXPECT_TRUE(Shown("ClickBgMusicOffBtn"));
  Tap("ClickBgMusicOffBtn");
  EXPECT_TRUE(audio.IsPlaying());
  EXPECT_EQ(audio.Clip(), "main");
  EXPECT_EQ(StoredInt("settingBgMusic"), 1);
}

// Switching effects off is silent and switching them on clicks; effects stay off until then.
TEST_F(SettingTest, EffectsSwitchOffSilentlyAndOnWithAClick) {
  Launch();
  Open();
  const size_t before = audio.effects.size();
  Tap("ClickEffectMusicOnBtn");
  EXPECT_EQ(audio.effects.size(), before);
  EXPECT_EQ(StoredInt("settingEffectMusic"), 0);
  Tap("ClickBgMusicOnBtn");  // another press: no click while effects are off
  EXPECT_EQ(audio.effects.size(), before);
  Tap("ClickEffectMusicOffBtn");
  ASSERT_EQ(audio.effects.size(), before + 1);
  EXPECT_EQ(audio.effects.back(), "click");
  EXPECT_EQ(StoredInt("settingEffectMusic"), 1);
}

// The button is absent during the very first run; later it shows each time the view opens and
// goes after one use. The clean-up leaves every saved value alone.
TEST_F(SettingTest, TheAdCacheIsClearedFromTheSecondStartOnAndTheSaveIsKept) {
  Launch();
  Open();
  EXPECT_FALSE(Shown("ClickToCleanAdsCache"));
  Tap("Setting/panel/ClickCloseBtn");

  Set("coinNum", "1234");
  Set("nowStage", "37");
  Set("axeLevel", "9", 2);
  Restart();
  Open();
  ASSERT_TRUE(Shown("ClickToCleanAdsCache"));
  const std::vector<std::string> saved = SavedFields();
  Tap("ClickToCleanAdsCache");
  EXPECT_EQ(device.persistentDataDeletes, 1);
  EXPECT_EQ(device.temporaryCacheDeletes, 1);
  EXPECT_EQ(Toasts(), std::vector<std::string>{"清理成功"});
  EXPECT_FALSE(Shown("ClickToCleanAdsCache"));
  EXPECT_EQ(SavedFields(), saved);
  Restart();
  EXPECT_EQ(gc().save().GetCoinNum(), 1234);
  EXPECT_EQ(gc().save().GetNowStage(), 37);
  EXPECT_EQ(gc().axes().GetAxeLevel(2), 9);
  EXPECT_EQ(gc().screen().GetCheatPunishView(), nullptr);

  Open();
  EXPECT_TRUE(Shown("ClickToCleanAdsCache")) << "back with the next opening";
}

// A folder that could not be deleted (the device has logged why) claims no success; both are
// still tried.
TEST_F(SettingTest, ACleanUpThatFailedShowsNoSuccess) {
  struct Case {
    bool dataFails, cacheFails;
  };
  Set("startGameTimes", "5");
  Launch();
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::to_string(c.dataFails) + std::to_string(c.cacheFails));
    device.persistentDataDeleteFails = c.dataFails;
    device.temporaryCacheDeleteFails = c.cacheFails;
    const int dataDeletes = device.persistentDataDeletes;
    const int cacheDeletes = device.temporaryCacheDeletes;
    Open();
    Tap("ClickToCleanAdsCache");
    EXPECT_EQ(device.persistentDataDeletes, dataDeletes + 1);
    EXPECT_EQ(device.temporaryCacheDeletes, cacheDeletes + 1);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_FALSE(Shown("ClickToCleanAdsCache"));
    Tap("Setting/panel/ClickCloseBtn");
  }
}

// Nineteen taps on the game's picture show nothing; the twentieth and every later one show the
// about text. The count starts again with every opening.
TEST_F(SettingTest, TheAboutTextNeedsTwentyTapsInOneOpening) {
  settings.packageIdMainland = "com.example.mainland";
  settings.packageIdOther = "com.example.other";
  settings.chatGroupNumber = "24680";
  settings.downloadPageLink = "https://get.example/q";
  const std::string mainland =
      "游戏名：Quorvel\n包名：com.example.mainland\n开发团队:Marrowbit工作室\n官方QQ群：24680\n"
      "官方下载地址：https://get.example/q";
  const std::string abroad =
      "游戏名：Quorvel\n包名：com.example.other\n开发团队:Marrowbit工作室\n官方QQ群：24680";
  for (const bool isInCN : {true, false}) {
    SCOPED_TRACE(isInCN);
    settings.isInCN = isInCN;
    host.Kill();
    Launch();
    Open();
    for (int i = 0; i < 19; ++i) Tap("Setting/panel/ClickEggBtn");
    EXPECT_TRUE(Toasts().empty());
    Tap("Setting/panel/ClickEggBtn");
    EXPECT_EQ(Toasts(), std::vector<std::string>{isInCN ? mainland : abroad});
    Tap("Setting/panel/ClickEggBtn");
    EXPECT_EQ(Toasts().size(), 2u);
    Wait(4.0f);  // the toasts are gone

    Tap("Setting/panel/ClickCloseBtn");
    Open();
    for (int i = 0; i < 19; ++i) Tap("Setting/panel/ClickEggBtn");
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(View()->GetClickEggBtnTimes(), 19);
  }
}

TEST_F(SettingTest, ClosingClicksAndTheViewGoes) {
  Launch();
  Open();
  const size_t before = audio.effects.size();
  Tap("Setting/panel/ClickCloseBtn");
  EXPECT_EQ(audio.effects.size(), before + 1);
  EXPECT_FALSE(Find("Setting"));
}

}  // namespace
}  // namespace quorvel::testing
