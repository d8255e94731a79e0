// GameControl's composition: the subsystems over their state, the events that tie them together,
// the start-up sequence, the frame loop, the tamper test of every guarded value at start and the
// main buttons' handlers.
#include "app/game_control.hpp"

#include <functional>
#include <utility>

#include "app/game_state.hpp"
#include "battle/fight_control.hpp"
#include "core/clock_check.hpp"
#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "economy/time_fly_control.hpp"
#include "extras/extras_control.hpp"
#include "growth/axe_control.hpp"
#include "growth/skill_control.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"

namespace quorvel {

// The state first: the save loads into it as the ledger is created.
struct GameControl::Subsystems {
  // Members are built in declaration order, so state exists before save takes references into it
  // and before the controllers take theirs. The parts pointer may only be stored here: its entries
  // for the subsystems are filled in after this constructor returns, so one subsystem must not
  // call another while being constructed.
  Subsystems(const Services& services, const GameParts* parts)
      : save(services, state.ledger, state.shadows, BindSaveFields(state)),
        clockCheck(parts),
        screen(parts),
        sound(parts, state.sound),
        ads(parts, state.ads),
        idle(parts, state.idle),
        shop(parts, state.shop),
        timeFly(parts),
        axes(parts, state.axes),
        skills(parts, state.skills),
        fight(parts),
        extras(parts, state.extras) {}

