// The walk through every view of the game, opened through the game's own buttons as a player
// would reach them, for the tests that check each view as it shows: the glyph coverage, the
// readable layout and the keyboard's reach. A view added to the registry must be reached here.
#pragma once

#include <gtest/gtest.h>
#include <algorithm>

#include <set>
#include <string>
#include <string_view>

#include "core/game_facts.hpp"
#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "support/fight_fixture.hpp"
#include "ui/screen.hpp"
#include "ui/view_registry.hpp"

namespace quorvel::testing {

class ViewWalk : public FightFixture {
 protected:
  // Called at each stop of the walk with the path of what it opened there, once that shows.
  virtual void Check(std::string_view view) = 0;

  // Walks every view, checking each stop, then fails for any registered view never shown at one.
  void WalkEveryView() {
    WalkViews();
    for (const ViewTemplate& view : ViewTemplates()) {
      EXPECT_TRUE(shown.contains(view.className)) << view.className << " was never checked";
    }
  }

  // Wins the open fight with perfect swings; the result view is open afterwards.
  void WinTheFight() {
    probe().atk() = std::max(probe().atk(), 1e9);
    for (int i = 0; i < 20000 && fight()->GetFightState() != FightState::FightOver; ++i) {
      if (fight()->GetFightState() == FightState::PlayerTime) {
        Swing(PerfectFrames());
        UntilSwingEnds();
      } else {
        Frames(1);
      }
    }
    Wait(1.5f);
    Frames(1);
  }

  std::set<std::string_view> shown;  // the registered views open at a stop

 private:
  void Visit(std::string_view view) {
    ASSERT_TRUE(Shown(view)) << view << " is not shown";
    scene().Walk(scene().root(), [&](Node& node) {
      const auto* open = dynamic_cast<const View*>(node.behaviour());
      if (open && scene().ActiveInHierarchy(node.handle())) shown.emplace(ViewClassName(*open));
    });
    Check(view);
  }

  // The floating texts of a fight: a miss, a plain hit, and a perfect hit with every attack
  // talent, each while its texts are in the air.
  void WalkFightTexts() {
    OpenFightWithEveryAttackTalent();
    probe().stun() = 100;  // every hit stuns: the stun's text too
    Swing(1);              // a miss
    UntilSwingEnds();
    Visit("hurtArea");
    Wait(1.5f);
    UntilPlayerTime();
    Swing(PerfectFrames() - 25);  // short of the far end: a plain hit
    for (int i = 0; i < 120 && HurtTexts().empty(); ++i) Frames(1);
    Visit("hurtArea");
    Wait(1.5f);
    UntilPlayerTime();
    Swing(PerfectFrames());
    for (int i = 0; i < 120 && HurtTexts().empty(); ++i) Frames(1);
    Visit("hurtArea");
    Wait(0.4f);  // the stun's text, later
    Visit("hurtArea");
    Wait(2.0f);
    ASSERT_EQ(fight()->GetFightState(), FightState::PlayerTime) << "the fight went on";
    Tap("ClickFightQuitBtn");
    Tap("ClickQuitSureViewOkBtn");
    Wait(1.0f);
    for (const int32_t skill : kAttackTalents) Set("skillLevel", "0", skill);
  }

