// Text table: lookups with placeholder filling, the languages, and the table's rows.
#include "text/language.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

// Checks the text table from two sides: what a lookup returns for a key and its arguments, and
// what rows the table lists for a language. The lookup cases run through a helper that turns a
// list of arguments into a real call, each on a table built for the case's language. The remaining
// tests compare the shared instance and the listed rows with the same lookup, so a row that is
// listed but cannot be found fails here. A key without a row is expected to give an empty text,
// not an error.
struct LookupCase {
  LanguageType language;
  std::string_view key;
  std::vector<std::string_view> args;
  std::string_view text;
};

std::string Lookup(const Language& table, std::string_view key,
                   const std::vector<std::string_view>& a) {
  // The list's length picks the call, so a case with fewer arguments than placeholders really
  // passes fewer. The default branch reads a[0] to a[4]: it serves lists of five, and a sixth
  // argument would be ignored.
  switch (a.size()) {
    case 0:
      return table.GetLanguageText(key);
    case 1:
      return table.GetLanguageText(key, a[0]);
    case 2:
      return table.GetLanguageText(key, a[0], a[1]);
    case 3:
      return table.GetLanguageText(key, a[0], a[1], a[2]);
    case 4:
      return table.GetLanguageText(key, a[0], a[1], a[2], a[3]);
    default:
      return table.GetLanguageText(key, a[0], a[1], a[2], a[3], a[4]);
  }
}

TEST(Language, FillsPlaceholdersInOrder) {
  using enum LanguageType;
  // With {"[1]", "X"} the first step writes "[1]" into the text ahead of the row's own [1]; the
  // second step then replaces that earlier one with X and leaves the later one standing.
  const LookupCase cases[] = {
      {CN, "NowStage", {"12"}, "第12关"},
      {CN, "CommonCDTipsWithTime", {}, "请等待公共广告CD结束，剩余[0]秒"},
      {CN, "StageTargetUnlock", {"10", "斧头"}, "目标：通过第10关解锁斧头"},
      {CN, "StageTargetUnlock", {"10"}, "目标：通过第10关解锁[1]"},
      {CN, "NowStage", {"12", "a", "b", "c", "d"}, "第12关"},
      {CN,
       "PropertyNormalDes",
       {"100", "10", "50", "5"},
       "生命 100（10*所有斧头总等级）\n攻击 50（5*所有斧头总等级）"},
      // An argument carrying a later placeholder is filled by that later step; only the first
      // occurrence of each placeholder is replaced.
      {CN, "AxeUnlockTips", {"[1]", "X"}, "通过第X关解锁[1]"},
      {CN, "NowStage", {"[4]", "b", "c", "d", "E"}, "第E关"},
      {CN, "NowStage", {"[0]"}, "第[0]关"},
      {CN, "FightGuide1", {}, "按住屏幕斧头变长\n松手后攻击"},
      {CN, "offLineTime", {"01:00:00"}, "本次离线时间 01:00:00\n2倍领取可获得以下奖励"},
      {CN, "Stage", {}, ""},
      {CN, "Stage", {"1"}, ""},
      {CN, "nowStage", {"12"}, ""},  // keys are case-sensitive
      {CN, "", {}, ""},
      {TC, "Stage", {"3"}, "關卡 3"},
      {EN, "Stage", {"3"}, "Level 3"},
      {TC, "NowStage", {"12"}, ""},
      {EN, "MainFightBtn", {}, ""},
      {static_cast<LanguageType>(3), "NowStage", {"12"}, ""},
  };
  for (const LookupCase& c : cases) {
    const Language table(c.language);
    EXPECT_EQ(Lookup(table, c.key, c.args), c.text) << c.key;
  }
}

TEST(Language, InstanceIsTheSimplifiedChineseTable) {
  const Language& table = Language::Instance();
  EXPECT_EQ(&table, &Language::Instance());
  EXPECT_EQ(table.languageType(), LanguageType::CN);
  EXPECT_EQ(table.GetLanguageText("MainFightBtn"), "开始挑战");
}

TEST(Language, EveryRowIsFoundByItsKey) {
  for (LanguageType type : {LanguageType::CN, LanguageType::TC, LanguageType::EN}) {
    const Language table(type);
    // Made anew for each language, since a key may recur across languages, as "Stage" does in TC
    // and EN.
    std::set<std::string_view> keys;
    for (const TextEntry& row : Language::Entries(type)) {
      EXPECT_TRUE(keys.insert(row.key).second) << "duplicate " << row.key;
      // Without arguments the placeholders stay as written, so the result equals the raw row.
      EXPECT_EQ(table.GetLanguageText(row.key), row.text) << row.key;
    }
  }
}

TEST(Language, EntriesKeepTheTableOrder) {
  const auto cn = Language::Entries(LanguageType::CN);
  // Stops the test on a wrong size, because the fixed indexes below would read past a shorter
  // table.
  ASSERT_EQ(cn.size(), 234u);
  EXPECT_EQ(cn.front().key, "FirstStartBtn");
  EXPECT_EQ(cn[2].key, "NowStage");
  EXPECT_EQ(cn[214].key, "SettingTips2");
  EXPECT_EQ(cn[214].text, "\n安卓官方正版下载渠道：TapTap");
  EXPECT_EQ(cn.back().key, "RestorePointBtn");
  for (LanguageType type : {LanguageType::TC, LanguageType::EN}) {
    const auto rows = Language::Entries(type);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, "Stage");
  }
  EXPECT_TRUE(Language::Entries(static_cast<LanguageType>(3)).empty());
}

}  // namespace
}  // namespace quorvel
