// The shop: the controller's shop operations (opening, the ad diamond claim, the prices and
// amounts of the three offers), the view with its confirmation panel, and its template.
#include "economy/shop.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "battle/fight_control.hpp"
#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "economy/shop_state.hpp"
#include "engine/builder.hpp"
#include "growth/skill_control.hpp"
#include "text/formats.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

// Diamonds the buff costs, by the day's upgrades so far (the sixteenth on cost the last entry).
constexpr int64_t kShopBuffCostNumTable[] = {0,       100,     500,     1000,    2000,   5000,
                                             10000,   20000,   50000,   100000,  200000, 500000,
                                             1000000, 2000000, 5000000, 10000000};
// Taken from the table's size, 16 entries and so 15, which lets the table grow without a second
// edit.
constexpr int32_t kShopBuffCostLastIndex =
    static_cast<int32_t>(std::size(kShopBuffCostNumTable)) - 1;
constexpr int64_t kShopBuffPercentPerLevel = 5;  // % of hit points and attack per buff level

constexpr int64_t kDiamondRewardFirst = 500;  // diamonds of the first claim ever
constexpr int64_t kDiamondRewardStep = 100;   // diamonds more with every claim

// Fifteen minutes of idle income, which pays 5 coins a second per stage.
constexpr int64_t kCoinRewardPerStage = 4500;
constexpr int64_t kCoinPriceFirst = 100;  // diamonds of the day's first coin purchase
constexpr int64_t kCoinPriceStep = 100;   // diamonds more with every purchase that day

// The flying rewards: icons, where they burst from (drop layer) and how far they scatter.
constexpr int32_t kDiamondIcons = 50;
constexpr Vec2 kDiamondDropPos{0.0f, 232.0f};
constexpr float kDiamondDropRadius = 100.0f;
constexpr int32_t kCoinIcons = 100;
constexpr Vec2 kCoinDropPos{0.0f, 0.0f};
constexpr float kCoinDropRadius = 200.0f;

constexpr float kRefreshSeconds = 1.0f;  // the diamond button and the coin area

// A single-precision amount cut towards zero, kept within 0 and the largest count (an edited
// negative stage, speed-up level or talent level pays nothing rather than taking coins).
int64_t WholeCount(float amount) {
  // Written as a negated test so that NaN, for which each comparison is false, also gives 0.
  if (!(amount > 0.0f)) return 0;
  // 2^63 is the first float too large for int64_t, and casting it or anything above would be
  // undefined behaviour. The next float below it still fits.
  if (amount >= 0x1p63f) return INT64_MAX;
  return static_cast<int64_t>(amount);
}

std::string BigNumber(int64_t n) {
  return ChangeLongNumToStringK(static_cast<double>(n));
}

// The size tag shrinks the percent sign alone; the number keeps the label's own font size.
std::string Percent(int64_t n) {
  return std::to_string(n) + "<size=32>%</size>";
}

}  // namespace

// --- The controller's side ---

void ShopControl::ClickToShowShopView() {
  sound().PlayEffectMusic(EffectMusicType::ClickBtn);
  OpenView(scene(), parts(), shopViewObj, &CreateShopView, mainScreen().shopViewArea);
}

Shop* ShopControl::GetShopView() const {
  return shopViewObj.get();
}

// Asks for the ad and pays nothing itself; the payout is AdsSucessToGetDiamond.
void ShopControl::ClickAdsToGetDiamond() {
  ads().RequestAds(TouchAdsType::ShopDiamond);
}

void ShopControl::AdsSucessToGetDiamond() {
  // Tested again here, although the button tests it too, because the count may have changed
  // between the request and the payout.
  if (state.shopDiamondTimeUsed >= shopDiamondTimeDailyMax) return;
  // Lives until the method returns, so it spans the drop and both counter updates.
  const SaveLedger::CommitBatch claim(save());
  // Adding 0 leaves the level as it is but sends it through the guarded write before the reward is
  // worked out from it.
  UpdateShopDiamondLevel(0);
  // Has to come before the level goes up: at level 0 this claim pays 500, and after the update the
  // same call would give 600.
  battle().DropShow(DropType::Diamond, GetShopDiamondRewardNum(), kDiamondIcons, kDiamondDropPos,
                    kDiamondDropRadius);
  UpdateShopDiamondLevel(1);
  UpdateShopDiamondTimeUsed(1);
  // The shop may have been closed in the meantime; the claim is paid all the same, and only the
  // labels are skipped. The amount now shown is that of the next claim.
  if (Shop* shop = GetShopView()) {
    shop->UpdateShopDiamondNum();
    shop->UpdateShopDiamondBtn();
    shop->UpdateShopDiamondLeftTimes();
  }
}

