// The result view: win set-up with the stage's rewards and axe news, the claim with the stage
// skip bonus and the flying rewards, the lost fight's confirm and revive, and the reward rules.
#include "battle/fight_result.hpp"

#include <algorithm>
#include <cmath>

#include "art/art.hpp"
#include "battle/fight.hpp"
#include "battle/fight_control.hpp"
#include "core/game_facts.hpp"
#include "core/game_parts.hpp"
#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "engine/builder.hpp"
#include "engine/rich_text.hpp"
#include "growth/axe_control.hpp"
#include "growth/skill_control.hpp"
#include "text/formats.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

constexpr int64_t kCoinsPerStageMinute = 300;  // coins per stage number and minute of idle income
constexpr int64_t kDiamondsPerSkippedStage = 20;
// The number of icons a payout is split into, not the amount paid.
constexpr int32_t kWinCoinIcons = 200;
constexpr int32_t kWinDiamondIcons = 50;
constexpr float kWinCoinRadius = 300.0f;
constexpr float kWinDiamondRadius = 100.0f;
constexpr float kNewsGrowTime = 0.5f;  // seconds the axe news takes to grow to full size
constexpr float kRaySpeed = 45.0f;     // degrees per second
constexpr float kNewsPlatePadding = 24.0f;

// Float to int64, truncated toward zero, stopping at the type's bounds.
int64_t TruncToInt64(float value) {
  // NaN is the one value unequal to itself. Converting it to an integer is undefined in C++, so it
  // becomes 0 before the range checks, which NaN would pass through.
  if (!(value == value)) return 0;
  // The limit sits a little below 2^63, about 9.223e18, so a float that int64 can't hold doesn't
  // reach the cast below.
  if (value >= 9.2e18f) return INT64_MAX;
  if (value <= -9.2e18f) return INT64_MIN;
  return static_cast<int64_t>(value);
}

// A stage ending in 5 lies between the won stage and the next one.
bool SkipsAFive(int32_t stage, int32_t next) {
  return stage % 10 <= 4 && next % 10 >= 6;
}

}  // namespace

// Tens are tested before fives because a multiple of ten also divides by five: stage 20 takes the
// first row, 15 the second and 7 the last.
WinStageClass GetWinStageClass(int32_t stage) {
  if (stage % 10 == 0) return {3, 10, 40};
  if (stage % 5 == 0) return {3, 5, 40};
  return {1, 1, 20};
}

// The jump stops at the next multiple of ten, so a tenth stage can't be leapt over. With a jump of
// 4, stage 3 leads to 8, but stage 7 leads to min(10, 12) = 10. From stage 10 the next ten is 20,
// so the result is 15. The sums run in 64 bits and are clamped at the end, so a stage near the
// int32 limit doesn't wrap.
int32_t NextStageAfterWin(int32_t stage, int32_t skillJumpStage) {
  const int64_t nextTen = int64_t{stage} / 10 * 10 + 10;
  const int64_t jumped = int64_t{stage} + skillJumpStage + 1;
  return SaturateTo32(std::min(nextTen, jumped));
}

// The base is stage x minutes x 300: stage 5 for 3 minutes gives 4500. The integer products
// saturate instead of wrapping. The speed-up and the talent are then applied one after the other,
// and a fraction is dropped after each. The talent step goes through a float even without a
// speed-up, so amounts above about 16.7 million can lose their last digits.
int64_t StageCoins(int32_t stage, int64_t minutes, bool speedUp, float speedUpMul,
                   int32_t coinSkillValue) {
  int64_t c = SaturatingMul(SaturatingMul(stage, minutes), kCoinsPerStageMinute);
  if (speedUp) c = TruncToInt64(speedUpMul * static_cast<float>(c));
  return TruncToInt64(CoinTalentFactor(coinSkillValue) * static_cast<float>(c));
}

