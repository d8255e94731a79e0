// The first start in every build configuration: the health notice, the hand-over to the age
// certification with each of its results (a pass, the two refusals, a closed certification, an
// unknown code), when a later start asks again, and the privacy agreement with its pause.
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "extras/extras_control.hpp"
#include "extras/first_start.hpp"
#include "extras/privacy_agree.hpp"
#include "support/files_and_log.hpp"
#include "support/game_fixture.hpp"
#include "ui/cheat_punish.hpp"
#include "ui/screen.hpp"

namespace quorvel::testing {
namespace {

struct BuildFlags {
  const char* name;
  bool isInCN, needCertification, needTapFastCertification, needPrivacyAgree;
};

void PrintTo(const BuildFlags& flags, std::ostream* out) {
  *out << flags.name;
}

class FirstStartTest : public GameFixture {
 protected:
  void UseBuild(const BuildFlags& flags) {
    settings.isInCN = flags.isInCN;
    settings.needCertification = flags.needCertification;
    settings.needTapFastCertification = flags.needTapFastCertification;
    settings.needPrivacyAgree = flags.needPrivacyAgree;
  }
  // A mainland build with the store's certification.
  void UseCertificationBuild() { UseBuild({"cert", true, true, false, false}); }

  LocalAntiAddiction& cert() { return host.antiAddiction; }
  FirstStart* Notice() { return gc().extras().GetFirstStartView(); }
  void PressStart() { Tap("FirstStart/panel/ClickOKBtn"); }
  // The player confirms an adult identity on the certification panel; its answer comes with the
  // next frame.
  void ConfirmAdult() {
    Tap("Certification/panel/ClickCertAdultBtn");
    Frames(1);
  }
};

// --- Every build configuration ---

class BuildConfigurationTest : public FirstStartTest,
                               public ::testing::WithParamInterface<BuildFlags> {
 protected:
  void SetUp() override { UseBuild(GetParam()); }
  bool Certifies() const { return GetParam().isInCN && GetParam().needCertification; }
  bool AsksToAgree() const { return GetParam().isInCN && GetParam().needPrivacyAgree; }
  // The certification goes through the player's store account only where no agreement leads to
  // it.
  bool QuickLogin() const {
    return GetParam().needTapFastCertification && !GetParam().needPrivacyAgree;
  }
  // The first start, and where the build asks for the privacy agreement, the player agrees and
  // the game starts again: the certification follows the agreement at the next start.
  void StartPastTheAgreement() {
    Launch();
    EXPECT_EQ(Shown("PrivacyAgree"), AsksToAgree());
    if (!AsksToAgree()) return;
    EXPECT_EQ(cert().StartUpCount(), 0) << "not before the agreement";
    Tap("PrivacyAgree/panel/ClickOkBtn");
    Restart();
  }
};

// A fresh install: the notice shows in every certification build; the certification runs in
// mainland ones, with the quick flag passed on, and asks the player on its panel; a pass closes
// the notice, and the next start shows and asks nothing.
TEST_P(BuildConfigurationTest, AFreshInstallPassesOnceAndIsNeverAskedAgain) {
  const BuildFlags& flags = GetParam();
  StartPastTheAgreement();
  EXPECT_EQ(Notice() != nullptr, flags.needCertification);
  EXPECT_EQ(cert().StartUpCount(), Certifies() ? 1 : 0);
  EXPECT_EQ(host.ads.Channel(), !flags.isInCN             ? "google"
                                : flags.needCertification ? "taptap"
                                                          : "mmy");
  if (Certifies()) {
    EXPECT_EQ(cert().LoginClientId(), settings.storeClientId);
    EXPECT_EQ(cert().Config().gameId, settings.storeClientId);
    EXPECT_FALSE(cert().Config().showSwitchAccount);
    EXPECT_EQ(cert().Config().useTapLogin, QuickLogin());
    EXPECT_EQ(cert().LastUseTapLogin(), QuickLogin());
    EXPECT_EQ(cert().LastUserId(), gc().save().GetUserId());
    EXPECT_EQ(Text("certTitleText"), QuickLogin() ? "TapTap快速实名认证" : "实名认证");
    EXPECT_EQ(gc().extras().GetIsAgeOver18(), 0) << "not before the player's choice";
    ConfirmAdult();
  }
  EXPECT_FALSE(Find("Certification"));
  EXPECT_EQ(gc().extras().GetIsAgeOver18(), Certifies() ? 1 : 0);
  EXPECT_EQ(cert().EnterGameCount(), Certifies() ? 1 : 0);
  if (flags.needCertification && !Certifies()) {
    ASSERT_NE(Notice(), nullptr) << "only the player closes it";
    PressStart();
  }
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(StoredInt("isFirstStart"), flags.needCertification ? 0 : INT32_MIN);
  EXPECT_FALSE(gc().pause().GetIsGamePause());

  Restart();
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(cert().StartUpCount(), Certifies() ? 1 : 0);
  EXPECT_FALSE(Shown("PrivacyAgree"));
}

// A closed certification is asked again at once; a refusal is remembered and closes the notice
// when the play time is used up. Builds without the certification ask nothing and change
// nothing.
TEST_P(BuildConfigurationTest, ACancelThenARefusal) {
  cert().QueueResult(kAntiAddictionRealNameStop);
  cert().QueueResult(kAntiAddictionDurationLimit);
  StartPastTheAgreement();
  Frames(1);  // closed: asked again
  EXPECT_EQ(cert().StartUpCount(), Certifies() ? 2 : 0);
  EXPECT_EQ(cert().LastUseTapLogin(), Certifies() && QuickLogin());
  EXPECT_EQ(gc().extras().GetIsAgeOver18(), 0);
  EXPECT_EQ(Notice() != nullptr, GetParam().needCertification);
  Frames(1);  // refused: the play time is used up
  EXPECT_EQ(gc().extras().GetIsAgeOver18(), Certifies() ? -1 : 0);
  EXPECT_EQ(StoredInt("isAgeOver18"), Certifies() ? -1 : INT32_MIN);
  EXPECT_EQ(Notice() != nullptr, GetParam().needCertification && !Certifies());
  EXPECT_EQ(cert().EnterGameCount(), 0);
  EXPECT_FALSE(Find("Certification"));
  EXPECT_FALSE(gc().pause().GetIsGamePause());
}

// A player who never finished the certification is asked again only while still on stage 1; one
// refused at the last check at every start.
TEST_P(BuildConfigurationTest, LaterStartsAskAgainOnlyWhenTheRulesSay) {
  StartPastTheAgreement();
  struct Case {
    const char* isAgeOver18;
    const char* nowStage;
    bool asked;
  };
  for (const Case& c : {Case{"0", "1", true}, Case{"0", "2", false}, Case{"1", "1", false},
                        Case{"-1", "1", true}, Case{"-1", "300", true}}) {
    SCOPED_TRACE(std::string("isAgeOver18 ") + c.isAgeOver18 + ", stage " + c.nowStage);
    Set("isFirstStart", "0");
    Set("isAgeOver18", c.isAgeOver18);
    Set("nowStage", c.nowStage);
    const int32_t before = cert().StartUpCount();
    Restart();
    const bool asked = Certifies() && c.asked;
    EXPECT_EQ(cert().StartUpCount() - before, asked ? 1 : 0);
    EXPECT_EQ(Shown("Certification"), asked);
    EXPECT_EQ(Notice(), nullptr) << "the notice is seen once only";
    EXPECT_FALSE(Shown("PrivacyAgree")) << "agreed once";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Builds, BuildConfigurationTest,
    ::testing::Values(BuildFlags{"Mainland", true, false, false, false},
                      BuildFlags{"MainlandStore", true, true, false, false},
                      BuildFlags{"MainlandStoreQuick", true, true, true, false},
                      BuildFlags{"MainlandQuickWithoutStore", true, false, true, false},
                      BuildFlags{"MainlandPrivacy", true, false, false, true},
                      BuildFlags{"MainlandStorePrivacy", true, true, false, true},
                      BuildFlags{"MainlandStoreQuickPrivacy", true, true, true, true},
                      BuildFlags{"Abroad", false, false, false, false},
                      BuildFlags{"AbroadStore", false, true, false, false},
                      BuildFlags{"AbroadStoreQuick", false, true, true, false},
                      BuildFlags{"AbroadStorePrivacy", false, true, false, true}),
    [](const ::testing::TestParamInfo<BuildFlags>& info) { return info.param.name; });

// --- The results of a certification ---

TEST_F(FirstStartTest, EachResultCodeDoesItsOwnThing) {
  struct Case {
    int32_t code;
    int32_t isAgeOver18;  // after the result
    bool noticeOpen;
    int32_t startUps;  // by the end of the frame after the result
    int32_t enterGames;
  };
  const Case cases[] = {
      {kAntiAddictionLoginSuccess, 1, false, 1, 1},
      {kAntiAddictionPeriodRestrict, -1, true, 1, 0},
      {kAntiAddictionDurationLimit, -1, false, 1, 0},
      {kAntiAddictionRealNameStop, 0, true, 2, 0},  // asked again at once
      {7001, 0, true, 1, 0},                        // another result changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    host.Kill();
    store.DeleteAll();
    UseCertificationBuild();
    const int32_t startUps = cert().StartUpCount();
    const int32_t enterGames = cert().EnterGameCount();
    cert().QueueResult(c.code, "the service's words");
    test::LogCapture log;
    Launch();
    Frames(1);
    EXPECT_EQ(gc().extras().GetIsAgeOver18(), c.isAgeOver18);
    EXPECT_EQ(StoredInt("isAgeOver18"), c.isAgeOver18 == 0 ? INT32_MIN : c.isAgeOver18);
    EXPECT_EQ(Notice() != nullptr, c.noticeOpen);
    EXPECT_EQ(StoredInt("isFirstStart"), c.noticeOpen ? INT32_MIN : 0);
    EXPECT_EQ(cert().StartUpCount() - startUps, c.startUps);
    EXPECT_EQ(cert().EnterGameCount() - enterGames, c.enterGames);
    if (c.code == kAntiAddictionRealNameStop) {
      EXPECT_EQ(cert().LastUserId(), gc().save().GetUserId());
    }
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines[0],
              "code: " + std::to_string(c.code) + " error Message: the service's words");
    Frames(1);  // a start-up made again is answered too
  }
}

// The certification is closed twice before the player gets through: each close starts it again
// with the same quick flag, and the pass closes the notice.
TEST_F(FirstStartTest, AClosedCertificationIsStartedAgainUntilItPasses) {
  UseBuild({"quick", true, true, true, false});
  cert().QueueResult(kAntiAddictionRealNameStop);
  cert().QueueResult(kAntiAddictionRealNameStop);
  Launch();
  Frames(1);
  Frames(1);
  EXPECT_EQ(cert().StartUpCount(), 3);
  EXPECT_TRUE(cert().LastUseTapLogin());
  ASSERT_NE(Notice(), nullptr);
  EXPECT_EQ(gc().extras().GetIsAgeOver18(), 0);
  ASSERT_TRUE(Shown("Certification")) << "the third waits for the player";
  ConfirmAdult();
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(gc().extras().GetIsAgeOver18(), 1);
  EXPECT_EQ(cert().EnterGameCount(), 1);
}

// Refused for the time of day: the notice stays until the player closes it, and every start asks
// again, on any stage, until a later check lets the player in.
TEST_F(FirstStartTest, ARefusedPlayerIsAskedAtEveryStartUntilAllowed) {
  UseCertificationBuild();
  cert().QueueResult(kAntiAddictionPeriodRestrict);
  Launch();
  Frames(1);
  ASSERT_NE(Notice(), nullptr);
  PressStart();
  EXPECT_EQ(Notice(), nullptr);
  EXPECT_EQ(StoredInt("isFirstStart"), 0);
  EXPECT_EQ(audio.effects.back(), "click");

  Set("nowStage", "40");
  cert().QueueResult(kAntiAddictionDurationLimit);
  Restart();
  Frames(1);
  EXPECT_EQ(cert().StartUpCount(), 2);
  EXPECT_EQ(gc().extras().GetIsAgeOver18(), -1);
  cert().QueueResult(kAntiAddictionLoginSuccess);
  Restart();
  Frames(1);
  EXPECT_EQ(cert().StartUpCount(), 3);
  EXPECT_EQ(gc().extras().GetIsAgeOver18(), 1);
  Restart();
  EXPECT_EQ(cert().StartUpCount(), 3);
}

// A player id lost from the save is made again before the service needs it.
TEST_F(FirstStartTest, TheCertificationAlwaysHasAPlayerId) {
  UseCertificationBuild();
  Launch();
  const std::string first = gc().save().GetUserId();
  EXPECT_EQ(cert().LastUserId(), first);
  Set("userId", "");
  Restart();
  EXPECT_EQ(gc().save().GetUserId().size(), 22u);
  EXPECT_NE(gc().save().GetUserId(), first);
  EXPECT_EQ(cert().LastUserId(), gc().save().GetUserId());
}

// A service that keeps the callback it was given for as long as it likes.
class KeepingAntiAddiction final : public AntiAddiction {
 public:
  void InitLoginClient(std::string_view) override {}
  void Init(const AntiAddictionConfig&, AntiAddictionCallback c) override { callback = c; }
  void StartUp(std::string_view, bool) override {}
  void EnterGame() override {}
  AntiAddictionCallback callback;
};

// An answer for a game that has since closed reaches nobody.
TEST_F(FirstStartTest, AnAnswerAfterTheGameClosedReachesNobody) {
  UseCertificationBuild();
  KeepingAntiAddiction keeping;
  const Services s = services();
  auto game = std::make_unique<Game>(
      Services{s.store, s.clock, s.random, s.audio, s.http, s.device, s.ads, keeping, s.settings});
  game->Frame(1.0f / 60.0f);
  ASSERT_TRUE(keeping.callback);
  game.reset();
  keeping.callback(kAntiAddictionLoginSuccess, "too late");
  Launch();
  EXPECT_EQ(StoredInt("isAgeOver18"), INT32_MIN);
  EXPECT_EQ(gc().extras().GetIsAgeOver18(), 0);
}

// A restart while the certification waits: the closed game's certification closes with it, and
// the next game asks again on its own.
TEST_F(FirstStartTest, ARestartAsksAgainWithoutTheClosedGamesQuestion) {
  UseCertificationBuild();
  Launch();
  ASSERT_TRUE(Shown("Certification"));
  Restart();
  EXPECT_EQ(cert().StartUpCount(), 2);
  EXPECT_EQ(cert().PendingCount(), 1);
  ConfirmAdult();
  EXPECT_EQ(gc().extras().GetIsAgeOver18(), 1);
  EXPECT_FALSE(Find("Certification"));

  // Asked again, then restarted past stage 1: no question is left behind.
  Set("isAgeOver18", "0");
  Restart();
  ASSERT_TRUE(Shown("Certification"));
  Set("nowStage", "2");
  Restart();
  EXPECT_EQ(cert().PendingCount(), 0);
  EXPECT_FALSE(Find("Certification"));
}

// --- The privacy agreement ---

TEST_F(FirstStartTest, ThePrivacyAgreementHoldsTheGameUntilAccepted) {
  UseBuild({"privacy", true, true, false, true});
  Launch();
  ASSERT_TRUE(Shown("PrivacyAgree"));
  EXPECT_NE(Notice(), nullptr) << "under the agreement";
  EXPECT_TRUE(gc().pause().GetIsGamePause());
  EXPECT_EQ(cert().StartUpCount(), 0) << "not before the agreement";

  // Declining repeats the toast and keeps everything still: no new day, no axe animation.
  const float axeTime = gc().screen().GetMainAxeInHeroTime();
  for (int i = 0; i < 2; ++i) {
    Tap("PrivacyAgree/panel/ClickCancelBtn");
    EXPECT_EQ(Toasts().back(), "请先同意该隐私保护政策后才可继续游戏");
  }
  EXPECT_EQ(Toasts().size(), 2u);
  clock.AdvanceSeconds(86400);
  Frames(30);
  EXPECT_EQ(gc().screen().GetMainAxeInHeroTime(), axeTime);
  EXPECT_EQ(StoredInt("inGameLastDay"), INT32_MIN);
  EXPECT_TRUE(Shown("PrivacyAgree"));

  Tap("PrivacyAgree/panel/ClickOkBtn");
  EXPECT_FALSE(Shown("PrivacyAgree"));
  EXPECT_FALSE(gc().pause().GetIsGamePause());
  EXPECT_EQ(StoredInt("isPrivacyAgreed"), 1);
  EXPECT_EQ(cert().StartUpCount(), 0) << "agreeing does not start the certification";
  Frames(1);
  EXPECT_EQ(StoredInt("inGameLastDay"), 20261231);

  // Agreed once: later starts go straight to the certification, without the quick flag.
  settings.needTapFastCertification = true;
  Restart();
  EXPECT_FALSE(Shown("PrivacyAgree"));
  EXPECT_EQ(cert().StartUpCount(), 1);
  EXPECT_FALSE(cert().LastUseTapLogin());
}

TEST_F(FirstStartTest, OnlyMainlandBuildsAskForThePrivacyAgreement) {
  UseBuild({"abroad", false, true, false, true});
  Launch();
  EXPECT_FALSE(Shown("PrivacyAgree"));
  EXPECT_FALSE(gc().pause().GetIsGamePause());
  EXPECT_EQ(cert().StartUpCount(), 0);
}

// Agreeing lifts only the agreement's own pause: a save about to be erased stays still.
TEST_F(FirstStartTest, AgreeingDoesNotResumeASaveAboutToBeErased) {
  UseBuild({"privacy", true, false, false, true});
  Set("cheatTimes", "3");  // caught three times: the punishment erases the save
  Set("isCheatPunish", "1");
  Launch();
  ASSERT_NE(gc().screen().GetCheatPunishView(), nullptr);
  ASSERT_TRUE(gc().screen().GetCheatPunishView()->IsDelete());
  ASSERT_TRUE(Shown("PrivacyAgree"));
  Tap("PrivacyAgree/panel/ClickOkBtn");
  EXPECT_FALSE(Shown("PrivacyAgree"));
  EXPECT_TRUE(gc().pause().GetIsGamePause());
  EXPECT_TRUE(gc().pause().GetIsGamePause(GamePause::Reason::CheatErase));
  EXPECT_FALSE(gc().pause().GetIsGamePause(GamePause::Reason::PrivacyAgree));
  const float axeTime = gc().screen().GetMainAxeInHeroTime();
  Frames(30);
  EXPECT_EQ(gc().screen().GetMainAxeInHeroTime(), axeTime);
}

}  // namespace
}  // namespace quorvel::testing