// The subtraction is done in 64 bits because a negative count could overflow 32: 30 minus
// -2147483648 is 2147483678, which SaturateTo32 then cuts to the int32_t maximum. A count above 30
// gives 0.
int32_t ShopControl::GetShopDiamondLeftTimes() const {
  return SaturateTo32(
      std::max<int64_t>(int64_t{shopDiamondTimeDailyMax} - state.shopDiamondTimeUsed, 0));
}

// Grows in a straight line with the claims made: level 4 pays 500 + 4 x 100 = 900. A negative
// level counts as 0.
int64_t ShopControl::GetShopDiamondRewardNum() const {
  return kDiamondRewardFirst + kDiamondRewardStep * std::max<int64_t>(state.shopDiamondLevel, 0);
}

// The clamp keeps the index inside the table at both ends: 0 purchases cost nothing, 3 cost 1000,
// and from 15 on the price stays at 10000000.
int64_t ShopControl::GetShopBuffCostNum() const {
  return kShopBuffCostNumTable[std::clamp(state.shopBuffBuyTimes, 0, kShopBuffCostLastIndex)];
}

// One purchase's coins: the stage's base, times the speed-up while it runs, times the skills'
// income factor, cut to a whole number after each multiplication. At stage 10 with a speed-up of 2
// and a factor of 1.5 that is 45000, then 90000, then 135000.
int64_t ShopControl::GetShopCoinRewardNum() const {
  const int64_t base = kCoinRewardPerStage * std::max<int64_t>(save().GetNowStage(), 0);
  const int64_t amount = idle().GetAutoAddCoinLeftTime() > 0
                             ? WholeCount(static_cast<float>(base) * idle().GetAutoAddCoinMul())
                             : base;
  // This product is in single precision even without a speed-up, so amounts above 16777216 may be
  // rounded.
  return WholeCount(skills().GetCoinIncomeFactor() * static_cast<float>(amount));
}

// The price rises with each purchase inside the bundle too. After 2 purchases today the single
// price is 300, and ten cost 10 x 300 + 100 x 10 x 9 / 2 = 7500, the sum of 300, 400 and so on up
// to 1200. Zero or fewer purchases cost 0.
int64_t ShopControl::GetShopCoinBuyCostNum(int32_t purchases) const {
  // The sum of the next `purchases` single prices: ten cost 10 x the single price + 4500.
  const int64_t n = std::max(purchases, 0);
  const int64_t single =
      kCoinPriceFirst + kCoinPriceStep * std::max<int64_t>(state.shopCoinBuyTimes, 0);
  return n * single + kCoinPriceStep * n * (n - 1) / 2;
}

// --- The view ---

void Shop::Start() {
  // The template leaves its labels empty, and these calls fill them. The exception is the
  // confirmation panel's question, which ShowBuffUpgradeSureView writes at each opening.
  InitUITextLanguage();
  UpdateShopDiamondNum();
  UpdateShopDiamondLeftTimes();
  UpdateBuffShow();
  UpdateShopCoinArea();
  UpdateShopDiamondBtn();
}

void Shop::Update(float dt) {
  pastTime += dt;
  if (pastTime < kRefreshSeconds) return;
  // Set to zero instead of lowered by a second, so one long frame leads to one refresh and not to
  // several in a row.
  pastTime = 0.0f;
  UpdateShopDiamondBtn();
  UpdateShopCoinArea();
}