  void WalkViews() {
    // A new game: the main screen, the talents without points, the axes with a locked row.
    Launch();
    Visit("Main");
    Tap("Main/ClickToShowSkillView");
    Visit("SkillView");
    Tap("SkillView/panel/ClickCloseBtn");
    Tap("Main/ClickToShowAxeView");
    Visit("AxeView");
    Tap("ClickToOpenAxePropertyView2");
    Visit("MsgShow");
    Tap("AxeView/panel/ClickCloseBtn");
    Wait(3.0f);  // the toast is gone

    // The shop: its three offers, the buff's question, the diamond button counting down the ad
    // cool-down after a claim; then the time skip.
    Tap("Main/ClickToShowShopView");
    Visit("Shop");
    Tap("Shop/panel/buffArea/ClickToUpgradeBuffLevel");
    Visit("Shop/buffSureView");
    Tap("Shop/buffSureView/panel/ClickCancelBtnInSureView");
    Tap("Shop/panel/diamondArea/ClickAdsToGetDiamond");
    Wait(8.0f);  // the video and its reward
    ASSERT_EQ(gc().shop().GetShopDiamondTimeUsed(), 1);
    Visit("Shop/panel/diamondArea");
    Tap("Shop/panel/ClickCloseBtn");
    Tap("Main/ClickMainTimeFlyBtn");
    Visit("TimeFly");
    Tap("TimeFly/panel/ClickCloseBtn");
    Wait(1.0f);

    // Stage 10 won, the fight's guide on the way: the result with the news of axe 1, then the
    // reward.
    Set("nowStage", "10");
    Restart();
    OpenFight();
    Visit("Fight/guideText1");
    WinTheFight();
    Visit("FightResult/fightWinView");
    Wait(1.0f);  // the news has grown and shows its line
    Visit("axeUnlockText");
    Tap("ClickWinNormalBtn");
    Wait(0.5f);
    Visit("Main");

    // Stage 400 won: an axe's quality rises; a lost fight, and the question before quitting one.
    Set("nowStage", "400");
    Restart();
    OpenFight();
    WinTheFight();
    Wait(1.0f);
    Visit("axeUnlockText");
    Tap("ClickWinNormalBtn");
    Wait(1.5f);
    OpenFight();
    Tap("ClickFightQuitBtn");
    Visit("quitSureView");
    Tap("ClickQuitSureVieCancelBtn");
    probe().hpNow() = 1.0;
    Swing(1);  // far too short: the enemy answers the miss
    for (int i = 0; i < 20000 && fight()->GetFightState() != FightState::FightOver; ++i) Frames(1);
    Wait(1.5f);
    Frames(1);
    Visit("FightResult/fightLoseView");
    Tap("ClickLoseOkBtn");
    Wait(0.5f);

    WalkFightTexts();

    // Far on, rich and with points: every talent selected in turn, one raised.
    Set("nowStage", "1800");
    Set("coinNum", "50000");
    Set("diamondNum", "500");
    Set("axeLevel", "32", 0);
    Set("axeProperty", "1105150351031602", 0);
    Set("axeLock", "01", 0);
    Set("skillLevel", "25", 8);
    Restart();
    Visit("Main");
    Tap("Main/ClickToShowSkillView");
    Visit("SkillView");
    for (int id = 0; id < 9; ++id) {
      Tap("skillGrid/ClickSkill" + std::to_string(id));
      Visit("SkillView/panel/selectArea");
    }
    Tap("ClickSkillUpgradeBtn");
    Visit("SkillView/panel/selectArea");
    Tap("skillGrid/ClickSkill8");  // deselected: the overview with the points left
    Visit("SkillView/panel/overviewArea");
    Tap("SkillView/panel/ClickCloseBtn");

    // The axe list with its multiplier; axe 0's details, tips, a reroll; axe 1's details with its
    // slots still closed, then put in use.
    Tap("Main/ClickToShowAxeView");
    Tap("ClickUpgradeLevelBtn");
    Visit("AxeView");
    Tap("ClickToOpenAxePropertyView0");
    Visit("AxePropertyView");
    Tap("AxePropertyView/panel/normalBtnArea/ClickTipsBtn");
    Visit("AxePropertyView/panel/tipsArea");
    Tap("tipsArea/ClickCloseTipsBtn");
    Tap("AxePropertyView/panel/normalBtnArea/ClickRandBtn");
    Visit("AxePropertyView/panel/newPropertyArea");
    Tap("newPropertyArea/ClickNewPropertySaveBtn");
    Tap("AxePropertyView/panel/ClickCloseBtn");
    Tap("ClickToOpenAxePropertyView1");
    Visit("AxePropertyView");
    Tap("AxePropertyView/panel/normalBtnArea/ClickUseBtn");
    Visit("AxePropertyView");
    Tap("AxePropertyView/panel/ClickCloseBtn");
    Tap("AxeView/panel/ClickCloseBtn");

    // Nothing to pay with: the refusal's toast.
    Set("coinNum", "0");
    Restart();
    Tap("Main/ClickToShowAxeView");
    Tap("ClickToOpenAxePropertyView0/ClickUpgradeBtn");
    Visit("MsgShow");
    Tap("AxeView/panel/ClickCloseBtn");

    // The speed-up view with its multiplier, then with the ad cool-down running and its refusal;
    // a speed-up granted, and the refusal at 24 hours.
    Tap("Main/ClickToShowAutoAddCoinView");
    Visit("AutoAddCoin");
    Tap("AutoAddCoin/panel/ClickCloseBtn");
    Set("adsGetLastTime", std::to_string(NowSeconds(clock)));
    Restart();
    Tap("Main/ClickToShowAutoAddCoinView");
    Visit("AutoAddCoin/panel/ClickAdsBtn/autoAddCoinMulText");
    Tap("AutoAddCoin/panel/ClickAdsBtn");
    Visit("MsgShow");
    gc().idle().AdsSucessToAddAutoAddCoinTime();
    Frames(1);
    Visit("Main/autoAddCoinNumText");
    Wait(30.0f);
    Set("autoAddCoinLeftTime", "90000");
    Restart();
    Tap("Main/ClickToShowAutoAddCoinView");
    Tap("AutoAddCoin/panel/ClickAdsBtn");
    Visit("MsgShow");
    Tap("AutoAddCoin/panel/ClickCloseBtn");
    Wait(2.0f);  // the toast is gone

    // Three hours away: the offline reward, and the plain button's hint.
    clock.AdvanceSeconds(3 * 3600);
    Frames(2);  // the view opens, then starts
    Visit("OffLine");
    Tap("OffLine/panel/ClickOffLineNormalBtn");
    Visit("MsgShow");
    gc().idle().GetOffLineReward();
    Wait(3.0f);

    // The waiting indicator, which the ad flow shows while a video loads.
    gc().screen().ShowHoldingOnView();
    Frames(1);
    Visit("HoldingOn");
    gc().screen().DeleteHoldingOnView();

    // The thank-you letter that waits for its confirm: the offline double once a real ad has
    // been watched.
    Set("infoTrueAdsTimesAfterV240", "1");
    Restart();
    gc().ads().RequestAds(TouchAdsType::OffLine);
    Frames(1);
    Visit("Thanks");
    for (int i = 0; i < 10; ++i) Tap("Thanks/panel/ClickQQExpEggBtn");
    Visit("MsgShow");  // the first hidden bonus
    Tap("Thanks/panel/ClickGetBtn");

    // A store build from its second start on: the settings view with its cleaning button, the
    // store's line and the about text; the hidden code view.
    settings.needCertification = true;
    Set("isFirstStart", "0");
    Set("isAgeOver18", "1");
    Set("infoTrueAdsTimesAfterV240", "5");
    Restart();
    Wait(3.0f);  // the toasts are gone
    Tap("Main/ClickToShowSettingView");
    Visit("Setting");
    Tap("Setting/panel/ClickBgMusicOnBtn");
    Tap("Setting/panel/ClickEffectMusicOnBtn");
    Visit("Setting");  // the off faces
    Tap("Setting/panel/ClickToCleanAdsCache");
    Visit("MsgShow");
    Wait(3.0f);
    for (int i = 0; i < 20; ++i) Tap("Setting/panel/ClickEggBtn");
    Visit("MsgShow");
    Tap("Setting/panel/ClickEggABOKBtn");
    Visit("EggABOK");
    Tap("EggABOK/panel/ClickEggViewBtnOK");
    Wait(3.0f);

    // Taking the save along: the empty list of restore points, an export, the question before
    // its import, and the list with the restore point the import left and its question.
    Tap("Main/ClickToShowSettingView");
    Tap("Setting/panel/ClickShowRestorePoints");
    Visit("RestorePointsView");
    Tap("RestorePointsView/panel/ClickCloseBtn");
    Tap("Setting/panel/ClickExportSaveCode");
    Visit("MsgShow");
    Wait(3.0f);
    Tap("Setting/panel/ClickImportSaveCode");
    Visit("SaveReplace");
    Tap("SaveReplace/panel/ClickOkBtn");
    Frames(2);  // the game starts again on the imported save
    Tap("Main/ClickToShowSettingView");
    Tap("Setting/panel/ClickShowRestorePoints");
    Visit("RestorePointsView");
    Tap("restorePoint0/ClickRestoreBtn0");
    Visit("SaveReplace");
    Tap("SaveReplace/panel/ClickCancelBtn");
    Tap("Setting/panel/ClickCloseBtn");

    // The linking view: the ring, a code checked, codes made, the help.
    Tap("Main/ClickMoreGameBtn");
    Visit("MoreGame");
    Tap("MoreGameIcon5/content/ClickGameIconBtn");
    Visit("activeNowGameArea");
    Tap("ClickNowGameOKBtn");
    Visit("MsgShow");
    Tap("ClickBackBtn");
    Tap("ClickSelectOtherGame");
    Visit("activeOtherGameArea");
    for (const char* id : {"01000000", "09000000", "02000000"}) {
      Tap("ClickOtherGameCleanBtn");
      for (const char* c = id; *c != '\0'; ++c) {
        Tap(std::string("activeOtherGameArea/ClickOtherGameNumBtn") + *c);
      }
      Tap("ClickOtherGameOKBtn");
      Visit("activeOtherGameArea");
    }
    Tap("ClickBackBtn");
    Tap("ClickNoticeBtn");
    Visit("noticeArea");
    Tap("MoreGame/panel/ClickCloseBtn");
    Wait(3.0f);

    // The first start of a store build that asks for the privacy agreement: the agreement, its
    // refusal, then the health notice.
    settings.needPrivacyAgree = true;
    Set("isFirstStart", "1");
    Restart();
    Visit("PrivacyAgree");
    Tap("PrivacyAgree/panel/ClickCancelBtn");
    Visit("MsgShow");
    Tap("PrivacyAgree/panel/ClickOkBtn");
    Visit("FirstStart");
    Tap("FirstStart/panel/ClickOKBtn");
    // Agreed, and refused at the last check: the next start asks for the certification on the
    // local service's panel.
    Set("isAgeOver18", "-1");
    Restart();
    Visit("Certification");
    Tap("Certification/panel/ClickCertAdultBtn");
    Frames(1);
    settings.needCertification = false;
    settings.needPrivacyAgree = false;

    // An edited save: the punishment and its count of presses.
    Tamper("coinNum", "99999");
    Restart();
    Visit("CheatPunish");
    Tap("CheatPunish/panel/ClickBtn");
    Visit("CheatPunish");
  }
};

}  // namespace quorvel::testing
