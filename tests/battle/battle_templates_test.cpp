// The battle's view templates build with the names the runner presses, readable texts and tall
// buttons; the fight's touch area covers the screen under its buttons.
#include <gtest/gtest.h>

#include <map>

#include "battle/fight.hpp"
#include "battle/fight_result.hpp"
#include "support/template_checks.hpp"

namespace quorvel {
namespace {

// Pressable nodes by full path (two confirm buttons may share a name in different areas), after
// the usual checks on every label and button.
std::map<std::string, int> CheckView(const Scene& scene, NodeHandle view) {
  const std::map<std::string, int> pressable = testing::CheckTemplateNodes(scene, view).byPath;
  for (const auto& [path, count] : pressable) EXPECT_EQ(count, 1) << path;
  return pressable;
}

TEST(BattleTemplatesTest, FightAndItsQuitConfirmation) {
  Scene scene;
  const NodeHandle area = scene.Create("fightViewArea");
  const NodeHandle results = scene.Create("fightResultViewArea");
  Fight& fight = CreateFightView(scene, area, results);
  EXPECT_EQ(scene.At(fight.node()).name, "Fight");
  const auto pressable = CheckView(scene, fight.node());
  EXPECT_EQ(pressable.count("fightViewArea/Fight/TouchScreen"), 1u);
  EXPECT_EQ(pressable.count("fightViewArea/Fight/ClickFightQuitBtn"), 1u);
  const auto quit = CheckView(scene, fight.quitSureView);
  EXPECT_EQ(quit.size(), 2u);
  EXPECT_EQ(scene.At(fight.quitSureView).parent(), results);

  // The touch area takes the whole screen except the quit button drawn over it.
  const Node& touch = scene.At(scene.Find("Fight/TouchScreen"));
  EXPECT_EQ(touch.size.x, kCanvasWidth);
  EXPECT_EQ(touch.size.y, kCanvasHeight);
  EXPECT_EQ(scene.HitTest({0, 0}), touch.handle());
  EXPECT_EQ(scene.HitTest({-350, -630}), touch.handle());
  EXPECT_EQ(scene.HitTest(scene.WorldCenter(scene.Find("Fight/ClickFightQuitBtn"))),
            scene.Find("Fight/ClickFightQuitBtn"));
  EXPECT_EQ(fight.bgNearSprite.size(), 5u);
  EXPECT_EQ(fight.enemySprite.size(), fight.bulletSprite.size());
  for (const Fight::EffectClip* clip :
       {&fight.skillShieldAnimClip, &fight.skillShield2AnimClip, &fight.skillLightAnimClip,
        &fight.skillWindAnimClip, &fight.skillFireAnimClip}) {
    EXPECT_GT(clip->clip.length, 0.0f) << clip->name;
    EXPECT_GT(clip->clip.frames, 1) << clip->name;
  }
}

TEST(BattleTemplatesTest, ResultView) {
  Scene scene;
  FightResult& view = CreateFightResultView(scene, scene.root());
  EXPECT_EQ(scene.At(view.node()).name, "FightResult");
  const auto pressable = CheckView(scene, view.node());
  for (const char* path : {"FightResult/fightWinView/fightWinNormalBtnArea/ClickWinNormalBtn",
                           "FightResult/fightWinView/fightWinAdsBtnArea/ClickWinAdsBtn",
                           "FightResult/fightLoseView/fightLoseNormalBtnArea/ClickLoseOkBtn",
                           "FightResult/fightLoseView/fightLoseAdsBtnArea/ClickLoseOkBtn",
                           "FightResult/fightLoseView/fightLoseAdsBtnArea/ClickLoseAdsBtn"}) {
    EXPECT_EQ(pressable.count(path), 1u) << path;
  }
  EXPECT_TRUE(scene.At(view.node()).blocksPointer);
}

}  // namespace
}  // namespace quorvel