// Writes the texts that do not depend on the player's counters. The diamond button, the claims
// left and the buff's title hold words as well, but their own update methods write them.
void Shop::InitUITextLanguage() {
  scene().SetText(shopTitleText, Text("ShopTitle"));
  scene().SetText(shopDiamondTitleText, Text("ShopDiamondTitle"));
  scene().SetText(
      shopDiamondTipsText,
      Text("ShopDiamondTips") + "\n" +
          Text("CommonAdsFreeTips", std::to_string(ads().GetInfoTrueAdsTimesTodayMax())));
  scene().SetText(shopBuffDesText, Text("ShopBuffDes"));
  scene().SetText(shopBuffTipsText, Text("ShopBuffTips"));
  scene().SetText(shopBuffBtnText, Text("ShopBuffBtn"));
  scene().SetText(sureViewOKBtnText, Text("ShopBuffSureViewOKBtn"));
  scene().SetText(sureViewCancelBtnText, Text("ShopBuffSureViewCancelBtn"));
  scene().SetText(shopCoinTitleText, Text("ShopCoinTitle"));
  scene().SetText(shopCoinDesText, Text("ShopCoinDes"));
  scene().SetText(shopCoinTipsText, Text("ShopCoinTips"));
  // The numbers in these two labels have to match the counts that the two coin buttons pass to
  // BuyCoins.
  scene().SetText(shopCoinBtnText, Text("ShopCoinBtn", std::string("1")));
  scene().SetText(shopCoinTenTimesBtnText, Text("ShopCoinBtn", std::string("10")));
}

void Shop::ClickCloseBtn() {
  Close();
}

void Shop::UpdateShopDiamondNum() {
  scene().SetText(shopDiamondNumText, BigNumber(shop().GetShopDiamondRewardNum()));
}

void Shop::UpdateShopDiamondBtn() {
  // Kept in a member because ClickAdsToGetDiamond decides by it right after calling this method.
  leftCDTime = ads().GetAdsCDTimeLeft();
  // Once the day's real ads are used up every ad is a letter, with no cool-down to wait for.
  if (ads().GetInfoTrueAdsTimesToday() >= ads().GetInfoTrueAdsTimesTodayMax()) {
    leftCDTime = 0;
  }
  scene().SetText(shopDiamondBtnText,
                  leftCDTime > 0 ? Text("CommonCDLeftDes", ChangeIntToShortTimeShow(leftCDTime))
                                 : Text("ShopDiamondBtn"));
}

void Shop::UpdateShopDiamondLeftTimes() {
  scene().SetText(shopDiamondLeftTimesText,
                  Text("ShopDiamondLeftTimes", std::to_string(shop().GetShopDiamondLeftTimes())));
}

void Shop::ClickAdsToGetDiamond() {
  PlayClickSound();
  UpdateShopDiamondBtn();  // the cool-down as it stands now
  // Tested before the cool-down, so a player with no claims left is told that, and not to wait for
  // a claim that would be refused anyway.
  if (shop().GetShopDiamondLeftTimes() <= 0) {
    screen().ShowMsg(Text("ShopDiamondNoTimesTips"));
  } else if (leftCDTime > 0) {
    screen().ShowMsg(Text("CommonCDTips"));
  } else {
    shop().ClickAdsToGetDiamond();
  }
}

void Shop::UpdateBuffShow() {
  // Held in 64 bits so that `level + 1` and the products cannot overflow. Level 3 shows 15% now
  // and 20% next.
  const int64_t level = shop().GetShopBuffLevel();
  scene().SetText(shopBuffTitleText, Text("ShopBuffTitle", std::to_string(level)));
  scene().SetText(shopBuffNowText, Percent(level * kShopBuffPercentPerLevel));
  scene().SetText(shopBuffNextText, Percent((level + 1) * kShopBuffPercentPerLevel));
  scene().SetText(shopBuffCostText, BigNumber(shop().GetShopBuffCostNum()));
}

void Shop::ClickToUpgradeBuffLevel() {
  PlayClickSound();
  // A first test that spares the player a pointless question; nothing is taken here, and
  // ClickOKBtnInSureView tests again. Having exactly the price is enough, and a price of 0 passes
  // with no diamonds at all.
  if (save().GetDiamondNum() < shop().GetShopBuffCostNum()) {
    screen().ShowMsg(Text("CommonNoDiamondTips"));
    return;
  }
  ShowBuffUpgradeSureView();
}

