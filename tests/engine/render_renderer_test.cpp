// Tests of the renderer: letterboxing, what the draw list holds, dirty-rect redraw (an
// incremental frame must equal a full redraw) and the per-node caches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/draw_list.hpp"
#include "engine/renderer.hpp"
#include "engine/scene.hpp"
#include "engine/sprite.hpp"

namespace quorvel {
namespace {

constexpr Color kRed{255, 0, 0, 255};

NodeHandle AddRect(Scene& scene, const char* name, Vec2 position, Vec2 size, Color tint,
                   NodeHandle parent = {}) {
  const NodeHandle h = scene.Create(name, parent);
  Node& n = scene.At(h);
  n.position = position;
  n.size = size;
  n.image.emplace();
  n.image->tint = tint;
  return h;
}

NodeHandle AddLabel(Scene& scene, const char* name, Vec2 position, const char* text,
                    NodeHandle parent = {}) {
  const NodeHandle h = scene.Create(name, parent);
  Node& n = scene.At(h);
  n.position = position;
  n.size = {300, 60};
  n.label.emplace();
  n.label->text = text;
  n.label->outline = {0, 0, 0, 255};
  return h;
}

bool SamePixels(const Canvas& a, const Canvas& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::memcmp(a.pixels(), b.pixels(), size_t(a.width()) * a.height() * 4) == 0;
}

// A screen-like scene: an opaque background sprite, panels, buttons, labels.
class RenderRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    Sprite background(72, 128);
    {
      Canvas art = background.canvas();
      art.FillRect({0, 0, 72, 128},
                   Paint::Linear({0, 0}, {20, 40, 90, 255}, {0, 128}, {90, 40, 20, 255}));
    }
    atlas.Add("Background", std::move(background));
    Sprite panel(12, 12);
    panel.canvas().FillRoundedRect({0, 0, 12, 12}, 4, Color{230, 220, 200, 255});
    panel.border = {4, 4, 4, 4};
    atlas.Add("Panel", std::move(panel));

    const NodeHandle bg = AddRect(scene, "Background", {0, 0}, {720, 1280}, {255, 255, 255, 255});
    scene.At(bg).image->sprite = "Background";
    const NodeHandle p = AddRect(scene, "Panel", {0, 200}, {600, 400}, {255, 255, 255, 255});
    scene.At(p).image->sprite = "Panel";
    scene.At(p).image->sliced = true;
    for (int i = 0; i < 4; ++i) {
      buttons[i] =
          AddRect(scene, "Btn", {-225.0f + 150.0f * i, -500}, {120, 80}, {60, 160, 60, 255});
      scene.At(buttons[i]).image->cornerRadius = 16;
    }
    coins = AddLabel(scene, "coinNumText", {0, 560}, "金币 <color=#FFF000>1234</color>");
    AddLabel(scene, "title", {0, 300}, "<b>商店</b>", p);
  }

  Canvas FullRedraw(int w, int h) {
    Canvas fresh(w, h);
    Renderer other;
    other.Render(scene, atlas, fresh);
    return fresh;
  }

  Scene scene;
  SpriteAtlas atlas;
  Renderer renderer;
  NodeHandle buttons[4];
  NodeHandle coins;
};

