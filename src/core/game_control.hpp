// GameControl: the controller of the game scene and the only owner of persistent state. It loads
// the save, runs the start-up sequence and the frame loop, guards key values with shadow copies,
// and creates every view. Its operations are defined in the folder of the subsystem that owns
// them: core/ (save, guarded values, start-up, frame loop, day, cheat), ui/ (main screen, toasts,
// sound, red dots), growth/ (hero attributes), and so on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_table.hpp"
#include "core/services.hpp"
#include "engine/scene.hpp"
#include "growth/hero_property.hpp"
#include "text/language.hpp"

namespace quorvel {

class AutoAddCoin;
class CheatPunish;
class EggABOK;
class FirstStart;
class HoldingOn;
class Fight;
class MoreGame;
class OffLine;
class PrivacyAgree;
class Setting;
class Shop;
class SkillView;
class Thanks;
class TimeFly;

enum class BgMusicType : int32_t { Empty = 0, Main = 1, Fight = 2 };
enum class DropType : int32_t { Coin = 0, Diamond = 1 };
// The reward a rewarded-ad request is for.
enum class TouchAdsType : int32_t {
  Empty = 0,
  ShopDiamond = 1,
  AutoAddCoinTime = 2,
  FightWinRewardMul = 3,
  FightLoseContinue = 4,
  OffLine = 5,
  SkillReset = 6,
};
enum class EffectMusicType : int32_t {
  ClickBtn = 0,
  FightWin = 1,
  FightLose = 2,
  Attack = 3,
  Coin = 4,
  PerfectHit = 5  // a swing of 85 % or more
};

// The guarded values, one row each in the guarded table (core/guarded_values.cpp).
enum class Guarded : uint8_t {
  CoinNum,
  DiamondNum,
  NowStage,
  AutoAddCoinLeftTime,
  AutoAddCoinMulLevel,
  InfoTrueAdsTimesToday,
  InfoTrueAdsTimesAfterV240,
  InfoFreeAdsTimes,
  FreeAdsNeedTimes,
  TimeFlyUsedTimesToday,
  TimeFlyUsedTimesTotal,
  TimeFlyUsedFreeTimesTotal,
  ShopDiamondLevel,
  ShopDiamondTimeUsed,
  ShopBuffLevel,
  ShopBuffBuyTimes,
  ShopCoinBuyTimes,
  AxeLevel,
  SkillLevel,
  SkillPointNum,
  CheatTimes,
  OfflineCoinNumSave,
  InGameLastTime,
  InGameLastDay,
  Count,
};

inline constexpr int kAxeCount = 12;
inline constexpr int kSkillCount = 9;
inline constexpr int kMoreGameCount = 10;
// Levels of the aim talent each linked game gives.
inline constexpr int32_t kAimLevelsPerLinkedGame = 10;
// The most coins, diamonds or pending offline coins a save holds.
inline constexpr int64_t kLedgerMax = 9'000'000'000'000'000'000;

// What the host does for the game: reloading the scene after the save was erased.
class SceneHost {
 public:
  virtual ~SceneHost() = default;
  // Loads the named scene anew after the current frame.
  virtual void LoadScene(std::string_view name) = 0;
};

// Main-screen widgets, set by the main screen template.
struct MainScreenRefs {
  NodeHandle mainFightBtnText, mainAxeBtnText, mainShopBtnText, mainSettingBtnText,
      mainTimeFlyBtnText;
  NodeHandle coinNumText, diamondNumText;
  NodeHandle stageText, stageTargetText;
  NodeHandle autoAddCoinNumText, autoAddCoinLeftTimeText, autoAddCoinMulText;
  NodeHandle mainAxeInHeroObj;
  NodeHandle moreGameEnterBtn;
  // The main buttons; each gets its handler when the view it opens exists (WireMainButtons).
  NodeHandle fightBtn, axeBtn, skillBtn, shopBtn, settingBtn, timeFlyBtn, autoAddCoinBtn;
  NodeHandle autoAddCoinRedDotObj, shopRedDotObj, axeRedDotObj, skillRedDotObj;
  // Screen areas that views open in.
  NodeHandle axeViewArea, skillViewArea, shopViewArea, settingViewArea, autoAddCoinViewArea,
      offLineArea, thanksArea, msgArea, holdingOnArea;
  // Battle layers: the fight, its effects and shots, floating texts, results and dialogs, and
  // the flying rewards.
  NodeHandle fightViewArea, effectArea, hurtArea, fightResultViewArea, dropArea;
};

class GameControl final : public Behaviour {
 public:
  // Creation: loads the whole save (GetCustomData).
  GameControl(Services services, SceneHost& host, MainScreenRefs screen);