void Shop::ShowBuffUpgradeSureView() {
  // Written before the panel is switched on, so it does not appear with the price of an earlier
  // opening.
  scene().SetText(sureViewDesText,
                  Text("ShopBuffSureViewDes", BigNumber(shop().GetShopBuffCostNum())));
  scene().SetActive(buffSureView, true);
}

bool Shop::IsBuffSureViewOpen() const {
  return scene().ActiveInHierarchy(buffSureView);
}

void Shop::ClickCancelBtnInSureView() {
  PlayClickSound();
  scene().SetActive(buffSureView, false);
}

void Shop::ClickOKBtnInSureView() {
  PlayClickSound();
  // Closed before anything is decided, so the panel is gone whether the purchase succeeds or
  // fails.
  scene().SetActive(buffSureView, false);
  // The price and the diamonds as they are now: a new day or anything else since the panel
  // opened may have changed either.
  const int64_t price = shop().GetShopBuffCostNum();
  if (save().GetDiamondNum() < price) {
    screen().ShowMsg(Text("CommonNoDiamondTips"));
    // The price may have moved since the card was last drawn, so a refusal redraws it too.
    UpdateBuffShow();
    return;
  }
  const SaveLedger::CommitBatch purchase(save());
  screen().ShowMsg(Text("CommonUpgradeSucessTips"));
  // Uses the price read above, so the counter updates that follow cannot change what is paid.
  save().UpdateDiamondNum(-price);
  // The two counters rise together but do different work: the level sets the percentage, the day's
  // purchases set the price. At level 7 with none bought today, this purchase is free, then the
  // card shows 40% and a price of 100.
  shop().UpdateShopBuffLevel(1);
  shop().UpdateShopBuffBuyTimes(1);
  UpdateBuffShow();
}

void Shop::UpdateShopCoinArea() {
  scene().SetText(shopCoinNumText, BigNumber(shop().GetShopCoinRewardNum()));
  scene().SetText(shopCoinCostText, BigNumber(shop().GetShopCoinBuyCostNum(1)));
  scene().SetText(shopCoinTenTimesCostText, BigNumber(shop().GetShopCoinBuyCostNum(10)));
}

void Shop::ClickToGetCoinBtn() {
  BuyCoins(1);
}

void Shop::ClickToGetCoinTenTimesBtn() {
  BuyCoins(10);
}

// Shared by both coin buttons; the price and the coins are both worked out before any counter
// moves.
void Shop::BuyCoins(int32_t purchases) {
  PlayClickSound();
  const int64_t price = shop().GetShopCoinBuyCostNum(purchases);
  if (save().GetDiamondNum() < price) {
    screen().ShowMsg(Text("CommonNoDiamondTips"));
    return;
  }
  // Each purchase of a bundle pays the same coins, although its price rises. The product stops at
  // the largest count instead of overflowing.
  const int64_t coins = SaturatingMul(shop().GetShopCoinRewardNum(), purchases);
  const SaveLedger::CommitBatch purchase(save());
  // Must follow the reading of the price: the day's first single purchase costs 100, but once
  // counted the same call would give 200.
  shop().UpdateShopCoinBuyTimes(purchases);
  save().UpdateDiamondNum(-price);
  battle().DropShow(DropType::Coin, coins, kCoinIcons, kCoinDropPos, kCoinDropRadius);
  // Shows the raised prices at once instead of at the next timed refresh.
  UpdateShopCoinArea();
}

// --- Template ---

