// Cheat punishment and the clock check.
#include <iterator>
#include <optional>
#include <string>

#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "support/game_fixture.hpp"
#include "ui/cheat_punish.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

class CheatTest : public GameFixture {
 protected:
  CheatPunish* View() { return gc().screen().GetCheatPunishView(); }
  void PressPunishButton(int times) {
    for (int i = 0; i < times; ++i) Tap("CheatPunish/panel/ClickBtn");
  }
  // The game on a held wall clock, its time server fixed at the true time, as when the device's
  // clock is then moved by hand: returns that time.
  int32_t LaunchWithTheTrueTimeFixed() {
    holdWallClock = true;
    const int32_t real = NowSeconds(clock);
    http.AnswerWithDate(FormatHttpDate(real));
    Launch();
    Frames(2);
    return real;
  }
};

TEST_F(CheatTest, DeviceClockHalfAnHourOffIsPunished) {
  struct Case {
    int64_t webAhead;
    bool punished;
  };
  for (const Case c :
       {Case{1800, true}, Case{1799, false}, Case{-1800, true}, Case{-1799, false}}) {
    SCOPED_TRACE(c.webAhead);
    store.DeleteAll();
    host.AnswerWebTime(c.webAhead);
    Launch();
    Frames(2);  // the request goes out on the first frame and is answered on the next
    EXPECT_EQ(View() != nullptr, c.punished);
    EXPECT_EQ(gc().save().GetCheatTimes(), c.punished ? 1 : 0);
    EXPECT_EQ(http.RequestCount(), 1);
    Frames(600);
    EXPECT_EQ(http.RequestCount(), 1);  // a verdict ends the checking for this run
    http = ScriptedHttpClient();
    http.AnswerWithDate(FormatHttpDate(NowSeconds(clock)));
  }
}

TEST_F(CheatTest, PunishmentViewNeedsAHundredPressesAndSurvivesARestart) {
  Launch();
  gc().screen().ShowCheatPunishView();
  Frames(1);
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(Text("CheatPunish/panel/titleText"), "你作弊了");
  EXPECT_EQ(Text("tipsText"), "还需点击100次");
  EXPECT_EQ(Text("btnText"), "我错了");
  EXPECT_EQ(gc().save().GetIsCheatPunish(), 1);
  // A second detection while the view is open neither counts nor opens another view.
  gc().screen().ShowCheatPunishView();
  EXPECT_EQ(gc().save().GetCheatTimes(), 1);
  EXPECT_EQ(scene().FindAll("CheatPunish").size(), 1u);
  // The view covers the main screen.
  EXPECT_NE(scene().HitTest(scene().WorldCenter(Find("ClickToShowFightView"))),
            Find("ClickToShowFightView"));

  PressPunishButton(50);
  EXPECT_EQ(Text("tipsText"), "还需点击50次");
  Restart();
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(Text("tipsText"), "还需点击100次");
  EXPECT_EQ(gc().save().GetCheatTimes(), 1);

  PressPunishButton(100);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(gc().save().GetIsCheatPunish(), 0);
  EXPECT_EQ(StoredInt("isCheatPunish"), 0);
  EXPECT_EQ(audio.effects.size(), 150u);  // every press clicks
}

TEST_F(CheatTest, ThirdDetectionErasesTheSaveAndStartsAFreshGame) {
  Set("cheatTimes", "2");
  Set("coinNum", "777");
  Launch();
  const std::string oldId = gc().save().GetUserId();
  gc().screen().ShowCheatPunishView();
  Frames(1);
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(View()->IsDelete());
  EXPECT_TRUE(gc().pause().GetIsGamePause());
  EXPECT_FALSE(scene().Alive(Find("tipsText")));
  EXPECT_EQ(Text("desText"), "检测到你多次作弊！\n\n游戏存档已删除。\n确认后可重新开始新游戏。");
  EXPECT_EQ(Text("btnText"), "开始新游戏");
  Tap("CheatPunish/panel/ClickBtn");
  Frames(1);  // the new scene starts on the frame after the reload
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(gc().save().GetCheatTimes(), 0);
  EXPECT_EQ(gc().save().GetCoinNum(), 0);
  EXPECT_EQ(gc().save().GetStartGameTimes(), 1);
  EXPECT_NE(gc().save().GetUserId(), oldId);
  EXPECT_FALSE(gc().pause().GetIsGamePause());
}