  void Start() override;           // the start-up sequence
  void Update(float dt) override;  // the frame loop
  void OnDestroy() override;

  // --- Save store (core/save_store.cpp) ---
  static std::span<const SaveRow> SaveTable();
  std::string ChangeNameAToB(std::string_view key) const;
  void GetCustomData();
  // Every saved field by name, lists as arrays, in save-table order.
  void VisitSavedFields(const SavedFieldVisitor& visitor) const;
  // The commits of one action: while a batch lives, the commits its writes ask for wait, and
  // its end commits them together, so that a killed game keeps all of the action or none of it.
  // Batches nest; the outermost one commits.
  class CommitBatch {
   public:
    explicit CommitBatch(GameControl& control);
    ~CommitBatch();
    CommitBatch(const CommitBatch&) = delete;
    CommitBatch& operator=(const CommitBatch&) = delete;

   private:
    GameControl& control_;
  };

  // --- Guarded values (core/guarded_values.cpp) ---
  void UpdateCoinNum(int64_t numAdd);
  void UpdateDiamondNum(int64_t numAdd);
  void UpdateNowStage(int32_t stageAdd);
  void UpdateAutoAddCoinLeftTime(int32_t addTime);
  void UpdateAutoAddCoinMulLevel(int32_t addLv);
  void UpdateInfoTrueAdsTimesToday(int32_t addValue);
  void UpdateInfoTrueAdsTimesAfterV240(int32_t addValue);
  void UpdateInfoFreeAdsTimes(int32_t addValue);
  void UpdateFreeAdsNeedTimes(int32_t addValue);
  void UpdateTimeFlyUsedTimesToday(int32_t addValue);
  void UpdateTimeFlyUsedTimesTotal(int32_t addValue);
  void UpdateTimeFlyUsedFreeTimesTotal(int32_t addValue);
  void UpdateShopDiamondLevel(int32_t addNum);
  void UpdateShopDiamondTimeUsed(int32_t addNum);
  void UpdateShopBuffLevel(int32_t addNum);
  void UpdateShopBuffBuyTimes(int32_t addNum);
  void UpdateShopCoinBuyTimes(int32_t addNum);
  void UpdateAxeLevel(int32_t axeId, int32_t addNum);
  void UpdateSkillLevel(int32_t skillId, int32_t addNum);
  void UpdateSkillPointNum(int32_t addNum);
  void UpdateCheatTimes(int32_t addNum);
  void UpdateOfflineCoinNumSave(int64_t newValue);
  void UpdateInGameLastTime(int32_t newTime);
  void CheatCheck();

  int64_t GetCoinNum() const { return coinNum; }
  int64_t GetDiamondNum() const { return diamondNum; }
  int32_t GetNowStage() const { return nowStage; }
  int32_t GetCheatTimes() const { return cheatTimes; }
  int32_t GetInfoTrueAdsTimesToday() const;
  int32_t GetInfoTrueAdsTimesAfterV240() const;
  int32_t GetTimeFlyUsedTimesToday() const;
  int32_t GetTimeFlyUsedTimesTotal() const;
  int32_t GetTimeFlyUsedFreeTimesTotal() const;
  int32_t GetAutoAddCoinLeftTime() const { return autoAddCoinLeftTime; }
  int32_t GetAutoAddCoinMulLevel() const { return autoAddCoinMulLevel; }
  int32_t GetShopDiamondTimeUsed() const { return shopDiamondTimeUsed; }
  int32_t GetShopBuffLevel() const { return shopBuffLevel; }
  int32_t GetAxeLevel(int32_t axeId) const { return axeLevel[axeId]; }
  const std::string& GetAxeProperty(int32_t axeId) const { return axeProperty[axeId]; }
  const std::string& GetAxeLock(int32_t axeId) const { return axeLock[axeId]; }
  int32_t GetAxeUsedId() const { return axeUsedId; }
  int32_t GetSkillLevel(int32_t skillId) const { return skillLevel[skillId]; }
  int32_t GetSkillPointNum() const { return skillPointNum; }
  int32_t GetQqEgg1() const { return qqEgg1; }
  int32_t GetQqEgg2() const { return qqEgg2; }
  // 0 for an id outside 1 to 10, which has no slot.
  int32_t GetMoreGameConnect(int32_t gameId1toN) const {
    return gameId1toN >= 1 && gameId1toN <= kMoreGameCount ? moreGameConnect[gameId1toN - 1] : 0;
  }