  // Declared first also means destroyed last, so the references and the save's field pointers into
  // it stay valid through the other members' destructors.
  GameState state;
  SaveLedger save;
  ClockCheck clockCheck;
  Screen screen;
  Sound sound;
  AdsControl ads;
  IdleIncome idle;
  ShopControl shop;
  TimeFlyControl timeFly;
  AxeControl axes;
  SkillControl skills;
  FightControl fight;
  ExtrasControl extras;
};

// Works in two steps: the scene-side parts are set, then the subsystems are built over parts_ and
// their addresses entered in it. Several pointers lead back into this object, so it must stay at
// one address.
GameControl::GameControl(Scene& scene, Services services, SceneLoader& loader,
                         MainScreenRefs screen)
    : services_(services), screen_(screen) {
  parts_.scene = &scene;
  parts_.timers = this;
  // Points at the member copy, as for screen_ below; the by-value parameters are gone when the
  // constructor returns.
  parts_.services = &services_;
  parts_.loader = &loader;
  parts_.pause = &pause_;
  parts_.mainScreen = &screen_;
  subsystems_ = std::make_unique<Subsystems>(services_, &parts_);
  Subsystems& s = *subsystems_;
  parts_.save = &s.save;
  parts_.clockCheck = &s.clockCheck;
  parts_.screen = &s.screen;
  parts_.sound = &s.sound;
  parts_.ads = &s.ads;
  parts_.idle = &s.idle;
  parts_.shop = &s.shop;
  parts_.timeFly = &s.timeFly;
  parts_.axes = &s.axes;
  parts_.skills = &s.skills;
  parts_.fight = &s.fight;
  parts_.extras = &s.extras;
  // Comes after the last pointer is filled in, because WireEvents and the two calls after it
  // already go through the accessors.
  SetParts(&parts_);
  WireEvents();
  axes().CheckLoadedAxeUpgradeLevel();
  ads().SetUpAds();
}

// Defaulted here because Subsystems is only declared in the header, and unique_ptr needs the
// complete type to delete it.
GameControl::~GameControl() = default;

void GameControl::WireEvents() {
  save().SetEvents({
      .coinsChanged =
          [this] {
            screen().UpdateCoinNumShow();
            axes().UpdateAxeRedDot();
          },
      .diamondsChanged = [this] { screen().UpdateDiamondNumShow(); },
      .stageChanged =
          [this](int32_t oldStage) {
            battle().UpdateStageLabels();
            idle().UpdateAutoAddCoinNumShow();
            idle().UpdateAutoAddCoinBtnRedDotShow();
            shop().UpdateShopRedDotShow();
            axes().UpdateAxeUpgradeNeedCoinLeast();
            skills().EarnSkillPoints(oldStage);
          },
      .tampered = [this] { screen().ShowCheatPunishView(); },
  });
  clockCheck().SetEvents({
      .newDay =
          [this] {
            shop().OnNewDay();
            ads().OnNewDay();
          },
      .clockWrong =
          [this] {
            // A wrong clock and an unproven absence both withdraw the unchecked offline coins;
            // only the wrong clock also brings up the punish view. A proven absence confirms the
            // coins instead.
            idle().WithdrawUncheckedOfflineCoins();
            screen().ShowCheatPunishView();
          },
      .absenceUnproven = [this] { idle().WithdrawUncheckedOfflineCoins(); },
      .absenceProven = [this] { idle().ConfirmUncheckedOfflineCoins(); },
  });
}

void GameControl::Start() {
  screen().InitUITextLanguage();
  WireMainButtons();
  services_.device.KeepScreenOn(true);
  // The argument of these calls is a change, not a new value: 1 counts this start, while the zeros
  // below leave coins, diamonds and stage as loaded.
  save().UpdateStartGameTimes(1);
  // Made only when the save holds no id, so a returning player keeps the same one.
  if (save().GetUserId().empty()) save().UpdateUserId(save().MakeUserId());
  save().UpdateCoinNum(0);
  save().UpdateDiamondNum(0);
  save().UpdateNowStage(0);
  idle().UpdateAutoAddCoinLeftTime(0);
  idle().UpdateAutoAddCoinMulLevel(0);
  sound().UpdateSettingBgMusic(sound().GetSettingBgMusic());
  axes().InitHeroProperty();
  axes().UpdateMainAxeInHeroSprite();
  shop().UpdateShopRedDotShow();
  CheatCheck();
  axes().UpdateAxeUpgradeNeedCoinLeast();
  skills().UpdateSkillRedDot();
  skills().CorrectSkillPointNum();
  skills().UpdateMoreGameConnectNum();
  ads().UpdateInfoTrueAdsTimesAfterV240(0);
  ads().OldVesionBefore247();
  idle().ReOpenPendingOffLineView();
  extras().ShowFirstStartView();
  extras().ShowPrivacyAgreeOrCertification();
}

void GameControl::Update(float dt) {
  // A pause stops the whole frame: idle income, clock check, ad cool-down and axe animation alike.
  if (pause().GetIsGamePause()) return;
  {
    // The second's idle income and a new day's reset, when they fall in one frame: one commit.
    const SaveLedger::CommitBatch frame(save());
    idle().ActiveAutoAddCoin();
    clockCheck().UpdateInGameLastDay(false);
  }
  // The braces above have ended the batch, so changes made from here on are not part of its
  // commit.
  clockCheck().Update();
  ads().UpdateAdsCoolDown();
  screen().MainAxeAnimation(dt);
}

// Runs while the subsystems are still alive; they go only with the destructor.
void GameControl::OnDestroy() {
  services_.ads.Subscribe({});  // the services outlive this game
  extras().Shutdown();
  clockCheck().Shutdown();
}

// Sends a zero change through each guarded value's update, which tests the value without altering
// it. A new guarded value needs its own line here to be tested at start.
void GameControl::CheatCheck() {
  save().UpdateCoinNum(0);
  save().UpdateDiamondNum(0);
  save().UpdateNowStage(0);
  idle().UpdateAutoAddCoinLeftTime(0);
  idle().UpdateAutoAddCoinMulLevel(0);
  ads().UpdateFreeAdsNeedTimes(0);
  shop().UpdateShopDiamondLevel(0);
  shop().UpdateShopDiamondTimeUsed(0);
  shop().UpdateShopBuffLevel(0);
  shop().UpdateShopBuffBuyTimes(0);
  shop().UpdateShopCoinBuyTimes(0);
  for (int32_t i = 0; i < kAxeCount; ++i) axes().UpdateAxeLevel(i, 0);
  for (int32_t i = 0; i < kSkillCount; ++i) skills().UpdateSkillLevel(i, 0);
  skills().UpdateSkillPointNum(0);
  save().UpdateCheatTimes(0);
  // Asked last, so a punish flag set during the tests above counts as well as one loaded from the
  // save.
  if (save().GetIsCheatPunish() == 1) screen().ShowCheatPunishView();
}

void GameControl::WireMainButtons() {
  const std::pair<NodeHandle, std::function<void()>> handlers[] = {
      {screen_.skillBtn, [this] { skills().ClickToShowSkillView(); }},
      {screen_.fightBtn, [this] { battle().ClickToShowFightView(); }},
      {screen_.axeBtn, [this] { axes().ClickToShowAxeView(); }},
      {screen_.autoAddCoinBtn, [this] { idle().ClickToShowAutoAddCoinView(); }},
      {screen_.shopBtn, [this] { shop().ClickToShowShopView(); }},
      {screen_.timeFlyBtn, [this] { timeFly().ClickMainTimeFlyBtn(); }},
      {screen_.settingBtn, [this] { extras().ClickToShowSettingView(); }},
      {screen_.moreGameEnterBtn, [this] { extras().ClickMoreGameBtn(); }},
  };
  for (const auto& [button, onClick] : handlers) {
    // A handle that finds no node is skipped, so a scene may lack some of these buttons. The node
    // gets a whole new Button, which replaces one it already had.
    if (Node* node = scene().Get(button)) node->button = Button{onClick, true};
  }
}

}  // namespace quorvel
