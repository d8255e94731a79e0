// The save code: a game carried out and back whole, a damaged or foreign code refused with
// nothing changed, an edited one punished as an edited save, and every replacement keeping the
// save it replaced as a restore point.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/save_access.hpp"
#include "core/save_code.hpp"
#include "core/save_ledger.hpp"
#include "extras/extras_control.hpp"
#include "extras/save_transfer.hpp"
#include "platform/memory_pref_store.hpp"
#include "support/game_fixture.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class SaveCodeTest : public GameFixture {
 protected:
  // A game at `stage` with coins, diamonds, an axe and a talent of its own.
  void PlayedGame(int32_t stage) {
    Launch();
    Set("nowStage", std::to_string(stage));
    Set("coinNum", "123456789");
    Set("diamondNum", "4321");
    Set("axeLevel", "77", 0);
    Set("axeProperty", "11031502", 0);
    Set("skillLevel", "3", 0);
    Restart();
  }
  std::string Code() { return ExportSaveCode(store, settings); }
  // The toast the game shows last.
  std::string LastToast() { return ShownText("MsgShow"); }
  // Every saved value as the game holds it, shadows aside.
  std::string SavedValues();
};

std::string SaveCodeTest::SavedValues() {
  std::string out;
  gc().save().VisitSavedFields([&](const SavedField& field) {
    if (field.isShadow) return;
    out += std::string(field.name) + "=";
    for (const SavedScalar& v : field.values) {
      out += std::holds_alternative<int64_t>(v) ? std::to_string(std::get<int64_t>(v))
                                                : std::get<std::string>(v);
      out += ",";
    }
    out += ";";
  });
  return out;
}

TEST_F(SaveCodeTest, AGameCarriedOutAndBackIsTheSameGame) {
  PlayedGame(25);
  const std::string code = Code();
  const std::string played = SavedValues();
  ASSERT_NE(played.find("startGameTimes=2,"), std::string::npos);

  // Another device: a fresh game there, the code pasted, confirmed.
  store.DeleteAll();
  Restart();
  ASSERT_NE(SavedValues(), played);
  gc().extras().ImportSaveCode(code);
  ASSERT_TRUE(Shown("SaveReplace"));
  EXPECT_EQ(ShownText("SaveReplace/panel/nowText"), "当前存档：第1关，金币0");
  EXPECT_EQ(ShownText("SaveReplace/panel/incomingText"), "替换为：第25关，金币123.46M");
  Tap("SaveReplace/panel/ClickOkBtn");
  Frames(2);
  // The same game, started once more.
  EXPECT_EQ(SavedValues(),
            std::regex_replace(played, std::regex("startGameTimes=2,"), "startGameTimes=3,"));
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  // The fresh game it replaced is a restore point.
  const std::vector<RestorePoint> points = RestorePoints(store);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(SummariseSave(ReadSaveCode(points[0].code, settings).entries, settings).stage, 1);
}

TEST_F(SaveCodeTest, CodesAreShortAndOneLineOfASafeAlphabet) {
  PlayedGame(10);
  const std::string stage10 = Code();
  for (int axe = 0; axe < kAxeCount; ++axe) {
    Set("axeLevel", "1999999999", axe);
    Set("axeProperty", "11121512161217121812", axe);
    Set("axeLock", "1111", axe);
  }
  for (int skill = 0; skill < kSkillCount; ++skill) Set("skillLevel", "1999999999", skill);
  Set("nowStage", "2000");
  Set("coinNum", "9000000000000000000");
  Restart();
  const std::string everything = Code();
  EXPECT_LT(stage10.size(), 700u);
  EXPECT_LT(everything.size(), 2048u);
  for (const char c : everything) {
    EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
                c == '~')
        << c;
  }
}

