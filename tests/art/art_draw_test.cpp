// Halving a sprite: sizes (odd sides round up), the 2 x 2 mean of premultiplied pixels, the
// slice border, and a periodic image staying periodic.
#include "art/art_draw.hpp"

#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
}  // namespace quorvel::art