TEST_F(RenderRenderer, LetterboxMapsTheCanvasCentreToTheWindowCentre) {
  struct Case {
    int w, h;
    float scale;
    IntRect viewport;
  };
  const Case cases[] = {
      {720, 1280, 1.0f, {0, 0, 720, 1280}},
      {800, 800, 0.625f, {175, 0, 625, 800}},  // bars left and right
      {720, 1600, 1.0f, {0, 160, 720, 1440}},  // bars above and below
      {1080, 1920, 1.5f, {0, 0, 1080, 1920}},
  };
  for (const Case& c : cases) {
    const Letterbox box = Letterbox::Fit(c.w, c.h);
    EXPECT_FLOAT_EQ(box.scale, c.scale);
    EXPECT_EQ(box.viewport, c.viewport) << c.w << "x" << c.h;
    const Vec2 centre = box.canvasToPixels.Apply({0, 0});
    EXPECT_FLOAT_EQ(centre.x, c.w / 2.0f);
    EXPECT_FLOAT_EQ(centre.y, c.h / 2.0f);
    const Vec2 top = box.canvasToPixels.Apply({0, 640});  // y up: the canvas top is row 0
    EXPECT_FLOAT_EQ(top.y, static_cast<float>(c.viewport.y0));
    const Vec2 back = box.ToCanvas({c.w / 2.0f + 10.0f, c.h / 2.0f});
    EXPECT_NEAR(back.x, 10.0f / c.scale, 1e-3f);
    EXPECT_NEAR(back.y, 0.0f, 1e-3f);
  }

  Scene small;
  AddRect(small, "Dot", {0, 0}, {32, 32}, kRed);
  AddRect(small, "High", {0, 320}, {32, 32}, {0, 0, 255, 255});
  Canvas window(800, 800);
  renderer.Render(small, atlas, window);
  EXPECT_EQ(window.Pixel(400, 400), kRed);
  EXPECT_EQ(window.Pixel(400, 200), (Color{0, 0, 255, 255}));  // above the centre
  EXPECT_EQ(window.Pixel(100, 400), renderer.barColor);
  EXPECT_EQ(window.Pixel(700, 10), renderer.barColor);
  EXPECT_EQ(window.Pixel(200, 400), renderer.clearColor);
  // Bars, the cleared viewport and two 20 x 20 squares, each pixel once.
  EXPECT_EQ(renderer.stats().pixelsTouched, 2u * 175u * 800u + 450u * 800u + 2u * 20u * 20u);
}

TEST_F(RenderRenderer, UnchangedSceneDrawsNothing) {
  Canvas target(720, 1280);
  renderer.Render(scene, atlas, target);
  EXPECT_TRUE(renderer.stats().fullRedraw);
  // The opaque background hides the clear: the viewport is painted once, plus what is on it.
  EXPECT_LT(renderer.stats().pixelsTouched, 720u * 1280u * 3 / 2);
  for (int frame = 0; frame < 3; ++frame) {
    scene.Step(1.0f / 60.0f);
    renderer.Render(scene, atlas, target);
    EXPECT_EQ(renderer.stats().pixelsTouched, 0u);
    EXPECT_EQ(renderer.stats().dirtyRects, 0u);
    EXPECT_FALSE(renderer.stats().fullRedraw);
  }
  EXPECT_TRUE(SamePixels(target, FullRedraw(720, 1280)));
}

TEST_F(RenderRenderer, MovingOneNodeRedrawsOnlyAroundIt) {
  Canvas target(720, 1280);
  renderer.Render(scene, atlas, target);
  scene.At(buttons[1]).position.x += 10.0f;
  renderer.Render(scene, atlas, target);
  const RenderStats& s = renderer.stats();
  EXPECT_FALSE(s.fullRedraw);
  EXPECT_EQ(s.dirtyRects, 1u);  // old and new places overlap: one rectangle
  // The button's old and new places (130 x 80) with edge margins, painted by the background
  // and the button: a few tens of thousands of pixels of the 921600.
  EXPECT_GT(s.pixelsTouched, 130u * 80u);
  EXPECT_LT(s.pixelsTouched, 3u * 136u * 86u);
  EXPECT_TRUE(SamePixels(target, FullRedraw(720, 1280)));

  // Two changes far apart give two rectangles, not one spanning the screen.
  scene.At(buttons[0]).image->tint = kRed;
  scene.At(coins).label->text = "金币 <color=#FFF000>1235</color>";
  renderer.Render(scene, atlas, target);
  EXPECT_EQ(renderer.stats().dirtyRects, 2u);
  EXPECT_LT(renderer.stats().pixelsTouched, 720u * 1280u / 10);
  EXPECT_TRUE(SamePixels(target, FullRedraw(720, 1280)));
}

