// Tests of the local age certification: the order of its answers, queued answers ahead of the
// player's choice, what each choice answers and when, and that nothing fires from inside a call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/local_anti_addiction.hpp"

namespace quorvel {
namespace {

using Identity = LocalAntiAddiction::Identity;

// 2027-01-01 is a Friday; UTC+8 local time.
constexpr int64_t kFridayMidnightUtc8 = 1'798'761'600 - 8 * 3600;

class LocalAntiAddictionTest : public ::testing::Test {
 protected:
  LocalAntiAddictionTest() {
    service.InitLoginClient("RhGDpL6UdE71PiXGX1");
    service.Init({"RhGDpL6UdE71PiXGX1", false, true}, [this](int32_t code, std::string_view text) {
      codes.push_back(code);
      messages.emplace_back(text);
      if (code == kAntiAddictionRealNameStop) service.StartUp("player", true);
      if (code == kAntiAddictionLoginSuccess) service.EnterGame();
    });
  }
  // Local time: `day` days after Friday 2027-01-01, at `hour`:`minute`.
  void At(int day, int hour, int minute = 0) {
    clock.SetUtcSeconds(kFridayMidnightUtc8 + int64_t{day} * 86400 + hour * 3600 + minute * 60);
  }

  ManualClock clock{0, 480};
  LocalAntiAddiction service{clock};
  std::vector<int32_t> codes;
  std::vector<std::string> messages;
};

TEST_F(LocalAntiAddictionTest, QueuedAnswersComeInOrderAtTheNextPoll) {
  service.QueueResult(kAntiAddictionRealNameStop, "closed");
  service.QueueResult(kAntiAddictionPeriodRestrict);
  service.StartUp("player", true);
  EXPECT_TRUE(codes.empty());  // never from inside a call
  EXPECT_FALSE(service.IsAsking()) << "a queued answer covers it: no panel";
  service.Poll();
  EXPECT_EQ(codes, (std::vector<int32_t>{kAntiAddictionRealNameStop}));
  EXPECT_EQ(messages[0], "closed");
  EXPECT_EQ(service.PendingCount(), 1);  // the restart waits for the next poll
  service.Poll();
  EXPECT_EQ(codes.back(), kAntiAddictionPeriodRestrict);
  EXPECT_EQ(service.PendingCount(), 0);
  EXPECT_EQ(service.StartUpCount(), 2);
  EXPECT_EQ(service.LoginClientId(), "RhGDpL6UdE71PiXGX1");
  EXPECT_TRUE(service.Config().useTapLogin);
  EXPECT_TRUE(service.LastUseTapLogin());
}

// Without a queued answer the start-up waits for the player as long as it takes; the choice is
// answered at the next poll, and a cancel asks again.
TEST_F(LocalAntiAddictionTest, TheChoiceAnswersAtTheNextPoll) {
  service.StartUp("player", false);
  for (int i = 0; i < 3; ++i) service.Poll();
  EXPECT_TRUE(codes.empty());
  EXPECT_TRUE(service.IsAsking());
  service.Cancel();
  EXPECT_FALSE(service.IsAsking());
  EXPECT_TRUE(codes.empty());
  service.Poll();
  EXPECT_EQ(codes, (std::vector<int32_t>{kAntiAddictionRealNameStop}));
  EXPECT_TRUE(service.IsAsking()) << "asked again";
  service.Confirm(Identity::Adult);
  service.Confirm(Identity::Minor);  // the panel is gone: nothing more to choose
  service.Poll();
  EXPECT_EQ(codes, (std::vector<int32_t>{kAntiAddictionRealNameStop, kAntiAddictionLoginSuccess}));
  EXPECT_EQ(service.EnterGameCount(), 1);
  EXPECT_FALSE(service.IsAsking());
  service.Cancel();  // nothing waits
  service.Poll();
  EXPECT_EQ(codes.size(), 2u);
}

// Minors play Friday to Sunday from 20:00 to 21:00 local time; after the hour that day the time
// is used up; any other time is not a time to play.
TEST_F(LocalAntiAddictionTest, AMinorsAnswerFollowsTheLocalTime) {
  struct Case {
    int day, hour, minute;
    int32_t code;
  };
  const Case cases[] = {
      {0, 20, 0, kAntiAddictionLoginSuccess},      // Friday 20:00
      {0, 20, 59, kAntiAddictionLoginSuccess},     // Friday 20:59
      {0, 21, 0, kAntiAddictionDurationLimit},     // Friday 21:00
      {0, 23, 59, kAntiAddictionDurationLimit},    // Friday 23:59
      {0, 19, 59, kAntiAddictionPeriodRestrict},   // Friday 19:59
      {1, 20, 30, kAntiAddictionLoginSuccess},     // Saturday
      {2, 20, 30, kAntiAddictionLoginSuccess},     // Sunday
      {3, 0, 30, kAntiAddictionPeriodRestrict},    // Monday just after Sunday's end
      {3, 20, 30, kAntiAddictionPeriodRestrict},   // Monday at the hour
      {-1, 21, 30, kAntiAddictionPeriodRestrict},  // Thursday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + " " + std::to_string(c.hour) + ":" +
                 std::to_string(c.minute));
    At(c.day, c.hour, c.minute);
    service.StartUp("player", false);
    service.Confirm(Identity::Minor);
    service.Poll();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), c.code);
    EXPECT_FALSE(service.IsAsking());
  }
  // The same instant in another time zone: Friday 20:30 in UTC+8 is 12:30 UTC.
  At(0, 20, 30);
  clock.SetOffsetMinutes(0);
  EXPECT_EQ(service.MinorResultNow().code, kAntiAddictionPeriodRestrict);
}

// A queued answer goes before the choice the player made for a later start-up.
TEST_F(LocalAntiAddictionTest, QueuedAnswersGoFirst) {
  service.StartUp("player", false);
  service.StartUp("player", false);
  service.QueueResult(kAntiAddictionDurationLimit);
  EXPECT_TRUE(service.IsAsking()) << "one start-up is not covered";
  service.Confirm(Identity::Adult);
  EXPECT_FALSE(service.IsAsking());
  service.Poll();
  EXPECT_EQ(codes, (std::vector<int32_t>{kAntiAddictionDurationLimit, kAntiAddictionLoginSuccess}));
}

TEST(LocalAntiAddictionStartTest, StartUpWithoutInitIsNeverAnswered) {
  ManualClock clock;
  LocalAntiAddiction service(clock);
  service.StartUp("player", false);
  service.Poll();
  EXPECT_EQ(service.PendingCount(), 0);
  EXPECT_FALSE(service.IsAsking());
  EXPECT_EQ(service.InitCount(), 0);
  EXPECT_EQ(service.StartUpCount(), 1);
}

}  // namespace
}  // namespace quorvel