  // --- Plain saved values (core/save_store.cpp) ---
  void UpdateStartGameTimes(int32_t addValue);
  void UpdateUserId(const std::string& newValue);
  void UpdateIsFirstStart(int32_t newValue);
  void UpdateIsAgeOver18(int32_t newValue);
  void UpdateIsPrivacyAgreed(int32_t newValue);
  void UpdateIsCheatPunish(int32_t newValue);
  void UpdateQqEgg1(int32_t newValue);
  void UpdateQqEgg2(int32_t newValue);
  void UpdateMoreGameConnect(int32_t gameId1toN, int32_t newValue);
  const std::string& GetUserId() const { return userId; }
  // The last `count` characters of the player's id when there are that many and all are ASCII
  // digits; empty otherwise (the id is a plain saved text, which an edit may have changed).
  std::string_view GetUserIdDigits(size_t count) const;
  int32_t GetStartGameTimes() const { return startGameTimes; }
  int32_t GetIsCheatPunish() const { return isCheatPunish; }
  int32_t GetIsFirstStart() const { return isFirstStart; }
  int32_t GetIsAgeOver18() const { return isAgeOver18; }
  int32_t GetIsPrivacyAgreed() const { return isPrivacyAgreed; }
  bool GetIsInCN() const { return isInCN; }
  bool GetNeedCertification() const { return needCertification; }

  // --- Start-up and frame loop (core/game_control.cpp) ---
  // Why the frame loop stands still. Each reason has one owner, who sets and clears only it: the
  // host's screen wiring, the punishment's erase mode, the open privacy agreement.
  enum class PauseReason : uint8_t { Host, CheatErase, PrivacyAgree };
  void UpdateIsGamePause(bool newState) { UpdateGamePause(PauseReason::Host, newState); }
  void UpdateGamePause(PauseReason reason, bool paused);
  bool GetIsGamePause() const { return pauseReasons != 0; }
  bool GetIsGamePause(PauseReason reason) const { return (pauseReasons & PauseBit(reason)) != 0; }
  void UpdateMainAxeInHeroSprite();
  void OldVesionBefore247();
  // The player id: UTC ticks followed by a random number from 1000 to 9998.
  std::string MakeUserId();

  // --- Day rollover (core/day.cpp) ---
  void UpdateInGameLastDay(bool onlyTimeFlyReset);

  // --- Cheat punishment and clock check (core/cheat.cpp) ---
  void ShowCheatPunishView();
  void GetWebTimeToCheatCheck();
  CheatPunish* GetCheatPunishView() const;
  // Erases the save and loads the game scene anew (the punishment's erase mode).
  void EraseSaveAndRestart();

  // --- Main screen, toasts, sound, red dots (ui/) ---
  void InitUITextLanguage();
  // Gives the main buttons their click handlers.
  void WireMainButtons();
  void ShowMsg(const std::string& s);
  void ShowHoldingOnView();
  void DeleteHoldingOnView();
  void PlayBgMusic(BgMusicType bgMusicType);
  void PlayEffectMusic(EffectMusicType effectMusicType);
  void UpdateSettingBgMusic(int32_t value);
  void UpdateSettingEffectMusic(int32_t value);
  int32_t GetSettingBgMusic() const { return settingBgMusic; }
  int32_t GetSettingEffectMusic() const { return settingEffectMusic; }
  void UpdateAutoAddCoinBtnRedDotShow();
  void UpdateShopRedDotShow();
  void UpdateAdsRedDotShow();

  // --- Rewarded ads and the thank-you letter (economy/ads.cpp, economy/thanks.cpp) ---
  // The ad service's set-up at creation: ids from the settings, channel, initialise, listener
  // and the first load.
  void SetUpAds();
  void SetChannel();
  void CreateAdListener();
  void LoadAds();
  bool AdsisReady() const;
  // A request for the reward of `type` (the pending type, then ShowAds). Ignored while a video
  // plays, a reward is on its way or a letter is open: the first request keeps what it pays.
  void RequestAds(TouchAdsType type);
  void ShowAds();
  // Grants the reward of `adsType`: after a real ad (isTrueAds) only if the minimum watching
  // time passed since the request, which is when the ad is counted and the cool-down starts.
  void RewardAds(bool isTrueAds, TouchAdsType adsType);
  void ShowThanks(bool _needAutoClickGetBtn);
  void UpdateAdsGetLastTime(int32_t addValueToNowtime);
  void ClickAdsToFightWinRewardMul();
  void ClickAdsToFightLoseContinue();
  int32_t GetInfoTrueAdsTimesTodayMax() const { return infoTrueAdsTimesTodayMax; }
  int32_t GetInfoFreeAdsTimes() const { return infoFreeAdsTimes; }
  int32_t GetAdsCDTime() const { return adsCDTime; }
  int32_t GetAdsGetLastTime() const { return adsGetLastTime; }
  int32_t GetAdsCDTimeLeft() const { return adsCDTimeLeft; }
  bool IsFreeAds() const { return freeAdsNeedTimes <= 0; }
  TouchAdsType GetTouchAdsType() const { return touchAdsType; }
  // The type a shown video or a pending reward will pay; Empty when none is under way.
  TouchAdsType GetPendingAdsType() const {
    return isAdsVideoShowing || isAdsRewardPending ? videoAdsType : TouchAdsType::Empty;
  }
  Thanks* GetThanksView() const;
  // The letter's confirm: it goes, then its reward is dispatched.
  void CloseThanksView();

