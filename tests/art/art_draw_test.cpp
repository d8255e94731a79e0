// Halving a sprite: sizes (odd sides round up), the 2 x 2 mean of premultiplied pixels, the
// slice border, a periodic image staying periodic, and drawings halved band by band coming out
// as the whole drawing halved and trimmed.
#include "art/art_draw.hpp"
#include "art/sprite_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace quorvel::art {
namespace {

void Put(Sprite& s, int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  uint8_t* p = &s.rgba[(static_cast<size_t>(y) * s.width + x) * 4];
  p[0] = r, p[1] = g, p[2] = b, p[3] = a;
}

const uint8_t* At(const Sprite& s, int x, int y) {
  return &s.rgba[(static_cast<size_t>(y) * s.width + x) * 4];
}

TEST(Halved, SizesRoundUpAndTheBorderHalves) {
  const struct {
    int w, h, halfW, halfH;
  } cases[] = {{4, 2, 2, 1}, {5, 3, 3, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1500, 700, 750, 350}};
  for (const auto& c : cases) {
    Sprite s(c.w, c.h);
    s.border = {2, 4, 6, 8};
    const Sprite half = Halved(s);
    EXPECT_EQ(half.width, c.halfW) << c.w;
    EXPECT_EQ(half.height, c.halfH) << c.h;
    EXPECT_EQ(half.rgba.size(), static_cast<size_t>(c.halfW) * c.halfH * 4);
    EXPECT_EQ(half.border.left, 1);
    EXPECT_EQ(half.border.bottom, 2);
    EXPECT_EQ(half.border.right, 3);
    EXPECT_EQ(half.border.top, 4);
  }
}

TEST(Halved, EachPixelIsTheRoundedMeanOfItsBlock) {
  // A 3 x 3 sprite: a half-covered edge block, a lone opaque pixel on the odd column (its block
  // repeats that column), and the odd corner alone.
  Sprite s(3, 3);
  Put(s, 0, 0, 200, 100, 0, 255);
  Put(s, 1, 0, 200, 100, 0, 255);
  Put(s, 0, 1, 1, 2, 3, 3);
  Put(s, 2, 1, 40, 80, 120, 160);
  Put(s, 2, 2, 9, 9, 9, 9);
  const Sprite half = Halved(s);
  ASSERT_EQ(half.width, 2);
  const struct {
    int x, y;
    uint8_t rgba[4];
  } cases[] = {{0, 0, {100, 51, 1, 128}},  // (255+255+3+0+2)/4 ...
               {1, 0, {20, 40, 60, 80}},   // (0+0+40+40)/4: the column counted twice
               {0, 1, {0, 0, 0, 0}},
               {1, 1, {9, 9, 9, 9}}};
  for (const auto& c : cases) {
    const uint8_t* p = At(half, c.x, c.y);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p[i], c.rgba[i]) << c.x << "," << c.y << " ch " << i;
  }
}

TEST(Halved, AnImageThatTilesAtAnEvenWidthStillTiles) {
  // Stripes repeating every 4 pixels across 8: the halved image repeats every 2 across 4, so its
  // last column runs on into its first as before.
  Sprite s(8, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) Put(s, x, y, x % 4 < 2 ? 255 : 0, 0, 0, 255);
  }
  const Sprite half = Halved(s);
  for (int x = 0; x < half.width; ++x) {
    EXPECT_EQ(At(half, x, 0)[0], x % 2 == 0 ? 255 : 0) << x;
    EXPECT_EQ(At(half, x, 1)[0], At(half, (x + 2) % half.width, 1)[0]) << x;
  }
}

