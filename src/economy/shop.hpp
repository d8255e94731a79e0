// The shop: diamonds for watching an ad (an amount that grows with every claim, 30 claims a day),
// the permanent buff of hit points and attack with its confirmation panel (the day's first level
// free, then rising prices), and coins for diamonds, one purchase or ten at once. The labels are
// what the player sees; every press reads counts, prices and amounts afresh from the controller.
#pragma once

#include "ui/view.hpp"

namespace quorvel {

class Shop final : public View {
 public:
  void Start() override;
  // About once a second: the diamond button's cool-down and the coin area (the speed-up that
  // raises the coin amount may have run out).
  void Update(float dt) override;
  void InitUITextLanguage();
  void ClickCloseBtn();

  // Diamonds by ad.
  void UpdateShopDiamondNum();
  void UpdateShopDiamondBtn();
  void UpdateShopDiamondLeftTimes();
  void ClickAdsToGetDiamond();

  // The buff and its confirmation panel, which takes every press while it is open.
  void UpdateBuffShow();
  void ClickToUpgradeBuffLevel();
  void ShowBuffUpgradeSureView();
  void ClickCancelBtnInSureView();
  void ClickOKBtnInSureView();
  bool IsBuffSureViewOpen() const;

  // Coins for diamonds.
  void UpdateShopCoinArea();
  void ClickToGetCoinBtn();
  void ClickToGetCoinTenTimesBtn();

  int32_t GetLeftCDTime() const { return leftCDTime; }

  // Widgets, set by the template.
  NodeHandle shopTitleText;
  NodeHandle shopDiamondTitleText, shopDiamondTipsText, shopDiamondNumText, shopDiamondBtnText,
      shopDiamondLeftTimesText;
  NodeHandle shopBuffTitleText, shopBuffDesText, shopBuffTipsText, shopBuffNowText,
      shopBuffNextText, shopBuffCostText, shopBuffBtnText;
  NodeHandle buffSureView, sureViewDesText, sureViewOKBtnText, sureViewCancelBtnText;
  NodeHandle shopCoinTitleText, shopCoinDesText, shopCoinTipsText, shopCoinNumText,
      shopCoinCostText, shopCoinTenTimesCostText, shopCoinBtnText, shopCoinTenTimesBtnText;

 private:
  // One purchase or ten: the price checked and taken, the coins sent flying.
  void BuyCoins(int32_t purchases);

  int32_t leftCDTime = 0;  // seconds of ad cool-down the diamond button shows
  float pastTime = 0.0f;   // seconds since the last once-a-second refresh
};

// Builds the shop (full screen, blocking what lies under it) as a child of `parent`.
Shop& CreateShopView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