StageSkipBonus GetStageSkipBonus(int32_t stage, int32_t next, bool speedUp, float speedUpMul,
                                 int32_t coinSkillValue) {
  // Counts the stages strictly between the two: from 4 to 6 it is 1, from 4 to 5 it is 0 and there
  // is no bonus.
  const int32_t skipped = next - stage - 1;
  if (skipped <= 0) return {};
  const bool five = SkipsAFive(stage, next);
  // A skipped stage is worth one minute of coins, and a skipped five two more. From 4 to 6 that is
  // 1 + 2 = 3 minutes.
  const int64_t count = int64_t{skipped} + (five ? 2 : 0);
  StageSkipBonus bonus;
  // The minutes are paid at the rate of the stage just won, not of the stages skipped. From 4 to 6
  // that makes 4 x 3 x 300 = 3600 coins before the multipliers.
  bonus.coins = StageCoins(stage, count, speedUp, speedUpMul, coinSkillValue);
  // The five adds one extra share of diamonds: from 4 to 6 it is 20 x 1 + 20 = 40.
  bonus.diamonds = kDiamondsPerSkippedStage * skipped + (five ? kDiamondsPerSkippedStage : 0);
  return bonus;
}

// Looks for an unlock-table entry equal to the won stage. Row 1 holds unlocks (type 1) and rows 2
// to 10 evolutions (type 2); a default result means no news. The early breaks rely on the entries
// of a row rising with k, so a table edit must keep that order.
AxeNews GetWinAxeNews(int32_t s) {
  constexpr int32_t kLast = kAxeCount - 1;
  auto stageOf = [](int32_t row, int32_t k) { return AxeControl::GetAxeUnlockStageTable(row, k); };
  if (s <= stageOf(1, kLast)) {
    // Starts at 1, so the first axe is not announced as an unlock.
    for (int32_t k = 1; k < kAxeCount; ++k) {
      if (s < stageOf(1, k)) break;
      if (s == stageOf(1, k)) return {1, k, 1};
    }
    // Up to the last unlock stage the search ends here, so an evolution entry at such a stage
    // gives no news.
    return {};
  }
  if (s <= stageOf(10, kLast)) {
    for (int32_t p = 2; p <= 10; ++p) {
      for (int32_t k = 0; k < kAxeCount; ++k) {
        // Leaves this row only; the following rows are still searched.
        if (s < stageOf(p, k)) break;
        if (s == stageOf(p, k)) return {2, k, p};
      }
    }
  }
  return {};
}

// --- The view ---

void FightResult::Init(const GameParts* _parts, Fight* _fight, bool _isResultWin,
                       bool _canAdsContinue) {
  View::Init(_parts);
  // Keeps a reference by node, from which CloseFight later gets the node to destroy.
  fight = Ref<Fight>(&scene(), _fight->node());
  isResultWin = _isResultWin;
  canAdsContinue = _canAdsContinue;
  sound().PlayBgMusic(BgMusicType::Empty);
  sound().PlayEffectMusic(isResultWin ? EffectMusicType::FightWin : EffectMusicType::FightLose);
  scene().SetActive(fightWinView, isResultWin);
  scene().SetActive(fightLoseView, !isResultWin);
  // The two button areas exclude each other: a loss shows either the plain confirm or confirm with
  // revive.
  scene().SetActive(fightLoseAdsBtnArea, canAdsContinue);
  scene().SetActive(fightLoseNormalBtnArea, !canAdsContinue);
  // Read once here, so that the next stage announced in WinSetUp and the one applied at the claim
  // use the same jump.
  skillJumpStage =
      SkillControl::GetSkillValueAtLevel(kSkillStageJump, skills().GetSkillLevel(kSkillStageJump));
}

void FightResult::Start() {
  scene().SetText(winNormalBtnText, Text("FightResultWinNormalBtn"));
  scene().SetText(loseDesText, Text("FightResultLoseTipsDes"));
  const NodeHandle tips[] = {loseTipsText1, loseTipsText2, loseTipsText3, loseTipsText4};
  for (int i = 0; i < 4; ++i) {
    scene().SetText(tips[i], Text("FightResultLoseTips" + std::to_string(i + 1)));
  }
  scene().SetText(loseNormalBtnText1, Text("FightResultLoseNormalBtn"));
  scene().SetText(loseNormalBtnText2, Text("FightResultLoseNormalBtn"));
  scene().SetText(loseAdsBtnText, Text("FightResultLoseAdsBtn"));
  // Relies on Init having run, since that sets the outcome and the stage jump WinSetUp works with.
  if (isResultWin) WinSetUp();
}