  // --- Idle income and speed-up (economy/auto_add_coin.cpp) ---
  // The accrual step of every unpaused frame: pays each whole second since the play clock,
  // silently up to 120 s, through the offline reward beyond.
  void ActiveAutoAddCoin();
  void UpdateAutoAddCoinNumShow();
  void ClickToShowAutoAddCoinView();
  // Closes the open speed-up view. It is forgotten at once: a closed view lingers until the
  // frame ends and must not count as open meanwhile.
  void CloseAutoAddCoinView();
  void ClickAdsToAddAutoAddCoinTime();
  void AdsSucessToAddAutoAddCoinTime();
  // The speed-up multiplier m = 2 + 0.2 * level, in single precision.
  float GetAutoAddCoinMul() const;
  float GetAutoAddCoinFirstMul() const { return autoAddCoinFirstMul; }
  float GetAutoAddCoinAddMul() const { return autoAddCoinAddMul; }
  AutoAddCoin* GetAutoAddCoinView() const;

  // --- Offline reward (economy/off_line.cpp) ---
  // Opens the offline view with `_coinNum` added to the amount still waiting in the save.
  void ShowOffLineView(int32_t _offLineTime, int64_t _coinNum);
  // At start-up: an amount not yet claimed when the game last ran is offered again.
  void ReOpenPendingOffLineView();
  // Takes back the offline coins added since the clock was last found right: the absence that
  // earned them was measured on a false clock.
  void WithdrawUncheckedOfflineCoins();
  void ClickAdsToDoubleOffLineReward();
  void GetOffLineReward();
  OffLine* GetOffLineView() const;

  // --- Shop (economy/shop.cpp) ---
  // The main screen's shop button: an open shop is closed first, so one shop is open at most.
  void ClickToShowShopView();
  void SetShopViewObjToNull();
  Shop* GetShopView() const;  // the open shop, or null (also while a closed one waits to go)
  void ClickAdsToGetDiamond();
  // The diamond claim a watched ad pays: nothing once the day's claims are used.
  void AdsSucessToGetDiamond();
  int32_t GetShopDiamondTimeDailyMax() const { return shopDiamondTimeDailyMax; }
  int32_t GetShopDiamondLevel() const { return shopDiamondLevel; }
  int32_t GetShopBuffBuyTimes() const { return shopBuffBuyTimes; }
  int32_t GetShopCoinBuyTimes() const { return shopCoinBuyTimes; }
  // Diamond claims left today, at least 0.
  int32_t GetShopDiamondLeftTimes() const;
  // What the shop pays and asks for now, from the counts as they stand.
  int64_t GetShopDiamondRewardNum() const;
  int64_t GetShopBuffCostNum() const;
  int64_t GetShopCoinRewardNum() const;                    // one purchase's coins
  int64_t GetShopCoinBuyCostNum(int32_t purchases) const;  // 1 or 10 purchases at once

  // --- Time skip (economy/time_fly.cpp) ---
  // The main screen's time-skip button: replaces an open time-skip view with a new one.
  void ClickMainTimeFlyBtn();
  TimeFly* GetTimeFlyView() const;  // the open time-skip view, or null
  void SetTimeFlyViewObjToNull();
  int32_t GetTimeFlyCanUsedTimesTodayMax() const { return timeFlyCanUsedTimesTodayMax; }
  int32_t GetTimeFlyCanUsedTimesTotalMax() const { return timeFlyCanUsedTimesTotalMax; }

  // --- Stage progress (battle/stage.cpp) ---
  void UpdateStageTarget();

