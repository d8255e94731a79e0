// The hidden bonuses: ten taps on the thank-you letter's spot, and the code of the hidden code
// view, worked out from the player's id. Each bonus is unlocked once and raises the coin-income
// talent for good.
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "economy/ads_control.hpp"
#include "economy/thanks.hpp"
#include "extras/egg_abok.hpp"
#include "extras/extras_control.hpp"
#include "growth/skill_control.hpp"
#include "support/game_fixture.hpp"

namespace quorvel::testing {
namespace {

constexpr int32_t kCoinSkill = 8;

class HiddenBonusTest : public GameFixture {
 protected:
  // A letter that waits for its confirm: the offline double once a real ad has been watched.
  void OpenLetter() {
    gc().ads().RequestAds(TouchAdsType::OffLine);
    Frames(1);
    ASSERT_NE(gc().ads().GetThanksView(), nullptr);
  }
  void TapLetterSpot(int times) {
    for (int i = 0; i < times; ++i) Tap("Thanks/panel/ClickQQExpEggBtn");
  }
  void OpenCodeView() {
    Tap("Main/ClickToShowSettingView");
    Tap("Setting/panel/ClickEggABOKBtn");
  }
  // Types a code of 0s (button A) and 1s (button B) and confirms it.
  void TypeCode(const std::string& code) {
    for (char c : code)
      Tap(c == '0' ? "EggABOK/panel/ClickEggViewBtnA" : "EggABOK/panel/ClickEggViewBtnB");
    Tap("EggABOK/panel/ClickEggViewBtnOK");
  }
};

const char* const kQqEgg1Tips =
    "激活游戏隐藏彩蛋：天赋-金币收益等级永久+5\n彩蛋只需激活一次，无需重复激活";
const char* const kQqEgg2Tips =
    "激活游戏隐藏彩蛋：天赋-金币收益等级永久+15\n彩蛋只需激活一次，无需重复激活";

TEST_F(HiddenBonusTest, TheLettersSpotUnlocksTheFirstBonusOnTheTenthTap) {
  Set("infoTrueAdsTimesAfterV240", "1");
  Set("skillLevel", "3", kCoinSkill);
  Launch();
  OpenLetter();
  TapLetterSpot(9);
  EXPECT_TRUE(Toasts().empty());
  EXPECT_EQ(gc().extras().GetQqEgg1(), 0);
  TapLetterSpot(1);
  EXPECT_EQ(Toasts(), std::vector<std::string>{kQqEgg1Tips});
  EXPECT_EQ(StoredInt("qqEgg1"), 1);
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(kCoinSkill), 8);
  EXPECT_EQ(gc().skills().GetSkillValue(kCoinSkill), 8);  // percent more coins
  EXPECT_EQ(gc().skills().GetSkillLevel(kCoinSkill), 3) << "the stored level is untouched";
  TapLetterSpot(1);  // the 11th: the toast again, nothing more
  EXPECT_EQ(Toasts().size(), 2u);
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(kCoinSkill), 8);
  EXPECT_TRUE(Shown("Thanks")) << "the letter still waits for its confirm";

  Restart();
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(kCoinSkill), 8);
}

// The ten taps must fall on one letter.
TEST_F(HiddenBonusTest, TheLettersTapsCountPerLetter) {
  Set("infoTrueAdsTimesAfterV240", "1");
  Launch();
  OpenLetter();
  TapLetterSpot(9);
  Tap("Thanks/panel/ClickGetBtn");
  Frames(1);
  OpenLetter();
  TapLetterSpot(1);
  EXPECT_EQ(gc().ads().GetThanksView()->GetQqExpEggBtnClickTimes(), 1);
  EXPECT_EQ(gc().extras().GetQqEgg1(), 0);
  EXPECT_TRUE(Toasts().empty());
}

TEST(EggCodeTest, BaseTwoOfTheAbsoluteValue) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0"},
      {1, "1"},
      {2, "10"},
      {5, "101"},
      {-5, "101"},
      {18, "10010"},
      {-1, "1"},
      {INT32_MAX, "1111111111111111111111111111111"},
      {INT32_MIN, "10000000000000000000000000000000"},
  };
  for (const auto& [num, bits] : cases) EXPECT_EQ(EggABOK::ChangeTo2(num), bits) << num;
}

