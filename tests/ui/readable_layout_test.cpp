// Every text of every view can be read on a phone: at each stop of the walk through the views,
// each label shown has glyphs of at least 22 canvas pixels and a contrast of at least 4.5:1 with
// the pixels around them (its outline, where it has one), measured on the rendered frame. First,
// the measure itself on small scenes whose answers are known.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>

#include "art/art.hpp"
#include "engine/builder.hpp"
#include "ui/legibility.hpp"
#include "ui/view_walk.hpp"

namespace quorvel::testing {
namespace {

constexpr float kSmallestPixels = 22.0f;
constexpr double kLowestContrast = 4.5;

const SpriteAtlas& Atlas() {
  static const SpriteAtlas atlas = [] {
    SpriteAtlas a;
    GenerateArt(a);
    return a;
  }();
  return atlas;
}

TEST(ContrastRatio, FollowsTheRelativeLuminanceRule) {
  const struct {
    Color a, b;
    double ratio;
  } cases[] = {
      {{0, 0, 0, 255}, {255, 255, 255, 255}, 21.0},
      {{255, 255, 255, 255}, {0, 0, 0, 255}, 21.0},
      {{118, 118, 118, 255}, {255, 255, 255, 255}, 4.54},  // the lightest grey that passes on white
      {{119, 119, 119, 255}, {255, 255, 255, 255}, 4.48},
      {{255, 0, 0, 255}, {255, 255, 255, 255}, 4.0},
      {{90, 90, 90, 255}, {90, 90, 90, 255}, 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ContrastRatio(RelativeLuminance(c.a), RelativeLuminance(c.b)), c.ratio, 0.01);
  }
}

// One label on a panel, measured as the walk measures the game.
class LegibilityMeterTest : public ::testing::Test {
 protected:
  LegibilityMeterTest() { renderer.fonts().SetSystemFallback(false); }

  NodeBuilder Panel(Color color) { return Build(scene, "panel", {}).Size(720, 1280).Panel(color); }
  NodeBuilder Label(NodeHandle parent, float size, Color color) {
    return NodeBuilder(scene, parent)
        .Child("label")
        .Size(600, 200)
        .Text("升级斧头 Lv 12", size, color);
  }
  LabelLegibility MeasureOnly() {
    const std::vector<LabelLegibility> labels = meter.Measure(scene, renderer, Atlas(), canvas);
    EXPECT_EQ(labels.size(), 1u);
    return labels.empty() ? LabelLegibility{} : labels.front();
  }

