// Pixel tests of the software rasterizer on small canvases.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/raster.hpp"
#include "engine/sprite.hpp"

namespace quorvel {
namespace {

constexpr Color kRed{255, 0, 0, 255};

// Sum of alpha over the canvas in whole pixels.
double CoveredArea(const Canvas& c) {
  double sum = 0.0;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) sum += c.Pixel(x, y).a / 255.0;
  }
  return sum;
}

// A sprite whose texel (x, y) is {x * 16, y * 16, 100, 255}: every texel is distinct.
Sprite GradientSprite(int w, int h) {
  Sprite s(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = s.rgba.data() + (size_t(y) * w + x) * 4;
      p[0] = uint8_t(x * 16), p[1] = uint8_t(y * 16), p[2] = 100, p[3] = 255;
    }
  }
  s.opaque = true;
  return s;
}

Color Texel(const Sprite& s, int x, int y) {
  const uint8_t* p = s.rgba.data() + (size_t(y) * s.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

TEST(RenderRaster, RectCoversExactlyItsPixelsAndEdgesArePartial) {
  struct Case {
    Box box;
    int x, y;
    int alpha;  // expected, +-1
  };
  const Case cases[] = {
      {{2, 3, 7, 6}, 2, 3, 255},
      {{2, 3, 7, 6}, 6, 5, 255},
      {{2, 3, 7, 6}, 1, 3, 0},
      {{2, 3, 7, 6}, 7, 3, 0},
      {{2, 3, 7, 6}, 2, 6, 0},
      {{2, 3, 7, 6}, 2, 2, 0},
      {{2.5f, 3, 7.5f, 6}, 2, 4, 128},
      {{2.5f, 3, 7.5f, 6}, 7, 4, 128},
      {{2.5f, 3, 7.5f, 6}, 3, 4, 255},
      {{2.5f, 3.5f, 7, 6}, 2, 3, 64},        // a quarter
      {{4.2f, 4.2f, 4.8f, 4.8f}, 4, 4, 92},  // inside one pixel
  };
  for (const Case& c : cases) {
    Canvas canvas(10, 8);
    canvas.FillRect(c.box, kRed);
    const Color p = canvas.Pixel(c.x, c.y);
    EXPECT_NEAR(p.a, c.alpha, 1) << c.box.x0 << "," << c.box.y0 << " at " << c.x << "," << c.y;
    EXPECT_NEAR(p.r, c.alpha, 1);  // premultiplied: red equals alpha
    EXPECT_EQ(p.g, 0);
  }
  Canvas canvas(10, 8);
  canvas.FillRect({2, 3, 7, 6}, kRed);
  EXPECT_DOUBLE_EQ(CoveredArea(canvas), 15.0);
  EXPECT_EQ(canvas.pixelsTouched(), 15u);
}

TEST(RenderRaster, RotatedShapesKeepTheirAreaAndAntiAliasTheirEdges) {
  // A 20 x 10 rectangle turned 30 degrees, a circle and a 5-point star (concave).
  Canvas quad(40, 40);
  quad.FillRect({-10, -5, 10, 5}, kRed, Affine::Trs({20, 20}, 30, {1, 1}));
  EXPECT_NEAR(CoveredArea(quad), 200.0, 0.5);
  EXPECT_EQ(quad.Pixel(20, 20), kRed);
  EXPECT_EQ(quad.Pixel(2, 2).a, 0);
  int partial = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) partial += quad.Pixel(x, y).a > 0 && quad.Pixel(x, y).a < 255;
  }
  EXPECT_GT(partial, 40);  // the slanted edges are blended, not stair-stepped

  Canvas circle(40, 40);
  circle.FillCircle({20, 20}, 15, kRed);
  EXPECT_NEAR(CoveredArea(circle), M_PI * 225.0, 1.0);

  // Star with outer radius 18 and inner radius 7: area = 5 * R * r * sin(36 degrees).
  std::vector<Vec2> star;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? 7.0f : 18.0f, a = float(i) * float(M_PI) / 5.0f;
    star.push_back({20 + r * std::sin(a), 20 - r * std::cos(a)});
  }
  Canvas concave(40, 40);
  concave.FillPolygon(star, kRed);
  EXPECT_NEAR(CoveredArea(concave), 5 * 18 * 7 * std::sin(M_PI / 5), 0.5);
  EXPECT_EQ(concave.Pixel(20, 20), kRed);
  EXPECT_EQ(concave.Pixel(20, 30).a, 0);  // between the two lower points
}

