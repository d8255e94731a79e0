// The main screen: its template (counters, hero, buttons, red dots, view areas), its button
// labels, and the label and visibility helpers the controller fills it with.
#include "ui/main_screen.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/builder.hpp"
#include "ui/palette.hpp"

namespace quorvel {

namespace {

constexpr float kCounterY = 619.0f;  // coins and diamonds fly to their icons here
constexpr float kCoinIconX = 31.0f;
constexpr float kDiamondIconX = 207.0f;

NodeHandle RedDot(NodeBuilder& parent, float x, float y) {
  return parent.Child("redDot")
      .At(x, y)
      .Size(30, 30)
      .Sprite("red_dot", palette::kRedDot)
      .Active(false);
}

// A main button: a panel with an optional label; its handler is wired by the view it opens.
NodeBuilder MainButton(NodeBuilder& parent, const char* name, float x, float y, float w, float h) {
  return parent.Child(name).At(x, y).Size(w, h).Sprite("button", palette::kButton);
}

}  // namespace

std::string MainAxeSpriteName(int32_t axeId) {
  return "axe" + std::to_string(axeId);
}

MainScreenRefs BuildMainScreen(Scene& scene, NodeHandle parent) {
  MainScreenRefs refs;
  NodeBuilder main = Build(scene, "Main", parent);
  main.Size(kCanvasWidth, kCanvasHeight);
  main.Child("background").Size(kCanvasWidth, kCanvasHeight).Sprite("main_bg", palette::kSky);

  // Top bar: stage on the left, coin and diamond counters on the right.
  NodeBuilder top = main.Child("topBar").At(0, 600).Size(kCanvasWidth, 80);
  refs.stageText =
      top.Child("stageText").At(-230, 8).Size(240, 56).Text("", 40, palette::kCounterText);
  refs.stageTargetText = main.Child("stageTargetText")
                             .At(-170, 540)
                             .Size(360, 40)
                             .Text("", 24, palette::kCounterText, TextAlign::Left)
                             .handle();
  main.Child("coinIcon").At(kCoinIconX, kCounterY).Size(44, 44).Sprite("icon_coin");
  refs.coinNumText = main.Child("coinNumText")
                         .At(kCoinIconX + 28 + 65, kCounterY)
                         .Size(130, 44)
                         .Text("", 30, palette::kCounterText, TextAlign::Left)
                         .handle();
  main.Child("diamondIcon").At(kDiamondIconX, kCounterY).Size(44, 44).Sprite("icon_diamond");
  refs.diamondNumText = main.Child("diamondNumText")
                            .At(kDiamondIconX + 28 + 60, kCounterY)
                            .Size(120, 44)
                            .Text("", 30, palette::kCounterText, TextAlign::Left)
                            .handle();

  // Idle income and the speed-up button.
  refs.autoAddCoinNumText = main.Child("autoAddCoinNumText")
                                .At(0, 470)
                                .Size(320, 50)
                                .Text("", 34, palette::kCounterText)
                                .handle();
  NodeBuilder speedUp = MainButton(main, "ClickToShowAutoAddCoinView", 262, 440, 170, 120);
  refs.autoAddCoinBtn = speedUp;
  refs.autoAddCoinMulText = speedUp.Child("autoAddCoinMulText")
                                .At(0, 24)
                                .Size(160, 40)
                                .Text("", 28, palette::kButtonText);
  refs.autoAddCoinLeftTimeText = speedUp.Child("autoAddCoinLeftTimeText")
                                     .At(0, -22)
                                     .Size(160, 36)
                                     .Text("", 24, palette::kButtonText)
                                     .handle();
  refs.autoAddCoinRedDotObj = RedDot(speedUp, 78, 52);

  // Left column: time skip and the linking entry.
  NodeBuilder timeFly = MainButton(main, "ClickToShowTimeFlyView", -262, 440, 170, 100);
  refs.timeFlyBtn = timeFly;
  refs.mainTimeFlyBtnText =
      timeFly.Child("mainTimeFlyBtnText").Size(160, 90).Text("", 34, palette::kButtonText);
  refs.moreGameEnterBtn =
      MainButton(main, "ClickMoreGameBtn", -262, 320, 150, 100).Active(false).handle();

  // The hero with the axe in use; the axe grows upward from the hero's hands.
  NodeBuilder hero = main.Child("hero").At(0, -20).Size(280, 340).Sprite("hero_idle");
  refs.mainAxeInHeroObj = hero.Child("mainAxeInHeroObj")
                              .At(70, -20)
                              .Size(110, 380)
                              .Pivot(0.5f, 0.0f)
                              .Sprite(MainAxeSpriteName(0));

  // The fight button and the bottom row.
  NodeBuilder fight = MainButton(main, "ClickToShowFightView", 0, -390, 440, 136);
  refs.fightBtn = fight;
  refs.mainFightBtnText =
      fight.Child("mainFightBtnText").Size(420, 120).Text("", 52, palette::kButtonText);
  NodeBuilder axe = MainButton(main, "ClickToShowAxeView", -255, -545, 150, 120);
  refs.axeBtn = axe;
  refs.mainAxeBtnText =
      axe.Child("mainAxeBtnText").At(0, -30).Size(140, 44).Text("", 32, palette::kButtonText);
  refs.axeRedDotObj = RedDot(axe, 66, 52);
  NodeBuilder skill = MainButton(main, "ClickToShowSkillView", -85, -545, 150, 120);
  refs.skillBtn = skill;
  skill.Child("skillIcon").At(0, 8).Size(80, 80).Sprite("talent_icon0");
  refs.skillRedDotObj = RedDot(skill, 66, 52);
  NodeBuilder shop = MainButton(main, "ClickToShowShopView", 85, -545, 150, 120);
  refs.shopBtn = shop;
  refs.mainShopBtnText =
      shop.Child("mainShopBtnText").At(0, -30).Size(140, 44).Text("", 32, palette::kButtonText);
  refs.shopRedDotObj = RedDot(shop, 66, 52);
  NodeBuilder setting = MainButton(main, "ClickToShowSettingView", 255, -545, 150, 120);
  refs.settingBtn = setting;
  refs.mainSettingBtnText = setting.Child("mainSettingBtnText")
                                .At(0, -30)
                                .Size(140, 44)
                                .Text("", 32, palette::kButtonText);

  // View areas, back to front; toasts and the punishment view open in msgArea.
  auto area = [&](const char* name) {
    return main.Child(name).Size(kCanvasWidth, kCanvasHeight).handle();
  };
  refs.axeViewArea = area("axeViewArea");
  refs.skillViewArea = area("skillViewArea");
  refs.shopViewArea = area("shopViewArea");
  refs.settingViewArea = area("settingViewArea");
  refs.fightViewArea = area("fightViewArea");
  refs.effectArea = area("effectArea");
  refs.hurtArea = area("hurtArea");
  refs.fightResultViewArea = area("fightResultViewArea");
  refs.dropArea = area("dropArea");
  refs.msgArea = area("msgArea");
  refs.holdingOnArea = area("holdingOnArea");
  return refs;
}

void GameControl::InitUITextLanguage() {
  SetLabel(screen_.mainFightBtnText, language().GetLanguageText("MainFightBtn"));
  SetLabel(screen_.mainAxeBtnText, language().GetLanguageText("MainAxeBtn"));
  SetLabel(screen_.mainShopBtnText, language().GetLanguageText("MainShopBtn"));
  SetLabel(screen_.mainSettingBtnText, language().GetLanguageText("MainSettingBtn"));
  SetLabel(screen_.mainTimeFlyBtnText, language().GetLanguageText("MainTimeFlyBtn"));
}

void GameControl::WireMainButtons() {
  // One line per main button whose view exists.
  const std::pair<NodeHandle, std::function<void()>> handlers[] = {
      {screen_.skillBtn, [this] { ClickToShowSkillView(); }},
      {screen_.fightBtn, [this] { ClickToShowFightView(); }},
  };
  for (const auto& [button, onClick] : handlers) {
    if (Node* node = scene().Get(button)) node->button = Button{onClick, true};
  }
}

void GameControl::SetLabel(NodeHandle label, const std::string& text) {
  Node* node = scene().Get(label);
  if (node && node->label) node->label->text = text;
}

void GameControl::SetActive(NodeHandle node, bool active) {
  if (Node* n = scene().Get(node)) n->active = active;
}

void GameControl::UpdateMainAxeInHeroSprite() {
  if (Node* axe = scene().Get(screen_.mainAxeInHeroObj)) {
    axe->image->sprite = MainAxeSpriteName(axeUsedId);
  }
}

void GameControl::UpdateStageLabels() {
  SetLabel(screen_.stageText, language().GetLanguageText("NowStage", std::to_string(nowStage)));
  UpdateStageTarget();
}

std::string FormatAtMostOneDecimal(double value) {
  // Rounded half away from zero to tenths.
  const double tenths = std::round(value * 10.0);
  const int64_t whole = static_cast<int64_t>(tenths);
  std::string out = std::to_string(whole / 10);
  if (whole < 0 && whole > -10) out = "-" + out;
  if (whole % 10 != 0) out += "." + std::to_string(std::llabs(whole % 10));
  return out;
}

float GameControl::GetAutoAddCoinMul() const {
  return autoAddCoinFirstMul + autoAddCoinAddMul * static_cast<float>(autoAddCoinMulLevel);
}

}  // namespace quorvel
