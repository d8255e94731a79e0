// Trimmed sprites: the window kept around the visible pixels, the frame they stand for, and a
// trimmed sprite drawing as its full frame does (scaled, rotated, mirrored, partly filled).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/renderer.hpp"
#include "engine/scene.hpp"
#include "engine/sprite.hpp"

namespace quorvel {
namespace {

// 40 x 30, transparent but for a soft disc around (25, 12) and an opaque bar.
Sprite Blob() {
  Sprite s(40, 30);
  Canvas c = s.canvas();
  c.FillPath(
      [] {
        Path p;
        p.AddRoundedBox({18, 6, 32, 18}, 7, 0.1f);
        return p;
      }(),
      Paint::Linear({18, 6}, Color{255, 200, 40, 255}, {32, 18}, Color{40, 90, 255, 120}));
  c.FillRect({20, 20, 26, 23}, Paint(Color{10, 120, 60, 255}));
  return s;
}

TEST(SpriteTrim, KeepsTheVisibleWindowWithAClearRimAndTheFrame) {
  const Sprite full = Blob();
  const Sprite trimmed = Trimmed(full);
  EXPECT_EQ(trimmed.FrameWidth(), 40);
  EXPECT_EQ(trimmed.FrameHeight(), 30);
  EXPECT_LT(trimmed.width * trimmed.height, full.width * full.height / 3);
  // Every frame pixel reads the same; the rim of the window is clear.
  for (int y = -1; y <= full.height; ++y) {
    for (int x = -1; x <= full.width; ++x) {
      ASSERT_EQ(trimmed.FrameAlpha(x, y), full.FrameAlpha(x, y)) << x << "," << y;
    }
  }
  for (int x = 0; x < trimmed.width; ++x) {
    EXPECT_EQ(trimmed.FrameAlpha(trimmed.offsetX + x, trimmed.offsetY), 0);
    EXPECT_EQ(trimmed.FrameAlpha(trimmed.offsetX + x, trimmed.offsetY + trimmed.height - 1), 0);
  }
  // Trimming again changes nothing; a clear sprite keeps one pixel; an empty one stays empty.
  const Sprite twice = Trimmed(trimmed);
  EXPECT_EQ(twice.offsetX, trimmed.offsetX);
  EXPECT_EQ(twice.offsetY, trimmed.offsetY);
  EXPECT_EQ(twice.rgba, trimmed.rgba);
  const Sprite clear = Trimmed(Sprite(8, 8));
  EXPECT_EQ(clear.width * clear.height, 1);
  EXPECT_EQ(clear.FrameWidth(), 8);
  EXPECT_EQ(Trimmed(Sprite()).width, 0);
}

TEST(SpriteTrim, PixelBoxScalesTheWindowIntoTheFrameBox) {
  Sprite s(10, 5);
  s.offsetX = 20, s.offsetY = 10, s.frameWidth = 40, s.frameHeight = 20;
  const Box b = s.PixelBox({100, 0, 180, 40});  // two units per frame pixel
  EXPECT_FLOAT_EQ(b.x0, 140);
  EXPECT_FLOAT_EQ(b.y0, 20);
  EXPECT_FLOAT_EQ(b.x1, 160);
  EXPECT_FLOAT_EQ(b.y1, 30);
}

TEST(SpriteTrim, DrawsLikeTheFullFrame) {
  SpriteAtlas atlas;
  atlas.Add("full", Blob());
  atlas.Add("trimmed", Trimmed(Blob()));
  const struct {
    float rotation, scaleX, fill;
  } cases[] = {{0, 1, 1}, {23, 1, 1}, {0, -1, 1}, {0, 1, 0.55f}, {-40, -1, 0.7f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rotation);
    Canvas target[2] = {Canvas(360, 640), Canvas(360, 640)};
    const char* names[2] = {"full", "trimmed"};
    for (int i = 0; i < 2; ++i) {
      Scene scene;
      const NodeHandle h = scene.Create("image");
      Node& n = scene.At(h);
      n.position = {30, -50};
      n.size = {400, 300};
      n.rotation = c.rotation;
      n.scale = {c.scaleX, 1};
      n.image.emplace();
      n.image->sprite = names[i];
      n.image->fillAmount = c.fill;
      Renderer renderer;
      renderer.Render(scene, atlas, target[i]);
    }
    int worst = 0;
    for (size_t p = 0; p < size_t(360) * 640 * 4; ++p) {
      worst = std::max(worst, std::abs(target[0].pixels()[p] - target[1].pixels()[p]));
    }
    EXPECT_LE(worst, 2);
  }
}

}  // namespace
}  // namespace quorvel