TEST_F(RenderRenderer, RedrawnRectanglesHoldEveryChangedPixel) {
  Canvas target(540, 960);
  renderer.Render(scene, atlas, target);
  ASSERT_EQ(renderer.redrawn().size(), 1u);
  EXPECT_EQ(renderer.redrawn()[0], (IntRect{0, 0, 540, 960}));
  renderer.Render(scene, atlas, target);
  EXPECT_TRUE(renderer.redrawn().empty());

  // A moved button and a recoloured one far from it: every pixel that differs from the last
  // frame lies in a reported rectangle, and together they are a small part of the target.
  const std::vector<uint8_t> before(target.pixels(), target.pixels() + 540 * 960 * 4);
  scene.At(buttons[1]).position.x += 10.0f;
  scene.At(buttons[3]).image->tint = kRed;
  renderer.Render(scene, atlas, target);
  const std::vector<IntRect>& rects = renderer.redrawn();
  ASSERT_EQ(rects.size(), 2u);
  int64_t area = 0;
  for (const IntRect& r : rects) area += r.area();
  EXPECT_LT(area, 540 * 960 / 20);
  int changed = 0;
  for (int y = 0; y < 960; ++y) {
    for (int x = 0; x < 540; ++x) {
      if (std::memcmp(&before[(size_t(y) * 540 + x) * 4],
                      target.pixels() + (size_t(y) * 540 + x) * 4, 4) == 0) {
        continue;
      }
      ++changed;
      const bool inside = std::any_of(rects.begin(), rects.end(), [&](const IntRect& r) {
        return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
      });
      EXPECT_TRUE(inside) << x << "," << y;
      if (!inside) return;
    }
  }
  EXPECT_GT(changed, 0);
  renderer.Invalidate();
  renderer.Render(scene, atlas, target);
  ASSERT_EQ(renderer.redrawn().size(), 1u);
  EXPECT_EQ(renderer.redrawn()[0], (IntRect{0, 0, 540, 960}));
}

TEST_F(RenderRenderer, BackgroundCopiedFromItsOwnCanvasMatchesPaintingIt) {
  // The background alone, painted straight from its sprite the way the renderer places it.
  const Letterbox box = Letterbox::Fit(450, 800);
  Canvas direct(450, 800);
  direct.DrawImage(atlas.Find("Background")->texture(), {-360, -640, 360, 640}, {},
                   box.canvasToPixels * Affine{1, 0, 0, -1, 0, 0});
  const NodeHandle dot = AddRect(scene, "Dot", {300, -300}, {40, 40}, kRed);
  Canvas target(450, 800);
  renderer.Render(scene, atlas, target);
  for (int frame = 0; frame < 3; ++frame) {
    scene.At(dot).position.y += 3.0f;
    renderer.Render(scene, atlas, target);
    EXPECT_TRUE(SamePixels(target, FullRedraw(450, 800)));
  }
  // Left of the dot, above the buttons and below the panel only the background shows.
  for (int y = 560; y < 620; ++y) {
    for (int x = 200; x < 300; ++x)
      ASSERT_EQ(target.Pixel(x, y), direct.Pixel(x, y)) << x << "," << y;
  }
  // A changed background is painted again, not copied from before.
  scene.At(scene.Find("Background")).image->tint = {200, 255, 255, 255};
  scene.At(dot).position.y += 3.0f;
  renderer.Render(scene, atlas, target);
  EXPECT_TRUE(SamePixels(target, FullRedraw(450, 800)));
  EXPECT_NE(target.Pixel(250, 590), direct.Pixel(250, 590));
}

// Redrawn whole every time, as a screenshot is, the renderer keeps no copy of the background;
// the first repaint of a part makes one, a whole repaint with the same background draws from
// it, and a whole repaint that does not (the background covered) lets it go.
TEST_F(RenderRenderer, BackgroundCopyIsHeldOnlyForRepaintsOfParts) {
  Canvas target(450, 800);
  for (int shot = 0; shot < 2; ++shot) {
    renderer.Invalidate();
    renderer.Render(scene, atlas, target);
    EXPECT_FALSE(renderer.holdsBackdrop());
  }
  scene.At(buttons[1]).position.x += 10.0f;
  renderer.Render(scene, atlas, target);
  EXPECT_TRUE(renderer.holdsBackdrop());
  EXPECT_TRUE(SamePixels(target, FullRedraw(450, 800)));
  renderer.Invalidate();
  renderer.Render(scene, atlas, target);
  EXPECT_TRUE(renderer.holdsBackdrop());
  EXPECT_TRUE(SamePixels(target, FullRedraw(450, 800)));

  AddRect(scene, "Cover", {0, 0}, {720, 1280}, kRed);
  renderer.Invalidate();
  renderer.Render(scene, atlas, target);
  EXPECT_FALSE(renderer.holdsBackdrop());
  EXPECT_EQ(target.Pixel(225, 400), kRed);
}