// Every kind of canvas operation, each crossing many band edges at fractional rows.
void DrawEverything(Canvas& canvas) {
  Pen pen(canvas);
  const float w = static_cast<float>(canvas.width());
  // A ridge with a gradient under clear sky, a see-through shape over it, thin lines.
  Poly ridge = {{0, 300}, {w, 300}};
  for (float x = w; x >= 0; x -= 7.0f) ridge.push_back({x, 120 + 40 * std::sin(x * 0.05f)});
  pen.Shaded(ridge, Rgb(0x9CC46C), 0.3f, 0.4f);
  pen.Fill(EllipsePoly({0.4f * w, 150.3f}, {60.7f, 44.2f}), WithAlpha(Rgb(0x3050A0), 0.45f));
  pen.Line({3.3f, 101.7f}, {w - 5.1f, 233.9f}, 1.3f, Rgb(0x201010));
  pen.Body(StarPoly({0.7f * w, 200.5f}, 50.0f, 22.0f, 5), Rgb(0xE8742E));
  canvas.FillRect({10.25f, 140.5f, 60.75f, 211.25f}, Paint(Rgb(0xFFF4D8, 200)));
  canvas.StrokePolyline(std::vector<Vec2>{{20, 110}, {80, 190}, {150, 130}, {210, 250}}, 9.0f, 2.0f,
                        Rgb(0xFF0000), Rgb(0x0000FF, 40));
  // A part stamped at a whole-pixel offset and under a rotation; a texture; a glyph-like mask.
  const Part part = MakePart({-20, -30, 20, 8}, [](const Pen& p) {
    p.Body(EllipsePoly({0, -11}, {14, 17}), Rgb(0x5FA64A));
  });
  Stamp(canvas, part, Translate({37, 141}));
  Stamp(canvas, part, RotateAbout({0, 0}, 0.7f) * Translate({0.3f, 0}) * Translate({90, 180}));
  const Texture texture{part.sprite.rgba.data(), part.sprite.width, part.sprite.height, false};
  canvas.DrawImage(texture, {100.5f, 120.25f, 161.5f, 231.75f}, Rgb(0xFFFFFF, 230),
                   RotateAbout({130, 170}, -0.3f));
  std::vector<uint8_t> coverage(23 * 31);
  for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = static_cast<uint8_t>(i * 37);
  canvas.DrawMask({coverage.data(), 23, 31, 23}, 170, 127, Rgb(0x102030));
  canvas.DrawMask({coverage.data(), 23, 31, 23}, {120, 250, 166, 312}, Rgb(0xA02030),
                  RotateAbout({140, 280}, 0.2f));
}

Sprite TrimmedHalfOfWhole(int width, int height, const std::function<void(Canvas&)>& draw) {
  Sprite whole(width, height);
  Canvas canvas = whole.canvas();
  draw(canvas);
  return TrimmedHalf(std::move(whole));
}

TEST(TrimmedHalfInBands, ComesOutAsTheWholeDrawingHalvedAndTrimmed) {
  // Wide and reaching the bottom (only clear rows on top to cut), a small blob (cut on every
  // side), nothing at all, and odd sides.
  const struct {
    const char* name;
    int width, height;
    std::function<void(Canvas&)> draw;
  } drawings[] = {
      {"everything", 240, 320, DrawEverything},
      {"blob", 120, 90,
       [](Canvas& c) {
         Pen(c).Body(EllipsePoly({61.5f, 40.2f}, {13.3f, 21.7f}), Rgb(0xE8742E));
       }},
      {"nothing", 64, 48, [](Canvas&) {}},
      {"odd sides", 241, 319, DrawEverything},
  };
  for (const auto& d : drawings) {
    const Sprite expected = TrimmedHalfOfWhole(d.width, d.height, d.draw);
    for (int rows : {2, 10, 64, 1000}) {
      SCOPED_TRACE(std::string(d.name) + ", bands of " + std::to_string(rows));
      const Sprite banded = TrimmedHalfInBands(d.width, d.height, rows, d.draw);
      testing::ExpectSameSprite(banded, expected);
    }
  }
}

}  // namespace
}  // namespace quorvel::art