  // --- Battle (battle/fight.cpp, battle/fight_result.cpp, battle/drop.cpp) ---
  // The main screen's fight button: opens a fight unless one is open.
  void ClickToShowFightView();
  Fight* GetFightViewObj() const;  // the open fight, or null
  // Rewarded-ad successes: the revive of a lost fight, the multiplied claim of a won one. Each
  // does nothing without an open fight and its result view.
  void AdsSucessToFightLoseContinue();
  void AdsSucessToFightWinRewardMul();
  // Pays `dropNum` as `objNum` icons bursting from `pos` (radius `r`) in `area` (the drop layer
  // when empty); each credits its share when it reaches its counter.
  void DropShow(DropType dropType, int64_t dropNum, int32_t objNum, Vec2 pos, float r,
                NodeHandle area = {});
  // Credits every icon still in flight at once: the game is closing.
  void CreditFlyingRewards();

  // --- Hero attributes (growth/hero_property.cpp) ---
  void InitHeroProperty();
  const HeroProperty& GetHeroProperty() const { return heroProperty; }
  int64_t GetAxeLevelTotal() const { return heroProperty.axeLevelTotal; }
  int32_t GetPropertyHpHelp() const { return heroProperty.propertyHpHelp; }
  int32_t GetPropertyAtkHelp() const { return heroProperty.propertyAtkHelp; }
  int32_t GetPropertyCritHelp() const { return heroProperty.propertyCritHelp; }
  int32_t GetPropertyCritHurtHelp() const { return heroProperty.propertyCritHurtHelp; }
  static int32_t GetAxeUnlockStageTable(int32_t propertyStage, int32_t axeId);
  static int32_t GetPropertyHpTable(int32_t quality);
  static int32_t GetPropertyAtkTable(int32_t quality);
  static int32_t GetPropertyVampiricTable(int32_t quality);
  static int32_t GetPropertyDodgeTable(int32_t quality);
  static int32_t GetPropertyDmgReduceTable(int32_t quality);
  static int32_t GetPropertyFinalHurtTable(int32_t quality);
  static int32_t GetPropertyStunTable(int32_t quality);
  static int32_t GetPropertyHpHelpTable(int32_t quality);
  static int32_t GetPropertyAtkHelpTable(int32_t quality);
  static float GetPropertyHpFactorTable(int32_t axeId);
  static float GetPropertyAtkFactorTable(int32_t axeId);

  // --- Talents (growth/skill_control.cpp, growth/skill_view.cpp) ---
  // Balance tables, indexed by talent id 0 to 8.
  static int32_t GetSkillCostTable(int32_t skillId);      // points per level
  static int32_t GetSkillMaxLevelTable(int32_t skillId);  // 0 = no limit
  static int32_t GetSkillValueInitTable(int32_t skillId);
  static int32_t GetSkillValueAddTable(int32_t skillId);
  // Initial + per level x level (saturating).
  static int32_t GetSkillValueAtLevel(int32_t skillId, int32_t level);
  // The stored level plus the bonus levels: talent 2 + 10 per linked game (at most 5 count),
  // talent 8 + 5 with the first hidden bonus and + 15 with the second.
  int32_t GetSkillLevelEffective(int32_t skillId) const;
  // The effective level, talent 2's limited to its maximum (50): the level values are taken at.
  int32_t GetSkillLevelCapped(int32_t skillId) const;
  // The value at the capped level (battle, stage skip, coin income through its bonus levels).
  int32_t GetSkillValue(int32_t skillId) const;
  // Talents 3, 4, 6 and 7 need the stored level of talent id - 3 at 10 or more.
  bool GetSkillConditionMet(int32_t skillId) const;
  // Enough points, not at the maximum (effective level), prerequisite met.
  bool GetSkillCanUpgrade(int32_t skillId) const;
  // Talent points earned by reaching `stage`: one per five stages, rounded down.
  static int32_t GetSkillPointsEarned(int32_t stage);
  // The main-screen talent red dot: lit when any talent is upgradable.
  void UpdateSkillRedDot();
  // At start: points := floor(stage / 5) - points spent, up or down.
  void CorrectSkillPointNum();
  void ClickToShowSkillView();
  void ReOpenSkillView();
  // The talent reset's ad request: refused with the seconds left while the ad cool-down runs.
  void ClickSkillResetBtn();
  void AdsSucessToSkillReset();
  SkillView* GetSkillView() const;  // the open talent view, or null
  // Linked games: the count of listed games whose slot holds 1, limited to the maximum (5)
  // unless canOverMax.
  void UpdateMoreGameConnectNum();
  int32_t GetMoreGameConnectNum(bool canOverMax) const;
  int32_t GetMoreGameConnectNumMax() const { return moreGameConnectNumMax; }