// p = d1 + d4 and q = d6 + d8 - d3 of the ten digits on show, each in base 2.
TEST(EggCodeTest, TheCodeComesFromFiveDigitsOnShow) {
  const std::pair<const char*, const char*> cases[] = {
      {"0123456789", "1011011"},    // p = 1 + 4 = 5, q = 6 + 8 - 3 = 11
      {"0009000000", "01001"},      // p = 0, q = -9: its absolute value
      {"0000000000", "00"},         // never empty: at least two digits
      {"9999999999", "100101001"},  // p = 18, q = 9
      {"5050505050", "1011010"},    // p = 0 + 5, q = 5 + 5 - 0
  };
  for (const auto& [shown, code] : cases) EXPECT_EQ(EggABOK::ExpectedCode(shown), code) << shown;
  // No digits on show (a view not yet started), too few or too many, or not digits: no code.
  for (const char* shown : {"", "012345678", "01234567890", "01234a6789", "0123 56789"}) {
    EXPECT_EQ(EggABOK::ExpectedCode(shown), std::nullopt) << shown;
  }
}

TEST_F(HiddenBonusTest, TheRightCodeUnlocksTheSecondBonusAndShowsTheTalents) {
  Set("userId", "6393422880000123456789");
  Launch();
  OpenCodeView();
  ASSERT_TRUE(Shown("EggABOK"));
  EXPECT_FALSE(Find("Setting")) << "the code view took its place";
  EXPECT_EQ(Text("eggViewIdText"), "ID：0123456789");
  TypeCode("1011011");
  EXPECT_FALSE(Shown("EggABOK"));
  EXPECT_EQ(Toasts(), std::vector<std::string>{kQqEgg2Tips});
  EXPECT_EQ(StoredInt("qqEgg2"), 1);
  EXPECT_EQ(gc().skills().GetSkillLevelEffective(kCoinSkill), 15);
  ASSERT_NE(gc().skills().GetSkillView(), nullptr) << "the talents show the new level";

  // Unlocked: the view opens no more, and the settings view stays.
  Tap("SkillView/panel/ClickCloseBtn");
  OpenCodeView();
  EXPECT_FALSE(Find("EggABOK"));
  EXPECT_EQ(gc().extras().GetEggABOKView(), nullptr);
  EXPECT_TRUE(Shown("Setting"));
}

// A wrong code, an empty one and one with a digit too many all close the view without a word.
TEST_F(HiddenBonusTest, AWrongCodeClosesTheViewSilently) {
  Set("userId", "6393422880000123456789");
  Launch();
  for (const char* code : {"1011010", "", "10110110", "0"}) {
    SCOPED_TRACE(code);
    OpenCodeView();
    ASSERT_TRUE(Shown("EggABOK"));
    TypeCode(code);
    EXPECT_FALSE(Shown("EggABOK"));
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(gc().extras().GetQqEgg2(), 0);
    EXPECT_EQ(StoredInt("qqEgg2"), INT32_MIN);
    EXPECT_EQ(gc().skills().GetSkillView(), nullptr);
  }
}

// The id is a plain saved text: one too short, or with anything but digits in its last ten
// characters, has no code, and the view closes as it opens.
TEST_F(HiddenBonusTest, AnIdWithoutTenDigitsClosesTheView) {
  Launch();
  for (const char* id : {"123456789", "63934228800001234567a9", "6393422880001234567８9",
                         "639342288000123456斧9", "12345 67890", "-123456789"}) {
    SCOPED_TRACE(id);
    Set("userId", id);
    Restart();
    OpenCodeView();
    EXPECT_FALSE(Find("EggABOK"));
    EXPECT_EQ(gc().extras().GetQqEgg2(), 0);
  }
  Set("userId", "1234567890");  // exactly ten digits will do
  Restart();
  OpenCodeView();
  EXPECT_EQ(ShownText("eggViewIdText"), "ID：1234567890");
}

}  // namespace
}  // namespace quorvel::testing