TEST(RenderRaster, ContoursFollowNonZeroWinding) {
  Path ring;
  ring.AddBox({2, 2, 18, 18});
  const Vec2 hole[] = {{6, 6}, {6, 14}, {14, 14}, {14, 6}};  // wound the other way
  ring.AddPolygon(hole);
  Canvas canvas(20, 20);
  canvas.FillPath(ring, kRed);
  EXPECT_EQ(canvas.Pixel(10, 10).a, 0);
  EXPECT_EQ(canvas.Pixel(3, 10), kRed);
  EXPECT_DOUBLE_EQ(CoveredArea(canvas), 256.0 - 64.0);

  Path same;  // both wound the same way: the inner box is covered twice, still opaque
  same.AddBox({2, 2, 18, 18});
  same.AddBox({6, 6, 14, 14});
  Canvas twice(20, 20);
  twice.FillPath(same, kRed);
  EXPECT_EQ(twice.Pixel(10, 10), kRed);
}

TEST(RenderRaster, BlendsPremultipliedSourceOver) {
  Canvas canvas(4, 1);
  canvas.Clear({0, 0, 0, 255});
  canvas.FillRect({0, 0, 4, 1}, Color{255, 255, 255, 128});
  const Color p = canvas.Pixel(1, 0);
  EXPECT_NEAR(p.r, 128, 1);
  EXPECT_EQ(p.a, 255);

  Canvas clear(4, 1);  // over transparent: stays premultiplied
  clear.FillRect({0, 0, 4, 1}, Color{255, 0, 0, 64});
  EXPECT_EQ(clear.Pixel(0, 0), (Color{64, 0, 0, 64}));
}

TEST(RenderRaster, ClipBoundsEveryOperation) {
  Canvas canvas(10, 10);
  canvas.SetClip({3, 3, 6, 6});
  canvas.FillCircle({5, 5}, 8, kRed);
  canvas.FillRect({0, 0, 10, 10}, kRed, Affine::Trs({0, 0}, 10, {1, 1}));
  canvas.Clear({0, 255, 0, 255});
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool inside = x >= 3 && x < 6 && y >= 3 && y < 6;
      EXPECT_EQ(canvas.Pixel(x, y).a, inside ? 255 : 0) << x << "," << y;
    }
  }
}

TEST(RenderRaster, UnscaledImageCopiesTexelsAndScaledOneFilters) {
  const Sprite s = GradientSprite(4, 4);
  Canvas canvas(8, 8);
  canvas.DrawImage(s.texture(), {2, 3, 6, 7});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.Pixel(2 + x, 3 + y), Texel(s, x, y));
  }
  EXPECT_EQ(canvas.Pixel(1, 3).a, 0);

  Canvas big(8, 8);  // twice the size: a pixel between two texels takes their mean
  big.DrawImage(s.texture(), {0, 0, 8, 8});
  EXPECT_NEAR(big.Pixel(2, 0).r, (Texel(s, 0, 0).r + Texel(s, 1, 0).r * 3) / 4.0, 1.0);
}

TEST(RenderRaster, TintMultipliesTheTexture) {
  Sprite white(2, 2);
  white.canvas().Clear({255, 255, 255, 255});
  white.opaque = true;
  Canvas canvas(2, 2);
  canvas.DrawImage(white.texture(), {0, 0, 2, 2}, {255, 128, 0, 255});
  EXPECT_EQ(canvas.Pixel(0, 0), (Color{255, 128, 0, 255}));
  Canvas faded(2, 2);
  faded.DrawImage(white.texture(), {0, 0, 2, 2}, {255, 255, 255, 51});
  EXPECT_EQ(faded.Pixel(1, 1), (Color{51, 51, 51, 51}));
}

TEST(RenderRaster, FillAmountDrawsTheLeftFraction) {
  Sprite s(8, 4);
  s.canvas().Clear(kRed);
  s.opaque = true;
  for (const float fill : {0.5f, 0.25f}) {
    Canvas canvas(8, 4);
    canvas.DrawImage(s.texture(), {0, 0, 8, 4}, {}, {}, fill);
    EXPECT_DOUBLE_EQ(CoveredArea(canvas), 32.0 * fill);
    EXPECT_EQ(canvas.Pixel(int(8 * fill) - 1, 2), kRed);
    EXPECT_EQ(canvas.Pixel(int(8 * fill), 2).a, 0);
  }
  // Cut, not squeezed: the left half of a gradient keeps its left texels.
  const Sprite g = GradientSprite(4, 4);
  Canvas canvas(4, 4);
  canvas.DrawImage(g.texture(), {0, 0, 4, 4}, {}, {}, 0.5f);
  EXPECT_EQ(canvas.Pixel(1, 1), Texel(g, 1, 1));
}