TEST_F(RenderRenderer, RowsUnderFullWidthOpaqueBandsAreNotPaintedTwice) {
  // Sky, a translucent haze, an opaque ground at the bottom, an opaque roof at the top whose
  // edges fall inside pixel rows, and a translucent bird over the ground's top edge.
  struct Layer {
    Vec2 position, size;
    Color color;
  };
  const Layer layers[] = {
      {{0, 0}, {720, 1280}, {90, 140, 220, 255}},     // rows 0..1280
      {{0, -300}, {600, 500}, {255, 255, 255, 128}},  // x 60..660, rows 690..1190
      {{0, -440}, {720, 400}, {92, 64, 44, 255}},     // rows 880..1280
      {{0, 600}, {720, 80.5f}, {30, 30, 40, 255}},    // rows -0.25..80.25
      {{0, -240}, {40, 40}, {0, 0, 0, 100}},          // x 340..380, rows 860..900
  };
  Scene layered;
  Canvas expected(720, 1280);
  std::vector<NodeHandle> nodes;
  for (const Layer& l : layers) {
    nodes.push_back(AddRect(layered, "Layer", l.position, l.size, l.color));
    const float x = 360.0f + l.position.x, y = 640.0f - l.position.y;
    expected.FillRect({x - l.size.x / 2, y - l.size.y / 2, x + l.size.x / 2, y + l.size.y / 2},
                      l.color);
  }
  Canvas target(720, 1280);
  renderer.Render(layered, atlas, target);
  EXPECT_TRUE(SamePixels(target, expected));
  // The sky only between roof and ground, the haze only above the ground; the rest once.
  EXPECT_EQ(renderer.stats().pixelsTouched,
            720u * (880u - 80u) + 600u * (880u - 690u) + 720u * 400u + 720u * 81u + 40u * 40u);

  // A dirty rectangle across the ground's edge matches a full redraw.
  layered.At(nodes[4]).position.y += 30.0f;
  renderer.Render(layered, atlas, target);
  Canvas fresh(720, 1280);
  Renderer other;
  other.Render(layered, atlas, fresh);
  EXPECT_TRUE(SamePixels(target, fresh));
}

TEST_F(RenderRenderer, RemovalsReordersAndNewTargetsMatchAFullRedraw) {
  Canvas target(540, 960);
  renderer.Render(scene, atlas, target);
  scene.At(scene.Find("title")).active = false;
  scene.At(buttons[2]).rotation = 30.0f;
  renderer.Render(scene, atlas, target);
  EXPECT_TRUE(SamePixels(target, FullRedraw(540, 960)));

  // Two overlapping nodes trade places in the drawing order.
  Scene pair;
  const NodeHandle a = AddRect(pair, "A", {0, 0}, {100, 100}, kRed);
  const NodeHandle b = AddRect(pair, "B", {30, 30}, {100, 100}, {0, 0, 255, 255});
  Canvas small(720, 1280);
  Renderer r;
  r.Render(pair, atlas, small);
  std::swap(pair.At(a).image->tint, pair.At(b).image->tint);
  std::swap(pair.At(a).position, pair.At(b).position);
  r.Render(pair, atlas, small);
  Canvas fresh(720, 1280);
  Renderer other;
  other.Render(pair, atlas, fresh);
  EXPECT_TRUE(SamePixels(small, fresh));

  // Another canvas, or the same one resized, is drawn whole.
  Canvas second(540, 960);
  renderer.Render(scene, atlas, second);
  EXPECT_TRUE(renderer.stats().fullRedraw);
  EXPECT_TRUE(SamePixels(second, target));
}

TEST_F(RenderRenderer, DrawListHoldsActiveNodesBackToFront) {
  const NodeHandle hidden = scene.Create("Hidden");
  scene.At(hidden).active = false;
  AddRect(scene, "UnderHidden", {0, 0}, {10, 10}, kRed, hidden);
  AddRect(scene, "Clear", {0, 0}, {10, 10}, {255, 255, 255, 0});
  AddRect(scene, "Empty", {0, 0}, {0, 10}, kRed);
  Canvas target(72, 128);
  renderer.Render(scene, atlas, target);
  const DrawList& list = renderer.drawList();
  std::vector<DrawKind> kinds;
  for (const DrawItem& item : list.items) kinds.push_back(item.record.kind);
  // Pre-order: the panel's title comes right after the panel, before the later buttons.
  const std::vector<DrawKind> expected = {DrawKind::Image, DrawKind::Sliced, DrawKind::Text,
                                          DrawKind::Rect,  DrawKind::Rect,   DrawKind::Rect,
                                          DrawKind::Rect,  DrawKind::Text};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(list.items[2].node, scene.Find("Panel/title"));
  EXPECT_EQ(list.items.back().node, coins);
}