namespace {

// Panel geometry: the three offers as cards under the header, top to bottom.
constexpr float kCardWidth = 640.0f;
// Positions are the cards' centres, so a change of height moves both edges. The diamond card spans
// 488 to 188, the buff card 178 to -194 and the coin card -205 to -605, which leaves gaps of 10
// and 11.
constexpr float kDiamondCardY = 338.0f;
constexpr float kDiamondCardHeight = 300.0f;
constexpr float kBuffCardY = -8.0f;
constexpr float kBuffCardHeight = 372.0f;
constexpr float kCoinCardY = -405.0f;
constexpr float kCoinCardHeight = 400.0f;

NodeBuilder Card(NodeBuilder& panel, const char* name, float y, float height) {
  return panel.Child(name).At(0, y).Size(kCardWidth, height).Panel(palette::kCellPanel, 24);
}

NodeHandle CardTitle(NodeBuilder& card, const char* name, float y) {
  return card.Child(name).At(0, y).Size(600, 52).Text("", 36, palette::kTitle);
}

// Texts with yellow highlights sit on a dark pill, where the yellow reads.
NodeHandle DarkText(NodeBuilder& parent, const char* name, float x, float y, float w, float h,
                    float fontSize) {
  return parent.Child(name)
      .At(x, y)
      .Size(w, h)
      .Panel(palette::kQualityBack, 18)
      .Text("", fontSize, palette::kCounterText)
      .Outline(palette::kTextOutline);
}

// An icon at (iconX, y) with a number to its right.
NodeHandle IconNumber(NodeBuilder& parent, const char* name, float iconX, float y, const char* icon,
                      float iconSize, float fontSize, Color color) {
  constexpr float kNumberWidth = 220.0f;
  parent.Child(std::string(name) + "Icon").At(iconX, y).Size(iconSize, iconSize).Sprite(icon);
  // The number's box is placed by its left edge, so the digits start at the same distance from the
  // icon whatever their count. For an icon of size 64 at -250 the edge is -250 + 32 + 10 = -208,
  // and the box's centre is at -98.
  const float numberLeft = iconX + 0.5f * iconSize + 10.0f;
  return parent.Child(name)
      .At(numberLeft + 0.5f * kNumberWidth, y)
      .Size(kNumberWidth, fontSize + 14)
      .Text("", fontSize, color, TextAlign::Left);
}

// Returns the builder and not a handle, so the caller can hang the label, and for a purchase the
// price, on the button.
NodeBuilder WideButton(NodeBuilder& parent, const char* name, float x, float y, float w, float h,
                       const char* sprite, std::function<void()> onClick) {
  NodeBuilder button =
      parent.Child(name).At(x, y).Size(w, h).Sprite(sprite).OnClick(std::move(onClick));
  button.node().image->sliced = true;
  return button;
}

void BuildDiamondCard(NodeBuilder& panel, Shop& view) {
  NodeBuilder card = Card(panel, "diamondArea", kDiamondCardY, kDiamondCardHeight);
  view.shopDiamondTitleText = CardTitle(card, "shopDiamondTitleText", 114);
  view.shopDiamondTipsText = DarkText(card, "shopDiamondTipsText", 0, 36, 610, 80, 22);
  view.shopDiamondNumText =
      IconNumber(card, "shopDiamondNumText", -250, -66, "icon_diamond", 64, 44, palette::kTitle);
  // Wide enough for the cool-down's text on one line.
  NodeBuilder button = WideButton(card, "ClickAdsToGetDiamond", 140, -52, 300, 100, "button_green",
                                  [&view] { view.ClickAdsToGetDiamond(); });
  view.shopDiamondBtnText =
      button.Child("shopDiamondBtnText").Size(284, 88).Text("", 30, palette::kButtonLabel);
  view.shopDiamondLeftTimesText =
      DarkText(card, "shopDiamondLeftTimesText", 140, -122, 300, 36, 22);
}

// A purchase's button: its label over its price in diamonds.
struct CostButtonNames {
  // All three are plain strings given by position, so two swapped names would still compile; keep
  // the order of button, label, cost.
  const char* button;
  const char* label;
  const char* cost;
};
// `label` and `cost` are outputs: the caller passes the view's own fields, and the new handles are
// stored straight into them.
void CostButton(NodeBuilder& card, CostButtonNames names, float x, float y, NodeHandle& label,
                NodeHandle& cost, std::function<void()> onClick) {
  NodeBuilder button = WideButton(card, names.button, x, y, 290, 110, "button", std::move(onClick));
  label = button.Child(names.label).At(0, 22).Size(270, 44).Text("", 30, palette::kButtonLabel);
  button.Child("costIcon").At(-50, -22).Size(34, 34).Sprite("icon_diamond");
  cost = button.Child(names.cost)
             .At(42, -22)
             .Size(140, 40)
             .Text("", 28, palette::kCounterText, TextAlign::Left)
             .Outline(palette::kTextOutline);
}

void BuildBuffCard(NodeBuilder& panel, Shop& view) {
  NodeBuilder card = Card(panel, "buffArea", kBuffCardY, kBuffCardHeight);
  view.shopBuffTitleText = CardTitle(card, "shopBuffTitleText", 150);
  view.shopBuffDesText =
      card.Child("shopBuffDesText").At(0, 78).Size(610, 90).Text("", 30, palette::kBodyText);
  view.shopBuffTipsText =
      card.Child("shopBuffTipsText").At(0, 10).Size(620, 40).Text("", 22, palette::kAccentText);
  // The buff now, an arrow, the buff after the upgrade.
  view.shopBuffNowText = card.Child("shopBuffNowText")
                             .At(-250, -100)
                             .Size(140, 60)
                             .Text("", 44, palette::kTitle, TextAlign::Right);
  // The three boxes touch: the left one ends at -180, the arrow spans -180 to -120 and the right
  // one starts there. With right and left alignment both percentages stay close to the arrow,
  // however long they are.
  card.Child("buffArrowText").At(-150, -100).Size(60, 60).Text("→", 40, palette::kAccentText);
  view.shopBuffNextText = card.Child("shopBuffNextText")
                              .At(-50, -100)
                              .Size(140, 60)
                              .Text("", 44, palette::kAccentText, TextAlign::Left);
  CostButton(card, {"ClickToUpgradeBuffLevel", "shopBuffBtnText", "shopBuffCostText"}, 155, -100,
             view.shopBuffBtnText, view.shopBuffCostText,
             [&view] { view.ClickToUpgradeBuffLevel(); });
}

void BuildCoinCard(NodeBuilder& panel, Shop& view) {
  NodeBuilder card = Card(panel, "coinArea", kCoinCardY, kCoinCardHeight);
  view.shopCoinTitleText = CardTitle(card, "shopCoinTitleText", 164);
  view.shopCoinDesText =
      card.Child("shopCoinDesText").At(0, 112).Size(600, 44).Text("", 30, palette::kBodyText);
  view.shopCoinTipsText =
      card.Child("shopCoinTipsText").At(0, 50).Size(610, 70).Text("", 22, palette::kAccentText);
  view.shopCoinNumText =
      IconNumber(card, "shopCoinNumText", -110, -22, "icon_coin", 64, 44, palette::kTitle);
  CostButton(card, {"ClickToGetCoinBtn", "shopCoinBtnText", "shopCoinCostText"}, -155, -128,
             view.shopCoinBtnText, view.shopCoinCostText, [&view] { view.ClickToGetCoinBtn(); });
  // With centres at -155 and 155 and a width of 290, the two buttons span -300 to -10 and 10 to
  // 300, inside the card's half width of 320.
  CostButton(card,
             {"ClickToGetCoinTenTimesBtn", "shopCoinTenTimesBtnText", "shopCoinTenTimesCostText"},
             155, -128, view.shopCoinTenTimesBtnText, view.shopCoinTenTimesCostText,
             [&view] { view.ClickToGetCoinTenTimesBtn(); });
}

// The buff's confirmation: a scrim over the whole canvas, so that nothing else takes a press
// while it asks.
void BuildBuffSureView(NodeBuilder& root, Shop& view) {
  NodeBuilder sure = root.Child("buffSureView")
                         .Size(kCanvasWidth, kCanvasHeight)
                         .Panel(palette::kScrim)
                         .Blocks()
                         .Active(false);
  // Showing and hiding goes through this one node; the question and both buttons are below it and
  // follow.
  view.buffSureView = sure;
  NodeBuilder panel = sure.Child("panel").Size(600, 420).Sprite("panel");
  panel.node().image->sliced = true;
  view.sureViewDesText =
      panel.Child("sureViewDesText").At(0, 70).Size(520, 170).Text("", 34, palette::kBodyText);
  NodeBuilder cancel = WideButton(panel, "ClickCancelBtnInSureView", -135, -115, 220, 100,
                                  "button_gray", [&view] { view.ClickCancelBtnInSureView(); });
  view.sureViewCancelBtnText =
      cancel.Child("sureViewCancelBtnText").Size(200, 88).Text("", 36, palette::kButtonLabel);
  NodeBuilder ok = WideButton(panel, "ClickOKBtnInSureView", 135, -115, 220, 100, "button",
                              [&view] { view.ClickOKBtnInSureView(); });
  view.sureViewOKBtnText =
      ok.Child("sureViewOKBtnText").Size(200, 88).Text("", 36, palette::kButtonLabel);
}

}  // namespace

