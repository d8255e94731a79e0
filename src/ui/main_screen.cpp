// The main screen: its template (counters, hero, buttons, red dots, view areas), and the screen's
// controller: button labels, counters, toasts and the waiting indicator (ui/msg_show.cpp), the
// hero's idle swing.
#include "ui/main_screen.hpp"

#include "art/art.hpp"
#include "core/save_ledger.hpp"
#include "engine/animation.hpp"
#include "engine/builder.hpp"
#include "text/formats.hpp"
#include "text/language.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/text_fit.hpp"

namespace quorvel {

namespace {

// The counters' row and icons, where coins and diamonds fly to (main_screen.hpp).
constexpr float kCounterY = kCoinIconPos.y;
constexpr float kCoinIconX = kCoinIconPos.x;
constexpr float kDiamondIconX = kDiamondIconPos.x;
static_assert(kDiamondIconPos.y == kCounterY, "both counters sit on one row");
constexpr float kCounterFontSize = 30.0f;

// The idle income's line, and the hero's axe, which swings out from its rest length to just short
// of that line: over it, the axe would stand behind the digits.
constexpr float kIncomeY = 470.0f;
constexpr float kIncomeHeight = 50.0f;
constexpr float kHeroY =
    static_cast<float>(kCanvasHeight / 2 - kMainGroundRow) + 150.0f - kFootInset;
constexpr float kAxeRestLength = 380.0f;
constexpr float kAxeClearance = 12.0f;
constexpr float kAxeLongest =
    kIncomeY - kIncomeHeight / 2 - kAxeClearance - (kHeroY + kHeroHandAnchor.y);
static_assert(kAxeLongest > kAxeRestLength, "the axe swings out");
constexpr float kSmallestCounterFontSize = 22.0f;

NodeHandle RedDot(NodeBuilder& parent, float x, float y) {
  return parent.Child("redDot").At(x, y).Size(30, 30).Sprite("red_dot").Active(false);
}

// A main button: a nine-sliced panel with an optional label; its handler is wired by the view
// it opens.
NodeBuilder MainButton(NodeBuilder& parent, const char* name, float x, float y, float w, float h) {
  NodeBuilder button = parent.Child(name).At(x, y).Size(w, h).Sprite("button");
  button.node().image->sliced = true;
  return button;
}

// Counters and titles sit on the sky and the hills: a dark outline keeps them readable.
NodeHandle CounterLabel(NodeBuilder& parent, const char* name, float x, float y, float w, float h,
                        float size, TextAlign align) {
  NodeBuilder label = parent.Child(name)
                          .At(x, y)
                          .Size(w, h)
                          .Text("", size, palette::kCounterText, align)
                          .Outline(palette::kTextOutline);
  label.node().label->outline = palette::kPanelEdge;
  return label;
}

// Plays the idle animation of the hero on the main screen.
class MainHeroAnimation final : public Behaviour {
 public:
  void Update(float dt) override { StepSpriteAnimations(scene(), node(), dt); }
};

// Top bar: stage on the left, coin and diamond counters on the right, each on a dark pill.
void BuildTopBar(NodeBuilder& main, MainScreenRefs& refs) {
  refs.stageText = CounterLabel(main, "stageText", -230, 608, 240, 56, 40, TextAlign::Center);
  // The goal runs the width of the screen below the counters: the longest fits on one line.
  refs.stageTargetText =
      CounterLabel(main, "stageTargetText", 0, 548, 700, 40, 24, TextAlign::Left);
  for (const float iconX : {kCoinIconX, kDiamondIconX}) {
    main.Child("counterBack")
        .At(iconX + 66, kCounterY)
        .Size(150, 46)
        .Panel(palette::kCounterBack, 23);
  }
  main.Child("coinIcon").At(kCoinIconX, kCounterY).Size(48, 48).Sprite("icon_coin");
  refs.coinNumText = CounterLabel(main, "coinNumText", kCoinIconX + 88, kCounterY, 110, 44,
                                  kCounterFontSize, TextAlign::Left);
  main.Child("diamondIcon").At(kDiamondIconX, kCounterY).Size(48, 48).Sprite("icon_diamond");
  refs.diamondNumText = CounterLabel(main, "diamondNumText", kDiamondIconX + 88, kCounterY, 110, 44,
                                     kCounterFontSize, TextAlign::Left);
}

// Idle income and the speed-up button.
void BuildIdleIncome(NodeBuilder& main, MainScreenRefs& refs) {
  refs.autoAddCoinNumText = CounterLabel(main, "autoAddCoinNumText", 0, kIncomeY, 320,
                                         kIncomeHeight, 34, TextAlign::Center);
  NodeBuilder speedUp = MainButton(main, "ClickToShowAutoAddCoinView", 262, 440, 170, 120);
  refs.autoAddCoinBtn = speedUp;
  refs.autoAddCoinMulText = speedUp.Child("autoAddCoinMulText")
                                .At(0, 24)
                                .Size(160, 40)
                                .Text("", 28, palette::kButtonLabel);
  refs.autoAddCoinLeftTimeText = speedUp.Child("autoAddCoinLeftTimeText")
                                     .At(0, -22)
                                     .Size(160, 36)
                                     .Text("", 24, palette::kButtonLabel)
                                     .handle();
  refs.autoAddCoinRedDotObj = RedDot(speedUp, 78, 52);
}

// Left column: time skip and the linking entry.
void BuildLeftColumn(NodeBuilder& main, MainScreenRefs& refs) {
  NodeBuilder timeFly = MainButton(main, "ClickMainTimeFlyBtn", -262, 440, 170, 100);
  refs.timeFlyBtn = timeFly;
  refs.mainTimeFlyBtnText =
      timeFly.Child("mainTimeFlyBtnText").Size(160, 90).Text("", 34, palette::kButtonLabel);
  NodeBuilder moreGame = MainButton(main, "ClickMoreGameBtn", -262, 320, 150, 100).Active(false);
  refs.moreGameEnterBtn = moreGame;
  moreGame.Child("moreGameEnterBtnText").Size(140, 90).Text("联动", 34, palette::kButtonLabel);
}

// The hero with the axe in use; the axe grows upward from the hero's hands. The hero stands on
// the backdrop's ground line, his fists holding the axe.
void BuildMainHero(Scene& scene, NodeBuilder& main, MainScreenRefs& refs) {
  NodeBuilder hero = main.Child("hero").At(0, kHeroY).Size(240, 300).Sprite("hero_idle_0");
  hero.node().animator = Animator{};
  hero.node().animator->spriteBase = "hero";
  hero.node().animator->clips = AnimatorClips("hero");
  scene.Attach<MainHeroAnimation>(hero.handle());
  refs.mainAxeInHeroObj = hero.Child("mainAxeInHeroObj")
                              .At(kHeroHandAnchor.x, kHeroHandAnchor.y)
                              .Size(110, kAxeRestLength)
                              .Pivot(0.5f, 0.0f)
                              .Sprite(MainAxeSpriteName(0));
}

// The fight button and the bottom row.
void BuildMainButtons(NodeBuilder& main, MainScreenRefs& refs) {
  NodeBuilder fight = MainButton(main, "ClickToShowFightView", 0, -390, 440, 136);
  refs.fightBtn = fight;
  refs.mainFightBtnText =
      fight.Child("mainFightBtnText").Size(420, 120).Text("", 52, palette::kButtonLabel);
  NodeBuilder axe = MainButton(main, "ClickToShowAxeView", -255, -545, 150, 120);
  refs.axeBtn = axe;
  refs.mainAxeBtnText =
      axe.Child("mainAxeBtnText").At(0, -30).Size(140, 44).Text("", 32, palette::kButtonLabel);
  refs.axeRedDotObj = RedDot(axe, 66, 52);
  NodeBuilder skill = MainButton(main, "ClickToShowSkillView", -85, -545, 150, 120);
  refs.skillBtn = skill;
  skill.Child("skillIcon").At(0, 8).Size(80, 80).Sprite("talent_icon0");
  refs.skillRedDotObj = RedDot(skill, 66, 52);
  NodeBuilder shop = MainButton(main, "ClickToShowShopView", 85, -545, 150, 120);
  refs.shopBtn = shop;
  refs.mainShopBtnText =
      shop.Child("mainShopBtnText").At(0, -30).Size(140, 44).Text("", 32, palette::kButtonLabel);
  refs.shopRedDotObj = RedDot(shop, 66, 52);
  NodeBuilder setting = MainButton(main, "ClickToShowSettingView", 255, -545, 150, 120);
  refs.settingBtn = setting;
  refs.mainSettingBtnText = setting.Child("mainSettingBtnText")
                                .At(0, -30)
                                .Size(140, 44)
                                .Text("", 32, palette::kButtonLabel);
}

// View areas, back to front; toasts and the punishment view open in msgArea.
void BuildViewAreas(NodeBuilder& main, MainScreenRefs& refs) {
  auto area = [&](const char* name) {
    return main.Child(name).Size(kCanvasWidth, kCanvasHeight).handle();
  };
  refs.axeViewArea = area("axeViewArea");
  refs.skillViewArea = area("skillViewArea");
  refs.shopViewArea = area("shopViewArea");
  refs.settingViewArea = area("settingViewArea");
  refs.autoAddCoinViewArea = area("autoAddCoinViewArea");
  refs.fightViewArea = area("fightViewArea");
  refs.effectArea = area("effectArea");
  refs.hurtArea = area("hurtArea");
  refs.fightResultViewArea = area("fightResultViewArea");
  refs.offLineArea = area("offLineArea");
  refs.thanksArea = area("thanksArea");
  refs.dropArea = area("dropArea");
  refs.msgArea = area("msgArea");
  refs.holdingOnArea = area("holdingOnArea");
}

}  // namespace

MainScreenRefs BuildMainScreen(Scene& scene, NodeHandle parent) {
  MainScreenRefs refs;
  NodeBuilder main = Build(scene, "Main", parent);
  main.Size(kCanvasWidth, kCanvasHeight);
  main.Child("background").Size(kCanvasWidth, kCanvasHeight).Sprite("main_bg");
  // The hero comes first, behind everything else the main screen shows.
  BuildMainHero(scene, main, refs);
  BuildTopBar(main, refs);
  BuildIdleIncome(main, refs);
  BuildLeftColumn(main, refs);
  BuildMainButtons(main, refs);
  BuildViewAreas(main, refs);
  return refs;
}

void Screen::InitUITextLanguage() {
  scene().SetText(mainScreen().mainFightBtnText, GameText("MainFightBtn"));
  scene().SetText(mainScreen().mainAxeBtnText, GameText("MainAxeBtn"));
  scene().SetText(mainScreen().mainShopBtnText, GameText("MainShopBtn"));
  scene().SetText(mainScreen().mainSettingBtnText, GameText("MainSettingBtn"));
  scene().SetText(mainScreen().mainTimeFlyBtnText, GameText("MainTimeFlyBtn"));
}

void Screen::MainAxeAnimation(float dt) {
  float t = mainAxeInHeroTime + dt;
  if (t >= 10.0f) t -= 10.0f;
  mainAxeInHeroTime = t;
  Node* axe = scene().Get(mainScreen().mainAxeInHeroObj);
  if (!axe) return;
  // Out over two seconds from the fourth, back over two from the eighth.
  constexpr float kSwing = kAxeLongest - kAxeRestLength;
  if (t > 4.0f && t < 6.0f) {
    axe->size.y = (t - 4.0f) * kSwing * 0.5f + kAxeRestLength;
  } else if (t >= 8.0f && t < 10.0f) {
    axe->size.y = (t - 8.0f) * -kSwing * 0.5f + kAxeLongest;
  }
}

// A count of seven characters or more ("112.76K", "9.22BB") is set smaller to stay on its pill.
void Screen::UpdateCoinNumShow() {
  SetTextShrunkToFit(scene(), mainScreen().coinNumText,
                     ChangeLongNumToStringK(static_cast<double>(save().GetCoinNum())),
                     kCounterFontSize, kSmallestCounterFontSize);
}

void Screen::UpdateDiamondNumShow() {
  SetTextShrunkToFit(scene(), mainScreen().diamondNumText,
                     ChangeLongNumToStringK(static_cast<double>(save().GetDiamondNum())),
                     kCounterFontSize, kSmallestCounterFontSize);
}

}  // namespace quorvel