// A remainder below 1 counts as run out.
bool FightResult::SpeedUpLeft() const {
  return idle().GetAutoAddCoinLeftTime() >= 1;
}

void FightResult::WinSetUp() {
  const int32_t s = save().GetNowStage();
  // The claim works from this copy, so it pays for the stage the rewards were computed for.
  nowStage = s;
  const WinStageClass stageClass = GetWinStageClass(s);
  winCoinMinute = stageClass.winCoinMinute;
  winAdsRewardMul = stageClass.winAdsRewardMul;
  rewardDiamondNum = stageClass.rewardDiamondNum;
  scene().SetActive(fightWinNormalBtnArea, true);
  scene().SetActive(fightWinAdsBtnArea, false);
  scene().SetText(winAdsBtnText, Text("FightResultWinAdsBtn", std::to_string(winAdsRewardMul)));

  // Held in 64 bits so that the product with 5 below can't overflow. Winning stage 7 without a
  // jump gives next 8, and the line shows 40.
  const int64_t next = NextStageAfterWin(s, skillJumpStage);
  scene().SetText(winDesText, Text("FightResultWinDes", std::to_string(winCoinMinute),
                                   std::to_string(next * 5)));

  // The coin talent counts here at its stored level only.
  rewardCoinNum = StageCoins(s, winCoinMinute, SpeedUpLeft(), idle().GetAutoAddCoinMul(),
                             SkillControl::GetSkillValueAtLevel(
                                 kSkillCoinIncome, skills().GetSkillLevel(kSkillCoinIncome)));
  scene().SetText(coinNumText, ChangeLongNumToStringK(static_cast<double>(rewardCoinNum)));
  scene().SetText(diamondNumText, ChangeLongNumToStringK(static_cast<double>(rewardDiamondNum)));

  const AxeNews news = GetWinAxeNews(s);
  winType = news.winType;
  // Without news the news area stays inactive, as the template built it, and Update has nothing to
  // animate.
  if (winType == 0) return;
  // Axe ids count from 0 and the text keys from 1: axe 0 uses "AxeName1".
  const std::string axeName = Text("AxeName" + std::to_string(news.axeId + 1));
  if (Node* icon = scene().Get(axeUnlockIcon)) icon->image->sprite = MainAxeSpriteName(news.axeId);
  const std::string line = winType == 1 ? Text("FightResultWinAxeLock", axeName)
                                        : Text("FightResultWinAxeEvolve", axeName,
                                               std::to_string(news.propertyStage) + "S");
  scene().SetText(axeUnlockText, line);
  // The pill reaches a little past the text on each side, within the news area.
  if (Node* text = scene().Get(axeUnlockText); text && text->label) {
    // Measured with the label's own width, alignment and font size, so the pill fits the text as
    // drawn.
    const TextExtent e = MeasureText(
        line,
        {text->size.x, false, TextAlign::Center, {text->label->color, text->label->fontSize}});
    if (Node* plate = scene().Get(axeUnlockPlate)) {
      // An ink width of 300 gives a pill of 348; a long line is capped at the width of the text
      // box.
      plate->size.x = std::min(text->size.x, e.ink.width() + 2.0f * kNewsPlatePadding);
    }
  }
  // The area is switched on at zero scale, with text and pill hidden. Update grows it and reveals
  // both at full size.
  scene().SetActive(axeUnlockArea, true);
  if (Node* area = scene().Get(axeUnlockArea)) area->scale = {0.0f, 0.0f};
  scene().SetActive(axeUnlockText, false);
  scene().SetActive(axeUnlockPlate, false);
  scene().SetActive(axeUnlockEffectView, winType == 1);
  scene().SetActive(axeEvolveEffectView, winType == 2);
}