Shop& CreateShopView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "Shop", parent);
  // The view has to exist before the cards are built, since they store their handles in it and
  // their buttons call back into it by reference.
  auto& view = scene.Attach<Shop>(root.handle());
  NodeBuilder panel = BuildViewPanel(root);
  view.shopTitleText = BuildViewTitle(panel, "shopTitleText", 360);
  BuildCloseButton(panel, "ClickCloseBtn", [&view] { view.ClickCloseBtn(); });
  BuildDiamondCard(panel, view);
  BuildBuffCard(panel, view);
  BuildCoinCard(panel, view);
  // A child of the root and not of the panel, because its scrim covers the whole canvas.
  BuildBuffSureView(root, view);
  return view;
}

// Like the four updates below it, this takes a change and not a new value: 1 counts one more
// claim.
void ShopControl::UpdateShopDiamondLevel(int32_t addNum) {
  save().GuardedWrite(Guarded::ShopDiamondLevel, 0, SaveLedger::GuardedMode::Add, addNum);
}

void ShopControl::UpdateShopDiamondTimeUsed(int32_t addNum) {
  // The red dot depends on this counter, so the ledger is given the refresh as a callback, and it
  // also runs directly after the write.
  save().GuardedWrite(Guarded::ShopDiamondTimeUsed, 0, SaveLedger::GuardedMode::Add, addNum,
                      [this] { UpdateShopRedDotShow(); });
  UpdateShopRedDotShow();
}