TEST_F(CheatTest, FailedChecksBackOffInsteadOfRequestingEveryFrame) {
  http.FailRequests();
  Launch();
  // Attempts at 0 s, then 10, 20 and 40 s after each failure: 0, 10, 30, 70.
  Wait(69.5f);
  EXPECT_EQ(http.RequestCount(), 3);
  Wait(1.0f);
  EXPECT_EQ(http.RequestCount(), 4);
  // Once the server answers, the next attempt settles it.
  http.AnswerWithDate(FormatHttpDate(NowSeconds(clock)));
  Wait(80.0f);
  EXPECT_EQ(http.RequestCount(), 5);
  Wait(600.0f);
  EXPECT_EQ(http.RequestCount(), 5);
  EXPECT_EQ(View(), nullptr);
}

TEST_F(CheatTest, AMissingDateIsRetriedAndAnUnreadableOneIsNot) {
  http.AnswerWithoutDate();
  Launch();
  Wait(11.0f);
  EXPECT_EQ(http.RequestCount(), 2);
  http.AnswerWithDate("yesterday, around noon");
  Wait(25.0f);
  EXPECT_EQ(http.RequestCount(), 3);
  Wait(600.0f);
  EXPECT_EQ(http.RequestCount(), 3);
}

TEST_F(CheatTest, ANewLocalDateRequestsAnotherCheck) {
  Launch();
  Frames(2);
  EXPECT_EQ(http.RequestCount(), 1);
  clock.AdvanceSeconds(4 * 3600);  // 20:00 -> past midnight in UTC+8
  Frames(2);
  EXPECT_EQ(http.RequestCount(), 2);
}