  Scene scene;
  Renderer renderer;
  Canvas canvas{static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
  LegibilityMeter meter;
};

TEST_F(LegibilityMeterTest, ContrastWithThePixelsAroundTheGlyphs) {
  const NodeHandle panel = Panel({255, 244, 222, 255});
  const NodeHandle label = Label(panel, 32, {84, 52, 32, 255});
  const LabelLegibility dark = MeasureOnly();
  EXPECT_EQ(dark.glyphsHidden, 0);
  EXPECT_EQ(dark.glyphsShown, 8);  // the spaces draw nothing
  EXPECT_NEAR(dark.lowestContrast, 10.6, 0.6);
  EXPECT_FLOAT_EQ(dark.smallestPixels, 32.0f);

  scene.At(label).label->color = {255, 255, 255, 255};  // white on cream
  EXPECT_LT(MeasureOnly().lowestContrast, 1.2);
  // An outline is what the glyphs are read against.
  scene.At(label).label->outline = {40, 20, 10, 255};
  EXPECT_GT(MeasureOnly().lowestContrast, 15.0);
}

// A one-pixel outline (glyphs under 18 pixels) is too thin to read the glyphs against: they are
// measured against what lies around them. A wider one carries them.
TEST_F(LegibilityMeterTest, AnOutlineCountsOnlyWhereItIsWideEnough) {
  const NodeHandle panel = Panel({255, 244, 222, 255});
  const NodeHandle label = Label(panel, 16, {255, 240, 0, 255});  // the game's yellow on cream
  scene.At(label).label->outline = {40, 20, 10, 255};
  EXPECT_LT(MeasureOnly().lowestContrast, 1.5);
  scene.At(label).label->fontSize = 32;
  EXPECT_GT(MeasureOnly().lowestContrast, 10.0);
}

TEST_F(LegibilityMeterTest, ABusyBackgroundCountsWhereItIsWorst) {
  const NodeHandle panel = Panel({30, 30, 30, 255});
  // A light patch under the last glyphs, as light as the text: those glyphs fail it.
  const NodeHandle patch = NodeBuilder(scene, panel)
                               .Child("light")
                               .At(200, 0)
                               .Size(200, 1280)
                               .Panel({250, 250, 250, 255})
                               .Active(false);
  Label(panel, 40, {255, 255, 255, 255});
  EXPECT_GT(MeasureOnly().lowestContrast, 15.0);
  scene.At(patch).active = true;
  const LabelLegibility label = MeasureOnly();
  EXPECT_LT(label.lowestContrast, 1.2);
  EXPECT_TRUE(label.lowestContrastGlyph == U'1' || label.lowestContrastGlyph == U'2');
}

// A toast passing over a text hides what it covers and darkens nothing the text is read against.
TEST_F(LegibilityMeterTest, WhatPassesOverATextIsNotItsBackground) {
  const NodeHandle panel = Panel({255, 244, 222, 255});
  Label(panel, 40, {84, 52, 32, 255});
  Build(scene, "toast", {}).At(200, 0).Size(200, 72).Panel({40, 20, 10, 200}, 36);
  const LabelLegibility label = MeasureOnly();
  EXPECT_GT(label.glyphsHidden, 0);
  EXPECT_GT(label.glyphsShown, 0);
  EXPECT_GT(label.lowestContrast, 9.0);
}

TEST_F(LegibilityMeterTest, SizeInCanvasPixelsAfterEveryScale) {
  const NodeHandle panel = Panel({255, 244, 222, 255});
  NodeBuilder layer = NodeBuilder(scene, panel).Child("layer").Scale(0.85f, 0.85f);
  const NodeHandle label = Label(layer, 24, {84, 52, 32, 255});
  EXPECT_NEAR(MeasureOnly().smallestPixels, 20.4f, 0.01f);
  scene.At(label).label->text = "<size=40>大</size>小";
  EXPECT_NEAR(MeasureOnly().smallestPixels, 20.4f, 0.01f);
}

TEST_F(LegibilityMeterTest, TextUnderAModalOrHiddenIsNotMeasured) {
  const NodeHandle panel = Panel({255, 244, 222, 255});
  Label(panel, 32, {84, 52, 32, 255});
  const NodeHandle scrim = Build(scene, "scrim", {}).Size(720, 1280).Panel({20, 12, 8, 170});
  LabelLegibility dimmed = MeasureOnly();
  EXPECT_EQ(dimmed.glyphsShown, 0);
  EXPECT_EQ(dimmed.glyphsHidden, 8);
  scene.At(scrim).image->tint = {255, 244, 222, 255};  // an opaque panel over it
  EXPECT_EQ(MeasureOnly().glyphsShown, 0);
}

class ReadableLayoutTest : public ViewWalk {
 protected:
  ReadableLayoutTest() { renderer.fonts().SetSystemFallback(false); }

  void Check(std::string_view view) override {
    for (const LabelLegibility& label : meter.Measure(scene(), renderer, Atlas(), canvas)) {
      if (label.glyphsShown == 0) continue;
      const std::string path = scene().Alive(label.node) ? scene().PathOf(label.node) : "?";
      EXPECT_GE(label.smallestPixels, kSmallestPixels - 0.01f)
          << view << ": " << path << " \"" << label.text << "\" is too small";
      EXPECT_GE(label.lowestContrast, kLowestContrast)
          << view << ": " << path << " \"" << label.text << "\" has too little contrast (at U+"
          << std::hex << static_cast<uint32_t>(label.lowestContrastGlyph) << ")";
    }
  }

  Renderer renderer;
  Canvas canvas{static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
  LegibilityMeter meter;
};

TEST_F(ReadableLayoutTest, EveryLabelOfEveryViewIsLargeAndClearEnough) {
  WalkEveryView();
}

}  // namespace
}  // namespace quorvel::testing