void ShopControl::UpdateShopBuffLevel(int32_t addNum) {
  save().GuardedWrite(Guarded::ShopBuffLevel, 0, SaveLedger::GuardedMode::Add, addNum);
}

// This count picks the entry of the price table, so each upgrade has to raise it along with the
// level.
void ShopControl::UpdateShopBuffBuyTimes(int32_t addNum) {
  save().GuardedWrite(Guarded::ShopBuffBuyTimes, 0, SaveLedger::GuardedMode::Add, addNum);
}

void ShopControl::UpdateShopCoinBuyTimes(int32_t addNum) {
  save().GuardedWrite(Guarded::ShopCoinBuyTimes, 0, SaveLedger::GuardedMode::Add, addNum);
}

void ShopControl::UpdateShopRedDotShow() {
  // Nothing here watches the three inputs, so the method has to be called again when the claims,
  // the cool-down or the stage change. With 29 claims used the difference is 1 and the dot may
  // light; with 30 it is 0 and stays dark.
  scene().SetActive(mainScreen().shopRedDotObj,
                    int64_t{shopDiamondTimeDailyMax} - state.shopDiamondTimeUsed >= 1 &&
                        ads().GetIsAdsCDFinished() && save().GetNowStage() >= 4);
}

// Only redraws, so the counters must already hold the new day's values when it is called. The
// diamond amount is left out because it follows the claims made in all, not those of the day.
void ShopControl::OnNewDay() {
  if (Shop* shop = GetShopView()) {
    shop->UpdateShopDiamondLeftTimes();
    shop->UpdateBuffShow();
    shop->UpdateShopCoinArea();
  }
}

// This getter and the four after it return the counters as stored, negative values included; the
// price and reward methods do their own clamping.
int32_t ShopControl::GetShopDiamondLevel() const {
  return state.shopDiamondLevel;
}
int32_t ShopControl::GetShopDiamondTimeUsed() const {
  return state.shopDiamondTimeUsed;
}
int32_t ShopControl::GetShopBuffLevel() const {
  return state.shopBuffLevel;
}
int32_t ShopControl::GetShopBuffBuyTimes() const {
  return state.shopBuffBuyTimes;
}
int32_t ShopControl::GetShopCoinBuyTimes() const {
  return state.shopCoinBuyTimes;
}

namespace {
// The registration happens when this object is initialised, under the same name that the template
// gives its root node.
const ViewRegistration kRegistration = RegisterView<Shop, CreateShopView>("Shop");
}  // namespace

}  // namespace quorvel