TEST(FormattingGMTTest, AcceptedAndRejectedForms) {
  const int64_t noon =
      kUnixEpochTicks + int64_t{1'798'632'000} * kTicksPerSecond;  // 2026-12-30 12:00 UTC
  struct Case {
    const char* text;
    std::optional<int64_t> ticks;
  };
  const Case cases[] = {
      {"Wed, 30 Dec 2026 12:00:00 GMT", noon},
      {"wed, 30 dec 2026 12:00:00 GMT", noon},
      {"Wed, 30 Dec 2026 20:00:00 GMT+08:00", noon},
      {"Wed, 30 Dec 2026 20:00:00 +08:00", noon},
      {"2026-12-30 20:00:00", noon},  // local time, UTC+8
      {"2026/12/30 12:00:00Z", noon},
      {"2026-12-30T12:00:00Z", noon},
      {"2026-12-30T07:00:00-05:00", noon},
      {"2026-12-30T13:00:00+01:00", noon},
      {"Thu, 30 Dec 2026 12:00:00 GMT", std::nullopt},  // wrong day name
      {"Wed, 30 Dec 2026 12:00 GMT", std::nullopt},
      {"Wed, 31 Nov 2026 12:00:00 GMT", std::nullopt},
      {"Wed, 30 Dec 2026 12:00:00 GMT trailing", std::nullopt},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormattingGMT(c.text, 480), c.ticks);
  }
  EXPECT_EQ(FormatHttpDate(1'798'632'000), "Wed, 30 Dec 2026 12:00:00 GMT");
  EXPECT_EQ(FormatHttpDate(0), "Thu, 01 Jan 1970 00:00:00 GMT");
}

// A header is outside input: accepted forms with characters changed, dropped or doubled, and
// digits pushed to their widest, give a time within the calendar (years 1 to 9999) or none, never
// a crash.
TEST(FormattingGMTTest, DamagedHeadersGiveATimeOrNone) {
  const std::string forms[] = {"Wed, 30 Dec 2026 12:00:00 GMT", "Wed, 30 Dec 2026 20:00:00 +08:00",
                               "2026-12-30T07:00:00-05:00", "2026/12/30 12:00:00Z",
                               "Wednesday, 30-Dec-26 12:00:00 GMT", "Wed Dec 30 12:00:00 2026",
                               "Tue, 29 Dec 2026 23:00:00 GMT-13:00", "2026-12-30T20:00:00+08:00",
                               // At the ends of the calendar, where a changed offset digit or
                               // the local time zone pushes the time outside it.
                               "Mon, 01 Jan 0001 00:00:00 +00:00", "0001-01-01 08:00:00",
                               "Fri, 31 Dec 9999 23:59:59 GMT", "Fri Dec 31 23:59:59 9999",
                               "9999-12-31T23:59:59-00:00"};
  const std::string swaps = "0123456789 :,-+/TZGMTWedDec9nsdayFriJa";
  const int64_t calendarEnd =
      kUnixEpochTicks + DaysFromCivil({10000, 1, 1}) * 86400 * kTicksPerSecond;
  for (const std::string& form : forms) ASSERT_NE(FormattingGMT(form, 480), std::nullopt) << form;
  SeededRandom random(11);
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = forms[round % std::size(forms)];
    for (int edits = random.Range(1, 4); edits > 0 && !text.empty(); --edits) {
      const size_t at = static_cast<size_t>(random.Range(0, static_cast<int32_t>(text.size())));
      switch (random.Range(0, 4)) {
        case 0:
          text[at] =
              swaps[static_cast<size_t>(random.Range(0, static_cast<int32_t>(swaps.size())))];
          break;
        case 1:
          text.erase(at, 1);
          break;
        case 2:
          text.insert(at, 1, text[at]);
          break;
        default:
          text.insert(at, "99999999999");
          break;
      }
    }
    const std::optional<int64_t> ticks = FormattingGMT(text, 480);
    if (!ticks) continue;
    ++accepted;
    EXPECT_GE(*ticks, 0) << text;
    EXPECT_LT(*ticks, calendarEnd) << text;
  }
  EXPECT_GT(accepted, 0);  // some edits leave a valid date (another day, another hour)
}

// A device clock sent years ahead and back pays nothing for the time it made up, however often
// it goes: the absence it shows is withdrawn once the clock is found wrong.
TEST_F(CheatTest, AClockTripPaysNothingForTheTimeItMadeUp) {
  const int32_t real = LaunchWithTheTrueTimeFixed();
  for (int trip = 0; trip < 3; ++trip) {
    SCOPED_TRACE(trip);
    clock.SetUtcSeconds(2'441'000'000);  // 2047: the game's clock stops at its last second
    Frames(3);                           // the absence, the new date's check and its answer
    EXPECT_NE(View(), nullptr);
    EXPECT_EQ(StoredText("offlineCoinNumSave"), "0");
    clock.SetUtcSeconds(real);
    Frames(3);
  }
  EXPECT_EQ(gc().save().GetCheatTimes(), 1);
  PressPunishButton(100);
  Frames(2);
  EXPECT_EQ(StoredText("offlineCoinNumSave"), "0");
  EXPECT_FALSE(Find("OffLine"));
  EXPECT_EQ(gc().save().GetCoinNum(), 0);
  // Real time still pays as ever.
  holdWallClock = false;
  Wait(3.0f);
  EXPECT_GT(gc().save().GetCoinNum(), 0);
}

// An absence found while the game runs is checked against the time server too, also without a
// change of date: a clock set some hours ahead pays nothing for them.
TEST_F(CheatTest, AClockSetHoursAheadPaysNothingForThem) {
  const int32_t real = LaunchWithTheTrueTimeFixed();
  clock.SetUtcSeconds(real + 3 * 3600);  // the same local date
  ASSERT_EQ(LocalDate(clock), 20261230);
  Frames(3);
  EXPECT_NE(View(), nullptr);
  EXPECT_EQ(StoredText("offlineCoinNumSave"), "0");
}

}  // namespace
}  // namespace quorvel::testing
