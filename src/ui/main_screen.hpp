// The main screen's template and the places on it that other views aim at.
#pragma once

#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace quorvel {

// The coin and diamond counters' icons on the top bar; flying rewards land on them.
inline constexpr Vec2 kCoinIconPos{31.0f, 619.0f};
inline constexpr Vec2 kDiamondIconPos{207.0f, 619.0f};

// Main-screen widgets, set by the main screen template.
struct MainScreenRefs {
  NodeHandle mainFightBtnText, mainAxeBtnText, mainShopBtnText, mainSettingBtnText,
      mainTimeFlyBtnText;
  NodeHandle coinNumText, diamondNumText;
  NodeHandle stageText, stageTargetText;
  NodeHandle autoAddCoinNumText, autoAddCoinLeftTimeText, autoAddCoinMulText;
  NodeHandle mainAxeInHeroObj;
  NodeHandle moreGameEnterBtn;
  // The main buttons; the game's composition gives each its handler.
  NodeHandle fightBtn, axeBtn, skillBtn, shopBtn, settingBtn, timeFlyBtn, autoAddCoinBtn;
  NodeHandle autoAddCoinRedDotObj, shopRedDotObj, axeRedDotObj, skillRedDotObj;
  // Screen areas that views open in.
  NodeHandle axeViewArea, skillViewArea, shopViewArea, settingViewArea, autoAddCoinViewArea,
      offLineArea, thanksArea, msgArea, holdingOnArea;
  // Battle layers: the fight, its effects and shots, floating texts, results and dialogs, and
  // the flying rewards.
  NodeHandle fightViewArea, effectArea, hurtArea, fightResultViewArea, dropArea;
};

// Builds the main screen under `parent` and returns the widgets the game fills.
MainScreenRefs BuildMainScreen(Scene& scene, NodeHandle parent);

}  // namespace quorvel
