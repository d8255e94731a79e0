// Tests of the scripted anti-addiction service: the order of its answers and that nothing fires
// from inside a call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted_anti_addiction.hpp"

namespace quorvel {
namespace {

TEST(ScriptedAntiAddictionTest, AnswersEachStartUpAtTheNextPollInQueueOrder) {
  ScriptedAntiAddiction service;
  std::vector<int32_t> codes;
  service.InitLoginClient("RhGDpL6UdE71PiXGX1");
  service.Init({"RhGDpL6UdE71PiXGX1", false, true}, [&](int32_t code, std::string_view) {
    codes.push_back(code);
    if (code == kAntiAddictionRealNameStop) service.StartUp("player", true);
    if (code == kAntiAddictionLoginSuccess) service.EnterGame();
  });
  service.QueueResult(kAntiAddictionRealNameStop, "closed");
  service.QueueResult(kAntiAddictionPeriodRestrict);
  service.StartUp("player", true);
  EXPECT_TRUE(codes.empty());  // never from inside a call
  service.Poll();
  EXPECT_EQ(codes, (std::vector<int32_t>{kAntiAddictionRealNameStop}));
  EXPECT_EQ(service.PendingCount(), 1);  // the restart waits for the next poll
  service.Poll();
  service.StartUp("player", true);
  service.Poll();  // queue empty: the default answer
  EXPECT_EQ(codes, (std::vector<int32_t>{kAntiAddictionRealNameStop, kAntiAddictionPeriodRestrict,
                                         kAntiAddictionLoginSuccess}));
  EXPECT_EQ(service.EnterGameCount(), 1);
  EXPECT_EQ(service.StartUpCount(), 3);
  EXPECT_EQ(service.LoginClientId(), "RhGDpL6UdE71PiXGX1");
  EXPECT_TRUE(service.Config().useTapLogin);
}

TEST(ScriptedAntiAddictionTest, StartUpWithoutInitIsNeverAnswered) {
  ScriptedAntiAddiction service;
  service.StartUp("player", false);
  service.Poll();
  EXPECT_EQ(service.PendingCount(), 0);
  EXPECT_EQ(service.InitCount(), 0);
  EXPECT_EQ(service.StartUpCount(), 1);
}

}  // namespace
}  // namespace quorvel