void FightResult::Update(float dt) {
  if (winType == 0) return;
  nowTime += dt;
  Node* area = scene().Get(axeUnlockArea);
  if (!area) return;
  if (nowTime < kNewsGrowTime) {
    // The factor 2 is 1 / kNewsGrowTime, so the scale reaches 1 just as this phase ends; change
    // the two together. At 0.25 s the scale is 0.5.
    area->scale = {2.0f * nowTime, 2.0f * nowTime};
    return;
  }
  area->scale = {1.0f, 1.0f};
  scene().SetActive(axeUnlockText, true);
  scene().SetActive(axeUnlockPlate, true);
  const bool unlock = winType == 1;
  // Counted from the end of the growth, so the rays start turning from angle 0.
  const float turned = nowTime - kNewsGrowTime;
  // The two ray sprites of the active set turn in opposite directions, one full turn in 8 seconds;
  // fmod keeps the angle within one turn.
  if (Node* ray = scene().Get(unlock ? axeUnlockEffect1 : axeEvolveEffect1)) {
    ray->rotation = std::fmod(turned * kRaySpeed, 360.0f);
  }
  if (Node* ray = scene().Get(unlock ? axeUnlockEffect2 : axeEvolveEffect2)) {
    ray->rotation = std::fmod(turned * -kRaySpeed, 360.0f);
  }
}

// Shared by the claim button and the rewarded-ad success. The claimed flag is set before anything
// is paid, so a second press or a late ad success pays nothing more; a lost result is refused too.
void FightResult::ClickWinNormalBtn(bool isAdsBtn) {
  if (isClaimed || !isResultWin) return;
  isClaimed = true;
  if (isAdsBtn) {
    // Multiplies the stage's own rewards. The skip bonus is worked out afterwards and stays
    // unmultiplied.
    rewardCoinNum = SaturatingMul(rewardCoinNum, winAdsRewardMul);
    rewardDiamondNum = SaturatingMul(rewardDiamondNum, winAdsRewardMul);
  } else {
    PlayClickSound();
  }
  const int32_t s = nowStage;
  const int32_t next = NextStageAfterWin(s, skillJumpStage);
  // Unlike the main reward, fixed when the view was set up, the bonus uses the speed-up state and
  // the talent value at the moment of the claim.
  const StageSkipBonus bonus = GetStageSkipBonus(s, next, SpeedUpLeft(), idle().GetAutoAddCoinMul(),
                                                 skills().GetSkillValue(kSkillCoinIncome));
  if (next - s - 1 > 0) {
    screen().ShowMsg(Text("SkillJumpFightResultTips",
                          ChangeLongNumToStringK(static_cast<double>(bonus.coins)),
                          std::to_string(bonus.diamonds)));
  }
  // Takes the number of stages to advance, not the new stage.
  save().UpdateNowStage(next - s);
  // No area is passed, so the icons go to the drop layer and don't depend on the view closed
  // below.
  battle().DropShow(DropType::Coin, SaturatingAdd(rewardCoinNum, bonus.coins), kWinCoinIcons,
                    {0.0f, 0.0f}, kWinCoinRadius);
  battle().DropShow(DropType::Diamond, SaturatingAdd(rewardDiamondNum, bonus.diamonds),
                    kWinDiamondIcons, {0.0f, 0.0f}, kWinDiamondRadius);
  CloseFight();
}

// Pays nothing itself; the reward comes through FightControl::AdsSucessToFightWinRewardMul.
void FightResult::ClickWinAdsBtn() {
  PlayClickSound();
  ads().ClickAdsToFightWinRewardMul();
}

// The fight or its result view may be gone when the ad succeeds, in which case nothing is paid.
void FightControl::AdsSucessToFightWinRewardMul() {
  Fight* fight = GetFightViewObj();
  if (!fight) return;
  if (FightResult* result = fight->GetFightResultViewObj()) result->ClickWinNormalBtn(true);
}

void FightResult::ClickLoseOkBtn() {
  PlayClickSound();
  CloseFight();
}