  // --- Axes (growth/axe_control.cpp, growth/axe_view.cpp) ---
  // Coins for `upgradeTimes` levels bought from `level`: the sum over i of
  // ceil((level + i)^2 * 0.75 + 49), each term in single precision; 0 for no levels.
  static int64_t GetAxeUpgradeCost(int32_t level, int32_t upgradeTimes);
  // The axe level at which property slot `order` (0..4) opens.
  static int32_t GetAxeUnlockPropertyTable(int32_t order);
  // The number of property slots open at `level` (0..5).
  static int32_t GetAxeOpenPropertyNum(int32_t level);
  int32_t GetAxeUpgradeLevel() const { return axeUpgradeLevel; }
  void UpdateAxeUpgradeLevel(int32_t newLevel);
  void UpdateAxeUsedId(int32_t newId);
  // The cheapest upgrade at the multiplier among axe 0 and the unlocked axes that follow it;
  // the axe red dot is refreshed against it.
  void UpdateAxeUpgradeNeedCoinLeast();
  int64_t GetAxeUpgradeNeedCoinLeast() const { return axeUpgradeNeedCoinLeast; }
  void UpdateAxeRedDot();
  void UpdateAxeProperty(int32_t axeId, const std::string& newProperty);
  void UpdateAxeLock(int32_t axeId, const std::string& newLock);
  std::string GetAxeSprite(int32_t axeId) const;
  // The main screen's axe button: opens the axe list.
  void ClickToShowAxeView();

  // --- First start, privacy agreement and age certification (extras/first_start.cpp,
  //     extras/privacy_agree.cpp, extras/certification_control.cpp) ---
  void ShowFirstStartView();
  // Closes the health notice if it is open, without a click, marking it seen.
  void CloseFirstStartView();
  FirstStart* GetFirstStartView() const;
  void ShowTapCertificationView(bool _needTapFastCertification);
  void ShowIosPrivacyAgreeView();

  // --- Settings view (extras/setting.cpp) ---
  void ClickToShowSettingView();

  // --- Hidden bonuses (extras/egg_abok.cpp) ---
  void ShowEggABOKView();
  EggABOK* GetEggABOKView() const;

  // --- Cross-game linking and links (extras/more_game.cpp) ---
  void ClickMoreGameBtn();
  // Opens `link` in the device's browser when it is an https:// address; anything else is
  // refused with a log line.
  void OpenLink(const std::string& link);
  int32_t GetMoreGameNowGameID() const { return moreGameNowGameID; }
  // The first game of the Android list that is not this one: the help text's example.
  int32_t GetMoreGameNoticeTargetGameID() const;
  MoreGame* GetMoreGameView() const;

  // --- Access for the hosts and the runner ---
  const Services& services() const { return services_; }
  const MainScreenRefs& screen() const { return screen_; }
  const Language& language() const { return *language_; }
  float GetMainAxeInHeroTime() const { return mainAxeInHeroTime; }
  int32_t GetCheatDataAddValue() const { return cheatDataAddValue; }
  int32_t GetCheatDoubleDataAddValue() const { return cheatDoubleDataAddValue; }
  int32_t GetCheatDataMulValue() const { return cheatDataMulValue; }
  bool GetNeedGetWebTimeToCheatCheck() const { return needGetWebTimeToCheatCheck; }
  bool GetIsAdsCDFinished() const { return isAdsCDFinished; }

 private:
  friend struct SaveTableAccess;
  // Add an amount, set a new value, move a stamp forward, or rewrite the value with its shadows
  // at its own encoding (the day's reset to zero, the repair of a stamp in the future).
  enum class GuardedMode : uint8_t { Add, SetValue, Advance, Rewrite };

  // The one guarded-write algorithm: the change (add an amount, set a new value, or move a stamp
  // forward), the tamper test with its repair, and the commit. `afterWrites` runs right after the
  // value writes for the rows that refresh something there.
  void GuardedWrite(Guarded which, int32_t index, GuardedMode mode, int64_t amount,
                    const std::function<void()>& afterWrites = {});
  int32_t ShadowCheckedMin(Guarded which) const;
  enum class PlainWrite : uint8_t { OnChange, Always };
  // The unguarded writers: set the field (only when it changes, or always), write, commit.
  void UpdatePlain(std::string_view key, int32_t index, const SavedScalar& value, PlainWrite when);
  void WriteSaved(std::string_view key, int32_t index, const SaveRow& row);
  const SaveRow& RowOf(std::string_view key) const;
  void Commit();
  void UpdateStageLabels();
  void OnWebTime(const HttpResponse& response);
  void MainAxeAnimation(float dt);
  void UpdateAdsCoolDown();
  // After a clock check that found the device clock right: stamps beyond the trusted time are
  // brought back to it.
  void RepairFutureStamps(int64_t webSeconds);
  // The ad service's reward and close callbacks.
  void OnAdsRewarded();
  void OnAdsVideoClosed();
  // A saved purchase multiplier other than 1, 10, 100 or 1000 loads as 1 (growth/axe_control.cpp).
  void CheckLoadedAxeUpgradeLevel();
  static constexpr uint8_t PauseBit(PauseReason reason) {
    return static_cast<uint8_t>(1u << static_cast<uint8_t>(reason));
  }
  // The certification service's result callback.
  void OnCertificationResult(int32_t code, std::string_view message, bool useTapLogin);