TEST(RenderRaster, NineSliceKeepsCornersAndStretchesTheMiddle) {
  Sprite s = GradientSprite(8, 8);
  s.border = {2, 2, 2, 2};
  Canvas canvas(20, 16);
  canvas.DrawSliced(s.texture(), s.border, {0, 0, 20, 16});
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(canvas.Pixel(x, y), Texel(s, x, y));                    // top left
      EXPECT_EQ(canvas.Pixel(18 + x, y), Texel(s, 6 + x, y));           // top right
      EXPECT_EQ(canvas.Pixel(x, 14 + y), Texel(s, x, 6 + y));           // bottom left
      EXPECT_EQ(canvas.Pixel(18 + x, 14 + y), Texel(s, 6 + x, 6 + y));  // bottom right
    }
  }
  // The middle 16 x 12 pixels stretch the middle 4 x 4 texels (red 32..80): red rises evenly
  // across it, filtered against the border texels (16, 96) only at its ends.
  for (int x = 2; x < 18; ++x) {
    EXPECT_GE(canvas.Pixel(x, 8).r, 16);
    EXPECT_LE(canvas.Pixel(x, 8).r, 96);
    if (x > 2) {
      EXPECT_GT(canvas.Pixel(x, 8).r, canvas.Pixel(x - 1, 8).r) << x;
    }
  }
  EXPECT_NEAR(canvas.Pixel(10, 8).r, 56, 2);  // the middle of the middle: between 48 and 64
}

TEST(RenderRaster, OneAxisSliceStretchesTheHandleAndKeepsTheBlade) {
  // An "axe" 4 x 12: the blade is the top 4 rows, the handle below it.
  Sprite axe = GradientSprite(4, 12);
  axe.border = {0, 0, 0, 4};  // top only
  Canvas canvas(4, 30);
  canvas.DrawSliced(axe.texture(), axe.border, {0, 0, 4, 30});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(canvas.Pixel(x, y), Texel(axe, x, y)) << x << "," << y;
  }
  // The handle's 8 rows stretch over 26: the last row still comes from the last texel row.
  EXPECT_NEAR(canvas.Pixel(1, 29).g, Texel(axe, 1, 11).g, 1);
  EXPECT_NEAR(canvas.Pixel(1, 17).g, (Texel(axe, 1, 4).g + Texel(axe, 1, 11).g) / 2.0, 10.0);

  // Shorter than its borders: the blade shrinks in proportion rather than overflowing.
  Canvas small(4, 2);
  small.DrawSliced(axe.texture(), axe.border, {0, 0, 4, 2});
  EXPECT_DOUBLE_EQ(CoveredArea(small), 8.0);
}

TEST(RenderRaster, TrailNarrowsAndFadesAlongItsLength) {
  const Vec2 line[] = {{4, 10}, {20, 10}, {36, 10}};
  Canvas canvas(40, 20);
  canvas.StrokePolyline(line, 8, 2, {255, 255, 255, 255}, {255, 255, 255, 0});
  auto columnArea = [&](int x) {
    double sum = 0;
    for (int y = 0; y < 20; ++y) sum += canvas.Pixel(x, y).a > 0 ? 1 : 0;
    return sum;
  };
  EXPECT_GT(columnArea(6), columnArea(33));
  EXPECT_GT(canvas.Pixel(6, 10).a, 220);
  EXPECT_LT(canvas.Pixel(34, 10).a, 40);
  EXPECT_EQ(canvas.Pixel(20, 2).a, 0);
  // One strip, no seams: the middle joint is as solid as its neighbours.
  EXPECT_NEAR(canvas.Pixel(20, 10).a, canvas.Pixel(19, 10).a, 12);
}

TEST(RenderRaster, CanvasDrawsIntoASpritesPixels) {
  Sprite s(6, 6);
  {
    Canvas art = s.canvas();
    art.FillCircle({3, 3}, 2, Color{0, 0, 255, 255});
  }
  EXPECT_EQ(Texel(s, 3, 3), (Color{0, 0, 255, 255}));
  EXPECT_EQ(Texel(s, 0, 0).a, 0);
}

TEST(RenderRaster, MaskBlitsCoverageInAColour) {
  const uint8_t alpha[] = {0, 255, 128, 255};
  Canvas canvas(4, 4);
  canvas.DrawMask({alpha, 2, 2, 2}, 1, 1, kRed);
  EXPECT_EQ(canvas.Pixel(1, 1).a, 0);
  EXPECT_EQ(canvas.Pixel(2, 1), kRed);
  EXPECT_NEAR(canvas.Pixel(1, 2).a, 128, 1);
  EXPECT_EQ(canvas.Pixel(3, 3).a, 0);
}

}  // namespace
}  // namespace quorvel