TEST_F(RenderRenderer, LabelsAreLaidOutAgainOnlyWhenTheyChange) {
  Canvas target(360, 640);
  renderer.Render(scene, atlas, target);
  const uint64_t done = renderer.builder().layoutsDone();
  EXPECT_EQ(done, 2u);
  for (int i = 0; i < 5; ++i) {
    scene.At(buttons[0]).position.y += 1.0f;  // something else moves
    renderer.Render(scene, atlas, target);
  }
  EXPECT_EQ(renderer.builder().layoutsDone(), done);
  scene.At(coins).label->text = "金币 9";
  renderer.Render(scene, atlas, target);
  scene.At(coins).label->fontSize = 40.0f;
  renderer.Render(scene, atlas, target);
  EXPECT_EQ(renderer.builder().layoutsDone(), done + 2);
  scene.Destroy(coins);
  renderer.Render(scene, atlas, target);
  EXPECT_EQ(renderer.builder().cachedLayouts(), 1u);
}

TEST_F(RenderRenderer, TrailFollowsAMovingNodeAndFadesAway) {
  Scene s;
  const NodeHandle axe = s.Create("Axe");
  s.At(axe).trail.emplace();
  s.At(axe).trail->startWidth = 20.0f;
  s.At(axe).trail->time = 0.2f;
  Canvas target(720, 1280);
  auto trailPoints = [&]() -> uint32_t {
    for (const DrawItem& item : renderer.drawList().items) {
      if (item.record.kind == DrawKind::Trail) return item.trailCount;
    }
    return 0;
  };
  for (int frame = 0; frame < 6; ++frame) {
    s.At(axe).position = {-200.0f + 60.0f * frame, 0.0f};
    s.Step(1.0f / 60.0f);
    renderer.Render(s, atlas, target);
  }
  EXPECT_EQ(trailPoints(), 6u);
  EXPECT_GT(target.Pixel(360 + 90, 640).r, 150);  // on the path, just behind the head
  for (int frame = 0; frame < 20; ++frame) {
    s.Step(1.0f / 60.0f);
    renderer.Render(s, atlas, target);
  }
  EXPECT_EQ(trailPoints(), 0u);
  EXPECT_EQ(target.Pixel(360 + 90, 640), renderer.clearColor);  // gone from the screen too
}

TEST_F(RenderRenderer, PlainImageHonoursFillAmountAndCornerRadius) {
  Scene s;
  const NodeHandle bar = AddRect(s, "Bar", {0, 0}, {200, 40}, kRed);
  s.At(bar).image->fillAmount = 0.5f;
  const NodeHandle round = AddRect(s, "Round", {0, 200}, {200, 100}, kRed);
  s.At(round).image->cornerRadius = 40.0f;
  const NodeHandle roundBar = AddRect(s, "RoundBar", {0, -200}, {200, 40}, kRed);
  s.At(roundBar).image->cornerRadius = 20.0f;
  s.At(roundBar).image->fillAmount = 0.25f;
  Canvas target(720, 1280);
  renderer.Render(s, atlas, target);
  EXPECT_EQ(target.Pixel(360 - 99, 640), kRed);
  EXPECT_EQ(target.Pixel(360 - 1, 640), kRed);
  EXPECT_EQ(target.Pixel(360 + 1, 640), renderer.clearColor);
  EXPECT_EQ(target.Pixel(360, 440), kRed);                           // middle of the rounded one
  EXPECT_EQ(target.Pixel(360 - 99, 440 - 49), renderer.clearColor);  // its cut corner
  // The rounded bar cut at a quarter: rounded on the left, straight where the fill ends.
  EXPECT_EQ(target.Pixel(360 - 99, 840 - 19), renderer.clearColor);
  EXPECT_EQ(target.Pixel(360 - 51, 840 - 19), kRed);
  EXPECT_EQ(target.Pixel(360 - 49, 840), renderer.clearColor);
}

}  // namespace
}  // namespace quorvel