  Services services_;
  SceneHost& host_;
  MainScreenRefs screen_;
  const Language* language_ = nullptr;

  // --- Build flags (from the settings) and tunable constants, set at construction, never
  //     stored ---
  bool isInCN;
  bool needCertification;
  bool needTapFastCertification;
  bool needPrivacyAgree;
  int32_t infoTrueAdsTimesTodayMax = 6;
  int32_t timeFlyCanUsedTimesTodayMax = 2;
  int32_t timeFlyCanUsedTimesTotalMax = 20;
  float autoAddCoinFirstMul = 2.0f;
  float autoAddCoinAddMul = 0.2f;
  int32_t shopDiamondTimeDailyMax = 30;
  int32_t adsCDTime = 30;
  int32_t adsCDTimeLeft = 30;
  int32_t adsTrueTimeNeed = 2;
  std::string adsErrorMsg;
  int32_t moreGameNowGameID = 2;
  std::vector<int32_t> moreGameIDListForAndroid{7, 6, 5, 4, 3, 1};
  std::vector<int32_t> moreGameIDListForIos{7, 6, 5, 4, 3};
  int32_t moreGameConnectNumMax = 5;
  // Shadow encoding (from the settings).
  int32_t cheatDataMulValue;
  int32_t cheatDataAddValue;
  int32_t cheatDoubleDataAddValue;

  // --- Saved state, in load order ---
  // Daily and lifetime ad and time-skip counters.
  int32_t infoTrueAdsTimesToday = 0;
  int32_t timeFlyUsedTimesToday = 0;
  int32_t timeFlyUsedTimesTotal = 0;
  int32_t timeFlyUsedFreeTimesTotal = 0;
  // Start, player and certification.
  int32_t isFirstStart = 1;
  int32_t startGameTimes = 0;
  std::string userId;
  int32_t isAgeOver18 = 0;
  // Ledgers and progress.
  int64_t coinNum = 0;
  int64_t diamondNum = 0;
  int32_t nowStage = 1;
  // Idle income speed-up.
  int32_t autoAddCoinLeftTime = 0;
  int32_t autoAddCoinMulLevel = 0;
  // Ads.
  int32_t infoTrueAdsTimesAfterV240 = 0;
  int32_t freeAdsNeedTimes = 1;
  int32_t infoFreeAdsTimes = 0;
  // Play clock and day stamp.
  int32_t inGameLastTime = 0;
  int32_t inGameLastDay = 0;
  int32_t isPrivacyAgreed = 0;
  // Sound settings: 1 on, 0 off.
  int32_t settingBgMusic = 1;
  int32_t settingEffectMusic = 1;
  // Shop.
  int32_t shopDiamondLevel = 0;
  int32_t shopDiamondTimeUsed = 0;
  int32_t adsGetLastTime = 0;
  int32_t shopBuffLevel = 0;
  int32_t shopBuffBuyTimes = 0;
  int32_t shopCoinBuyTimes = 0;
  // Axes.
  int32_t axeUpgradeLevel = 1;
  int32_t axeUsedId = 0;
  std::vector<int32_t> axeLevel;
  std::vector<std::string> axeProperty;
  std::vector<std::string> axeLock;
  // Cheat detections.
  int32_t cheatTimes = 0;
  int32_t isCheatPunish = 0;
  // Talents.
  std::vector<int32_t> skillLevel;
  int32_t skillPointNum = 0;
  int64_t offlineCoinNumSave = 0;
  // Hidden bonuses and linked games.
  int32_t qqEgg1 = 0;
  int32_t qqEgg2 = 0;
  std::vector<int32_t> moreGameConnect = std::vector<int32_t>(kMoreGameCount, 0);
  int32_t isBeforeVersion247 = 1;
  // Shadows (S = A + V, or A + V * M for the four multiplied counters; S2 = B + V).
  int32_t infoCheatTrueCheckAdsTimesToday = 0;
  int32_t timeCheatFlyCheckUsedTimesToday = 0;
  int32_t timeCheatFlyCheckUsedTimesTotal = 0;
  int32_t timeCheatFlyCheckUsedFreeTimesTotal = 0;
  int64_t coinCheatNumCheck = 0;
  int64_t diamondCheatNumCheck = 0;
  int32_t nowCheatStageCheck = 0;
  int32_t autoCheatAddCheckCoinLeftTime = 0;
  int32_t autoCheatAddCheckCoinMulLevel = 0;
  int32_t infoCheatTrueCheckAdsTimesAfterV240 = 0;
  int32_t freeCheatAdsCheckNeedTimes = 0;
  int32_t infoCheatFreeCheckAdsTimes = 0;
  int32_t inCheatGameCheckLastTime = 0;
  int32_t inCheatGameCheckLastDay = 0;
  int32_t shopCheatDiamondCheckLevel = 0;
  int32_t shopCheatDiamondCheckTimeUsed = 0;
  int32_t shopCheatBuffCheckLevel = 0;
  int32_t shopCheatBuffCheckBuyTimes = 0;
  int32_t shopCheatCoinCheckBuyTimes = 0;
  std::vector<int32_t> axeCheatLevelCheck;
  int32_t cheatCheatTimesCheck = 0;
  std::vector<int32_t> skillCheatLevelCheck;
  int32_t skillCheatPointCheckNum = 0;
  int64_t offlineCheatCoinCheckNumSave = 0;
  int64_t coinDoubleNumCheat = 0;
  int64_t diamondDoubleNumCheat = 0;
  int32_t nowDoubleStageCheat = 0;