// Cut at every length, one character changed at every place, another prefix, another build:
// each is refused, and a refused paste changes nothing.
TEST_F(SaveCodeTest, DamagedAndForeignCodesAreRefused) {
  PlayedGame(12);
  const std::string code = Code();
  ASSERT_EQ(ReadSaveCode(code, settings).problem, SaveCodeProblem::None);
  ASSERT_EQ(ReadSaveCode("  " + code + "\n", settings).problem, SaveCodeProblem::None);
  for (size_t n = 0; n < code.size(); ++n) {
    EXPECT_EQ(ReadSaveCode(code.substr(0, n), settings).problem, SaveCodeProblem::Damaged) << n;
  }
  for (size_t i = 0; i < code.size(); ++i) {
    std::string changed = code;
    changed[i] = changed[i] == 'A' ? 'B' : 'A';
    EXPECT_EQ(ReadSaveCode(changed, settings).problem, SaveCodeProblem::Damaged) << i;
  }
  EXPECT_EQ(ReadSaveCode("QV2" + code.substr(3), settings).problem, SaveCodeProblem::Damaged);
  EXPECT_EQ(ReadSaveCode(code + code, settings).problem, SaveCodeProblem::Damaged);
  EXPECT_EQ(ReadSaveCode(std::string(kSaveCodeMaxLength + 1, 'A'), settings).problem,
            SaveCodeProblem::Damaged);

  Settings other = settings;
  other.shadowAdd += 1;
  EXPECT_EQ(ReadSaveCode(code, other).problem, SaveCodeProblem::OtherBuild);
  Settings otherKeys = settings;
  std::swap(otherKeys.keyLetters[0], otherKeys.keyLetters[1]);
  EXPECT_EQ(ReadSaveCode(code, otherKeys).problem, SaveCodeProblem::OtherBuild);

  // In the game: one toast each, no question, the save as it was.
  const auto before = store.Entries();
  const std::pair<std::string, const char*> pastes[] = {
      {code.substr(0, code.size() / 2), "存档码不完整或有误，请重新复制"},
      {ExportSaveCode(store, other), "该存档码来自其他版本的游戏，无法导入"},
  };
  for (const auto& [paste, toast] : pastes) {
    gc().extras().ImportSaveCode(paste);
    Frames(1);
    EXPECT_EQ(LastToast(), toast);
    EXPECT_FALSE(IsShown("SaveReplace"));
    Wait(2.0f);
  }
  EXPECT_EQ(store.Entries().size(), before.size());
  EXPECT_EQ(RestorePoints(store).size(), 0u);
}

// A code whose coins were raised without their shadows is an edited save: the game repairs and
// punishes it as it does one edited in the store.
TEST_F(SaveCodeTest, AnEditedCodeIsPunishedAsAnEditedSave) {
  PlayedGame(5);
  MemoryPrefStore edited;
  WriteEntries(edited, store.Entries());
  edited.SetString(ScrambleKey(settings, "coinNum"), "999999999");
  const std::string code = ExportSaveCode(edited, settings);
  ASSERT_EQ(ReadSaveCode(code, settings).problem, SaveCodeProblem::None);
  gc().extras().ImportSaveCode(code);
  Tap("SaveReplace/panel/ClickOkBtn");
  Frames(2);
  EXPECT_EQ(gc().save().GetCheatTimes(), 1);
  EXPECT_TRUE(gc().screen().GetCheatPunishView() != nullptr);
  EXPECT_EQ(gc().save().GetCoinNum(), 123456789);
}

TEST_F(SaveCodeTest, ARestoreKeepsTheSaveItReplacesAndTheStoreKeepsFive) {
  PlayedGame(30);
  for (int i = 0; i < 7; ++i) {
    clock.AdvanceSeconds(60);
    AddRestorePoint(store, settings, NowSeconds(clock));
  }
  ASSERT_EQ(RestorePoints(store).size(), kRestorePointMax);
  // Back to the fresh game a player replaced by mistake.
  const RestorePoint fresh = [&] {
    MemoryPrefStore blank;
    return RestorePoint{1, ExportSaveCode(blank, settings)};
  }();
  clock.AdvanceSeconds(60);
  gc().extras().RestoreSave(fresh);
  Tap("SaveReplace/panel/ClickOkBtn");
  Frames(2);
  EXPECT_EQ(gc().save().GetNowStage(), 1);
  const std::vector<RestorePoint> points = RestorePoints(store);
  ASSERT_EQ(points.size(), kRestorePointMax);
  EXPECT_EQ(SummariseSave(ReadSaveCode(points[0].code, settings).entries, settings).stage, 30);
  EXPECT_GT(points[0].utcSeconds, points[1].utcSeconds);
}

// The settings view's buttons: export to the clipboard, import from it, the list of points.
TEST_F(SaveCodeTest, TheSettingsViewCarriesTheSaveThroughTheClipboard) {
  PlayedGame(8);
  Tap("Main/ClickToShowSettingView");
  Tap("Setting/panel/ClickExportSaveCode");
  ASSERT_TRUE(host.device.clipboard);
  EXPECT_EQ(*host.device.clipboard, Code());
  EXPECT_EQ(LastToast(), "存档码已复制，可在其他设备上导入");
  Wait(2.0f);
  host.device.clipboardRefused = true;
  Tap("Setting/panel/ClickExportSaveCode");
  EXPECT_EQ(LastToast(), "无法写入剪贴板");
  Wait(2.0f);
  Tap("Setting/panel/ClickImportSaveCode");
  EXPECT_EQ(LastToast(), "剪贴板里没有存档码，请先复制存档码");
  Wait(2.0f);
  host.device.clipboardRefused = false;
  Tap("Setting/panel/ClickImportSaveCode");
  EXPECT_TRUE(Shown("SaveReplace"));
  Tap("SaveReplace/panel/ClickCancelBtn");
  Tap("Setting/panel/ClickShowRestorePoints");
  EXPECT_TRUE(Shown("RestorePointsView/panel/emptyText"));
}

}  // namespace
}  // namespace quorvel::testing