void FightResult::ClickLoseAdsBtn() {
  PlayClickSound();
  ads().ClickAdsToFightLoseContinue();
}

void FightResult::CloseFight() {
  // Outside a frame a destroy is immediate and takes this view with it: nothing of it is used
  // after the first.
  Scene& s = scene();
  // The parts and the fight's node are copied to locals because the members can't be read once
  // this view is destroyed.
  const GameParts& owner = *parts();
  const NodeHandle fightNode = fight.node();
  s.Destroy(node());
  s.Destroy(fightNode);
  owner.sound->PlayBgMusic(BgMusicType::Main);
}

// --- Template ---

namespace {

NodeBuilder ResultButton(NodeBuilder& parent, const char* name, float x, float y,
                         const char* sprite, std::function<void()> onClick) {
  NodeBuilder button =
      parent.Child(name).At(x, y).Size(240, 100).Sprite(sprite).OnClick(std::move(onClick));
  button.node().image->sliced = true;
  return button;
}

NodeHandle ButtonText(NodeBuilder& button, const char* name) {
  return button.Child(name).Size(220, 90).Text("", 38, palette::kButtonLabel);
}

}  // namespace

// Builds both outcomes and stores the handles in the view; Init then shows one of them, and Start
// and WinSetUp fill the empty texts. The button callbacks capture the view by reference, which
// holds because the buttons sit under the node the view is attached to.
FightResult& CreateFightResultView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "FightResult", parent);
  root.Size(kCanvasWidth, kCanvasHeight).Panel(palette::kScrim).Blocks();
  auto& view = scene.Attach<FightResult>(root.handle());

  // The win: axe news on top, the rewards, the idle-income line, the claim.
  NodeBuilder win = root.Child("fightWinView").Size(620, 820).Sprite("panel");
  win.node().image->sliced = true;
  view.fightWinView = win;
  NodeBuilder news = win.Child("axeUnlockArea").At(0, 250).Size(560, 300).Active(false);
  view.axeUnlockArea = news;
  NodeBuilder unlockRays = news.Child("axeUnlockEffectView").Size(300, 300);
  view.axeUnlockEffectView = unlockRays;
  view.axeUnlockEffect1 = unlockRays.Child("axeUnlockEffect1").Size(300, 300).Sprite("news_rays");
  view.axeUnlockEffect2 = unlockRays.Child("axeUnlockEffect2").Size(240, 240).Sprite("news_rays");
  NodeBuilder evolveRays = news.Child("axeEvolveEffectView").Size(300, 300);
  view.axeEvolveEffectView = evolveRays;
  const Color violet{214, 150, 255, 255};
  view.axeEvolveEffect1 =
      evolveRays.Child("axeEvolveEffect1").Size(300, 300).Sprite("news_rays", violet);
  view.axeEvolveEffect2 =
      evolveRays.Child("axeEvolveEffect2").Size(240, 240).Sprite("news_rays", violet);
  view.axeUnlockIcon = news.Child("axeUnlockIcon").At(0, 10).Size(66, 228).Sprite("axe0");
  // The news line in light text on a dark pill: the game's yellow for what is new reads on it.
  view.axeUnlockPlate = news.Child("axeUnlockPlate")
                            .At(0, -120)
                            .Size(560, 56)
                            .Panel(palette::kQualityBack, 28)
                            .Active(false);
  view.axeUnlockText =
      news.Child("axeUnlockText").At(0, -120).Size(560, 48).Text("", 32, palette::kCounterText);

  win.Child("coinIcon").At(-120, 40).Size(64, 64).Sprite("icon_coin");
  view.coinNumText = win.Child("coinNumText")
                         .At(40, 40)
                         .Size(240, 60)
                         .Text("", 44, palette::kAccentText, TextAlign::Left);
  win.Child("diamondIcon").At(-120, -40).Size(64, 64).Sprite("icon_diamond");
  view.diamondNumText = win.Child("diamondNumText")
                            .At(40, -40)
                            .Size(240, 60)
                            .Text("", 44, palette::kAccentText, TextAlign::Left);
  view.winDesText =
      win.Child("winDesText").At(0, -150).Size(560, 100).Text("", 26, palette::kBodyText);
  NodeBuilder normal = win.Child("fightWinNormalBtnArea").At(0, -310).Size(560, 110);
  view.fightWinNormalBtnArea = normal;
  NodeBuilder claim = ResultButton(normal, "ClickWinNormalBtn", 0, 0, "button_green",
                                   [&view] { view.ClickWinNormalBtn(false); });
  view.winNormalBtnText = ButtonText(claim, "winNormalBtnText");
  // Takes the same place as the normal claim area, so the two must not be active together.
  NodeBuilder ads = win.Child("fightWinAdsBtnArea").At(0, -310).Size(560, 110).Active(false);
  view.fightWinAdsBtnArea = ads;
  NodeBuilder adsClaim =
      ResultButton(ads, "ClickWinAdsBtn", 0, 0, "button", [&view] { view.ClickWinAdsBtn(); });
  view.winAdsBtnText = ButtonText(adsClaim, "winAdsBtnText");

  // The loss: how to get stronger, then confirm, or confirm and revive.
  NodeBuilder lose = root.Child("fightLoseView").Size(620, 820).Sprite("panel").Active(false);
  lose.node().image->sliced = true;
  view.fightLoseView = lose;
  view.loseDesText =
      lose.Child("loseDesText").At(0, 300).Size(560, 60).Text("", 38, palette::kTitle);
  // In the order of the array in Start, so that row and text key match.
  NodeHandle* tips[] = {&view.loseTipsText1, &view.loseTipsText2, &view.loseTipsText3,
                        &view.loseTipsText4};
  // Tips, not choices: plain lines with a dot before each, nothing a finger would press.
  for (int i = 0; i < 4; ++i) {
    // The rows stand 80 apart, at y = 170, 90, 10 and -70.
    NodeBuilder row =
        lose.Child("loseTips" + std::to_string(i + 1)).At(0, 170 - 80.0f * i).Size(460, 64);
    row.Child("loseTipsDot").At(-200, 0).Size(16, 16).Panel(palette::kAccentText, 8);
    *tips[i] = row.Child("loseTipsText" + std::to_string(i + 1))
                   .At(30, 0)
                   .Size(400, 60)
                   .Text("", 32, palette::kBodyText, TextAlign::Left);
  }
  NodeBuilder loseNormal = lose.Child("fightLoseNormalBtnArea").At(0, -300).Size(560, 110);
  view.fightLoseNormalBtnArea = loseNormal;
  NodeBuilder ok1 = ResultButton(loseNormal, "ClickLoseOkBtn", 0, 0, "button",
                                 [&view] { view.ClickLoseOkBtn(); });
  view.loseNormalBtnText1 = ButtonText(ok1, "loseNormalBtnText1");
  // The confirm button exists in both loss areas, which is why its label has two handles. Here the
  // 240-wide buttons at -140 and 140 leave a gap of 40.
  NodeBuilder loseAds = lose.Child("fightLoseAdsBtnArea").At(0, -300).Size(560, 110).Active(false);
  view.fightLoseAdsBtnArea = loseAds;
  NodeBuilder ok2 = ResultButton(loseAds, "ClickLoseOkBtn", -140, 0, "button_gray",
                                 [&view] { view.ClickLoseOkBtn(); });
  view.loseNormalBtnText2 = ButtonText(ok2, "loseNormalBtnText2");
  NodeBuilder revive = ResultButton(loseAds, "ClickLoseAdsBtn", 140, 0, "button_green",
                                    [&view] { view.ClickLoseAdsBtn(); });
  view.loseAdsBtnText = ButtonText(revive, "loseAdsBtnText");
  return view;
}

namespace {
// The constant exists for its initializer, which registers the view and its builder under this
// name.
const ViewRegistration kRegistration =
    RegisterView<FightResult, CreateFightResultView>("FightResult");
}  // namespace

}  // namespace quorvel