  // --- Memory only ---
  int32_t commitBatchDepth = 0;  // CommitBatch objects alive
  bool commitDeferred = false;   // a commit waits for the outermost batch's end
  uint8_t pauseReasons = 0;      // one bit per PauseReason
  bool isAdsCDFinished = false;
  bool needGetWebTimeToCheatCheck = false;
  int32_t lastDayTemp = 0;
  float mainAxeInHeroTime = 0.0f;
  Ref<CheatPunish> cheatPunishViewObj;
  Ref<Fight> fightViewObj;
  // Web-time checks in flight, and the back-off after a failed one (seconds of play time).
  std::vector<HttpRequestId> webTimeRequests;
  double webTimeRetryAt = 0.0;
  float webTimeRetryDelay = 0.0f;
  // Offline coins added to the pending amount since a clock check last found the clock right.
  int64_t offlineCoinsUnchecked = 0;
  // Hero attributes, recomputed by InitHeroProperty.
  HeroProperty heroProperty;
  // Axes: the cheapest upgrade at the multiplier.
  int64_t axeUpgradeNeedCoinLeast = 0;
  // Rewarded ads: the request under way and what its video or letter will pay.
  TouchAdsType touchAdsType = TouchAdsType::Empty;
  TouchAdsType videoAdsType = TouchAdsType::Empty;  // captured when the video was shown
  bool isAdsVideoShowing = false;                   // shown, not yet closed
  bool isAdsRewardPending = false;                  // rewarded, waiting for its dispatch
  bool isAdsVideoRewarded = false;                  // the shown video's one reward has come
  std::string adsGameID;
  std::string adsGameSecret;
  std::string adsSceneID;
  int32_t adsStartTime = 0;
  int32_t adsEndTime = 0;
  Ref<Thanks> thanksObj;
  // Idle income and offline reward.
  Ref<AutoAddCoin> autoAddCoinViewObj;
  Ref<OffLine> offLineObj;
  // Shop (economy/shop.cpp): the open shop.
  Ref<Shop> shopViewObj;
  // Time skip (economy/time_fly.cpp): the open time-skip view.
  Ref<TimeFly> timeFlyViewObj;
  // Talents and linked games.
  Ref<SkillView> skillViewObj;
  int32_t moreGameConnectNum = 0;
  // First start, privacy agreement, settings, hidden code and linking views.
  Ref<FirstStart> firstStartObj;
  Ref<PrivacyAgree> privacyAgreeObj;
  Ref<Setting> settingViewObj;
  Ref<EggABOK> eggABOKObj;
  Ref<MoreGame> moreGameViewObj;
  // The certification service outlives this controller: its callback holds only a weak
  // reference to this, and goes quiet once the controller is gone.
  std::shared_ptr<GameControl*> certificationSelf;
};

}  // namespace quorvel
