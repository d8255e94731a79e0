// Scenery: the main-screen backdrop and five fight scenery sets (meadow, autumn wood, desert,
// snowfield, volcano), each in three parallax layers 1500 units wide. Every layer tiles: its
// ridges are sums of whole cycles over the width (or peaks at a periodic distance) and every prop
// that crosses an edge is drawn again one width over, so the right edge runs on into the left one.
// All of them are drawn at one pixel per canvas unit and kept at half that (Halved; the width is
// even, so the halved layer still tiles); the views show them at their full size in units. A
// fight shows one set, so the layers are drawn on demand, when a fight first shows them, and in
// bands of rows, each halved as soon as it is drawn: a far layer at full size would be 4.2 MB.
//
// The layers are mostly large ridged areas, painted here column by column in colour bands with
// exact coverage along each boundary (one write per pixel); props are drawn once as parts and
// stamped.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "art/art_draw.hpp"
#include "art/art_sprites.hpp"

namespace quorvel::art {

namespace {

constexpr float kW = static_cast<float>(kSceneryWidth);
// Rows of a layer held at full size at once while it is drawn: 300 KB.
constexpr int kSceneryBandRows = 50;

enum class TreeKind { Round, Autumn, Cactus, SnowPine, Dead };

struct SceneryStyle {
  Color farBack, farFront, cap;
  bool caps;            // snow caps on the far peaks
  float plateau;        // flat tops (mesas) on the far range, px
  Color hill, hillFar;  // middle layer hills
  TreeKind trees;
  Color tree, trunk;
  Color groundTop, ground, groundDeep;
  Color flowerA, flowerB;
  Color glow;  // lava glow (alpha 0: none)
};

constexpr SceneryStyle kStyles[kArtScenerySetCount] = {
    // Meadow
    {Rgb(0xB9A9C9), Rgb(0x9DB8A0), Rgb(0xFFF6E6), true, 0, Rgb(0x8CC063), Rgb(0xA8CC82),
     TreeKind::Round, Rgb(0x5FA64A), Rgb(0x8A5A36), Rgb(0x86C44E), Rgb(0xA8703F), Rgb(0x7A4A2A),
     Rgb(0xFFF4D8), Rgb(0xFFC93C), Rgb(0, 0)},
    // Autumn wood
    {Rgb(0xD9A28C), Rgb(0xC98A6A), Rgb(0xFFF1DC), false, 0, Rgb(0xCF8A45), Rgb(0xDDA56B),
     TreeKind::Autumn, Rgb(0xE8742E), Rgb(0x7A4A2E), Rgb(0xE09A3A), Rgb(0x9A5E36), Rgb(0x6A3C24),
     Rgb(0xF2C14E), Rgb(0xD9542F), Rgb(0, 0)},
    // Desert
    {Rgb(0xE8BC8E), Rgb(0xD99B66), Rgb(0xFFF1DC), false, 90, Rgb(0xEBB36A), Rgb(0xF2C98C),
     TreeKind::Cactus, Rgb(0x7DAA5A), Rgb(0x8A5A36), Rgb(0xF4CF86), Rgb(0xE2A75E), Rgb(0xB87A44),
     Rgb(0xFFF0C8), Rgb(0xE8744A), Rgb(0, 0)},
    // Snowfield
    {Rgb(0xB8C6D8), Rgb(0xCFD8E2), Rgb(0xFFFFFF), true, 0, Rgb(0xEEF1F2), Rgb(0xDCE4EA),
     TreeKind::SnowPine, Rgb(0x3F8A7A), Rgb(0x6E4A34), Rgb(0xF8F6F0), Rgb(0xBCCBD6), Rgb(0x8FA3B4),
     Rgb(0x9FE0EC), Rgb(0xFFFFFF), Rgb(0, 0)},
    // Volcano
    {Rgb(0x6E4A5E), Rgb(0x5A3C4A), Rgb(0xFF9A3C), false, 0, Rgb(0x54404A), Rgb(0x6A4E58),
     TreeKind::Dead, Rgb(0x3A2A2E), Rgb(0x3A2A2E), Rgb(0x5E4A4E), Rgb(0x46363C), Rgb(0x2E2226),
     Rgb(0xFF8A2A), Rgb(0xFFD04A), Rgb(0xFF7A2A)},
};

// Periodic distance along the layer.
float WrapDistance(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, kW - d);
}

struct Wave {
  float amplitude;
  int cycles;  // whole cycles over the width: keeps the ridge seamless
  float phase;
};

float WaveHeight(float x, std::span<const Wave> waves) {
  float y = 0.0f;
  for (const Wave& w : waves) {
    y += w.amplitude * Sin(2 * kPi * w.cycles * x / kW + w.phase);
  }
  return y;
}

// A ridge of peaks (or mesas) around the width; ridgeY(x) = baseY - height there.
struct Peak {
  float x, height, slope;
};

std::vector<Peak> MakePeaks(uint32_t seed, int count, float height) {
  std::vector<Peak> peaks;
  for (int i = 0; i < count; ++i) {
    const float x = (static_cast<float>(i) + 0.5f + HashRange(seed, 3 * i, -0.3f, 0.3f)) * kW /
                    static_cast<float>(count);
    peaks.push_back({x, height * HashRange(seed, 3 * i + 1, 0.55f, 1.0f),
                     HashRange(seed, 3 * i + 2, 0.55f, 0.95f)});
  }
  return peaks;
}

float PeakHeight(float x, std::span<const Peak> peaks, float plateau) {
  float best = 0.0f;
  for (const Peak& p : peaks) {
    const float d = std::max(0.0f, WrapDistance(x, p.x) - plateau);
    // Rounded tops: a hyperbola instead of a sharp corner.
    const float slope = plateau > 0.0f ? p.slope * 2.6f : p.slope;
    const float h = p.height - slope * (std::sqrt(d * d + 144.0f) - 12.0f);
    best = std::max(best, h);
  }
  return best;
}

// ---------------------------------------------------------------------------------------------
// Band painting

// A boundary line sampled at the column edges x = 0 .. width (width + 1 heights).
using Ridge = std::vector<float>;

template <class RidgeFn>
Ridge SampleRidge(int width, RidgeFn ridge) {
  Ridge r(static_cast<size_t>(width) + 1);
  for (int x = 0; x <= width; ++x) r[x] = ridge(static_cast<float>(x));
  return r;
}

Ridge Shifted(const Ridge& r, float by) {
  Ridge out = r;
  for (float& y : out) y += by;
  return out;
}

// The area below a boundary and down to the next one gets `color`, shading towards `deep` at
// the bottom row (from row `shadeFrom`).
struct Band {
  const Ridge* top;
  Color color;
  Color deep;
};

// Fraction of a pixel row lying below a line that crosses the column from height y0 to y1:
// the integral over the column of clamp(row + 1 - line, 0, 1).
float CoverBelow(int row, float y0, float y1) {
  const float a = static_cast<float>(row) + 1.0f - y0;
  const float s = y0 - y1;
  auto g = [](float u) { return u <= 0.0f ? 0.0f : (u < 1.0f ? 0.5f * u * u : u - 0.5f); };
  if (std::fabs(s) < 1e-4f) return std::clamp(a + 0.5f * s, 0.0f, 1.0f);
  return std::clamp((g(a + s) - g(a)) / s, 0.0f, 1.0f);
}

uint32_t Premultiplied(Color c) {
  const uint32_t a = c.a;
  const uint8_t bytes[4] = {static_cast<uint8_t>((c.r * a + 127) / 255),
                            static_cast<uint8_t>((c.g * a + 127) / 255),
                            static_cast<uint8_t>((c.b * a + 127) / 255), c.a};
  uint32_t p;
  std::memcpy(&p, bytes, 4);
  return p;
}

// Paints bands (top to bottom, boundaries not crossing) over what the canvas holds, inside its
// clip; `height` is the whole picture's (the canvas may hold a band of its rows).
void PaintBands(Canvas& canvas, int height, std::span<const Band> bands, float shadeFrom) {
  const IntRect clip = canvas.clip();
  if (clip.empty()) return;
  const int rowCount = clip.height();
  const size_t k = bands.size();
  // Per band and row of the clip: the premultiplied colour.
  std::vector<uint32_t> colors(k * static_cast<size_t>(rowCount));
  std::vector<std::array<float, 4>> straight(k * static_cast<size_t>(rowCount));
  for (size_t b = 0; b < k; ++b) {
    for (int i = 0; i < rowCount; ++i) {
      const int y = clip.y0 + i;
      const float t = std::clamp((y - shadeFrom) / std::max(1.0f, height - shadeFrom), 0.0f, 1.0f);
      const Color c = Mix(bands[b].color, bands[b].deep, t);
      colors[b * rowCount + i] = Premultiplied(c);
      const float a = c.a / 255.0f;
      straight[b * rowCount + i] = {c.r * a, c.g * a, c.b * a, static_cast<float>(c.a)};
    }
  }
  // Column by column (the bands are tall and thin boundaries cross few rows per column):
  // runs of rows inside one band are written directly, crossed pixels are mixed.
  std::vector<int> lo(k), hi(k);
  std::vector<float> cover(k + 1);
  for (int x = clip.x0; x < clip.x1; ++x) {
    int y = height;
    for (size_t b = 0; b < k; ++b) {
      const float y0 = (*bands[b].top)[x], y1 = (*bands[b].top)[x + 1];
      lo[b] = std::clamp(static_cast<int>(std::floor(std::min(y0, y1))), 0, height);
      hi[b] = std::clamp(static_cast<int>(std::ceil(std::max(y0, y1))), 0, height);
      y = std::min(y, lo[b]);
    }
    y = std::max(y, clip.y0);
    size_t passed = 0;  // boundaries wholly above row y
    while (y < clip.y1) {
      while (passed < k && hi[passed] <= y) ++passed;
      if (passed == k || lo[passed] > y) {
        // Rows inside band passed - 1 until the next boundary starts.
        const int next = std::min(passed == k ? height : lo[passed], clip.y1);
        if (passed > 0) {
          const uint32_t* c = &colors[(passed - 1) * rowCount];
          for (int row = y; row < next; ++row) {
            uint32_t& d = canvas.Row(row)[x];
            const uint32_t color = c[row - clip.y0];
            const uint8_t* sb = reinterpret_cast<const uint8_t*>(&color);
            if (sb[3] == 255) {
              d = color;
              continue;
            }
            uint8_t* t = reinterpret_cast<uint8_t*>(&d);
            for (int i = 0; i < 4; ++i) {
              t[i] = static_cast<uint8_t>(sb[i] + t[i] * (255 - sb[3]) / 255);
            }
          }
        }
        y = next;
        continue;
      }
      // A boundary crosses this pixel: mix the bands by the share of the pixel each covers.
      for (size_t c = 0; c < k; ++c) {
        cover[c] = c < passed  ? 1.0f
                   : y < lo[c] ? 0.0f
                               : CoverBelow(y, (*bands[c].top)[x], (*bands[c].top)[x + 1]);
      }
      cover[k] = 0.0f;
      float acc[4] = {0, 0, 0, 0};
      for (size_t c = 0; c < k; ++c) {
        const float share = std::max(0.0f, cover[c] - cover[c + 1]);
        if (share == 0.0f) continue;
        const std::array<float, 4>& col = straight[c * rowCount + (y - clip.y0)];
        for (int i = 0; i < 4; ++i) acc[i] += col[i] * share;
      }
      uint8_t* d = reinterpret_cast<uint8_t*>(&canvas.Row(y)[x]);
      const float keep = 1.0f - acc[3] / 255.0f;
      for (int i = 0; i < 4; ++i) {
        d[i] = static_cast<uint8_t>(std::clamp(acc[i] + d[i] * keep + 0.5f, 0.0f, 255.0f));
      }
      ++y;
    }
  }
}

// A ridge painted as outline, lit rim and body: `edge` px of outline above the ridge, a rim
// `rim` px deep, then the body shading towards `deep` at the bottom.
void PaintRidge(Canvas& canvas, int height, const Ridge& ridge, Color fill, Color deep, Color edge,
                float edgeWidth = 3.5f, float rim = 9.0f) {
  const Ridge top = Shifted(ridge, -edgeWidth), body = Shifted(ridge, rim);
  const Band bands[3] = {
      {&top, edge, edge}, {&ridge, Shade(fill, 0.16f), Shade(fill, 0.16f)}, {&body, fill, deep}};
  float highest = static_cast<float>(height);
  for (float y : ridge) highest = std::min(highest, y);
  PaintBands(canvas, height, bands, highest);
}

// ---------------------------------------------------------------------------------------------
// Props: each drawn once as a part around its foot at (0, 0), then stamped along a layer.

// Stamps a prop with its foot at `base` (rounded to whole pixels), again one width over when it
// crosses an edge.
void StampWrapped(Canvas& canvas, const Part& prop, Vec2 base, float width = kW) {
  for (float shift : {-width, 0.0f, width}) {
    const float x = std::round(base.x + shift);
    if (x + prop.box.x1 < 0.0f || x + prop.box.x0 > width) continue;
    Stamp(canvas, prop, Translate({x, std::round(base.y)}));
  }
}

void DrawRoundTree(const Pen& pen, Vec2 base, float size, Color leaf, Color trunk) {
  const float h = size;
  pen.OutlinedLine(base, base + Vec2{0, -h * 0.55f}, h * 0.16f, trunk);
  const Vec2 c = base + Vec2{0, -h * 0.72f};
  const Poly blobs[3] = {EllipsePoly(c + Vec2{-h * 0.2f, h * 0.06f}, {h * 0.26f, h * 0.24f}),
                         EllipsePoly(c + Vec2{h * 0.2f, h * 0.08f}, {h * 0.25f, h * 0.22f}),
                         EllipsePoly(c + Vec2{0, -h * 0.1f}, {h * 0.3f, h * 0.28f})};
  for (const Poly& b : blobs) pen.EdgeOnly(b, EdgeOf(leaf));
  for (const Poly& b : blobs) pen.Shaded(b, leaf, 0.2f, 0.2f);
  pen.Gloss(c + Vec2{-h * 0.08f, -h * 0.2f}, {h * 0.14f, h * 0.09f}, 0.35f);
}

void DrawPine(const Pen& pen, Vec2 base, float size, Color leaf, Color trunk, bool snow) {
  const float h = size;
  pen.OutlinedLine(base, base + Vec2{0, -h * 0.3f}, h * 0.12f, trunk);
  for (int tier = 0; tier < 3; ++tier) {
    const float top = -h * (0.55f + 0.2f * tier) - h * 0.25f;
    const float bottom = -h * (0.18f + 0.22f * tier);
    const float half = h * (0.34f - 0.07f * tier);
    const Poly t = {base + Vec2{0, top}, base + Vec2{half, bottom}, base + Vec2{-half, bottom}};
    pen.Body(t, leaf);
    if (snow) {
      const Poly cap = {base + Vec2{0, top + 2}, base + Vec2{half * 0.45f, top + h * 0.14f},
                        base + Vec2{half * 0.12f, top + h * 0.11f},
                        base + Vec2{-half * 0.15f, top + h * 0.15f},
                        base + Vec2{-half * 0.45f, top + h * 0.13f}};
      pen.Fill(cap, Rgb(0xFFFFFF));
    }
  }
}

void DrawCactus(const Pen& pen, Vec2 base, float size, Color green) {
  const float h = size;
  const float w = h * 0.2f;
  const Poly arms[3] = {
      CapsulePoly(base + Vec2{0, -w * 0.5f}, base + Vec2{0, -h + w * 0.5f}, w),
      CapsulePoly(base + Vec2{-w * 1.3f, -h * 0.45f}, base + Vec2{-w * 1.3f, -h * 0.72f}, w * 0.7f),
      CapsulePoly(base + Vec2{w * 1.3f, -h * 0.35f}, base + Vec2{w * 1.3f, -h * 0.6f}, w * 0.7f)};
  const Poly links[2] = {
      CapsulePoly(base + Vec2{-w * 1.3f, -h * 0.45f}, base + Vec2{0, -h * 0.45f}, w * 0.7f),
      CapsulePoly(base + Vec2{w * 1.3f, -h * 0.35f}, base + Vec2{0, -h * 0.35f}, w * 0.7f)};
  for (const Poly& p : arms) pen.EdgeOnly(p, EdgeOf(green));
  for (const Poly& p : links) pen.EdgeOnly(p, EdgeOf(green));
  for (const Poly& p : links) pen.Fill(p, green);
  for (const Poly& p : arms) pen.Shaded(p, green, 0.2f, 0.15f);
  pen.Line(base + Vec2{-w * 0.15f, -w}, base + Vec2{-w * 0.15f, -h + w}, 2.0f, Shade(green, 0.35f));
}

void DrawDeadTree(const Pen& pen, Vec2 base, float size, Color wood, uint32_t seed) {
  const float h = size;
  const Color c = wood;
  pen.OutlinedLine(base, base + Vec2{h * 0.05f, -h * 0.7f}, h * 0.1f, c);
  const Vec2 fork = base + Vec2{h * 0.05f, -h * 0.5f};
  pen.OutlinedLine(fork, fork + Vec2{-h * 0.28f, -h * HashRange(seed, 1, 0.25f, 0.4f)}, h * 0.06f,
                   c);
  pen.OutlinedLine(fork + Vec2{0, h * 0.15f},
                   fork + Vec2{h * 0.3f, -h * HashRange(seed, 2, 0.1f, 0.3f)}, h * 0.06f, c);
}

void DrawRock(const Pen& pen, Vec2 base, float size, Color color, uint32_t seed) {
  Poly pts;
  for (int i = 0; i < 7; ++i) {
    const float a = kPi + kPi * static_cast<float>(i) / 6.0f;
    const float r = size * HashRange(seed, i, 0.75f, 1.0f);
    pts.push_back(base + Vec2{Cos(a) * r * 1.2f, Sin(a) * r * 0.85f});
  }
  pts.push_back(base + Vec2{size * 1.1f, size * 0.15f});
  pts.push_back(base + Vec2{-size * 1.1f, size * 0.15f});
  const Poly rock = SplinePoly(pts, 4);
  pen.Body(rock, color, kAutoEdge, 0.25f, 0.2f);
}

void DrawFlower(const Pen& pen, Vec2 base, float size, Color petal) {
  pen.Line(base, base + Vec2{0, -size * 1.4f}, 3.0f, Rgb(0x4E8A3A));
  const Vec2 c = base + Vec2{0, -size * 1.4f};
  Pen thin = pen;
  thin.outline = 2.0f;
  for (int i = 0; i < 5; ++i) {
    const Poly p =
        EllipsePoly(c + Polar(2 * kPi * i / 5.0f, size * 0.55f), {size * 0.42f, size * 0.42f}, 12);
    thin.FlatBody(p, petal);
  }
  thin.FlatBody(EllipsePoly(c, {size * 0.35f, size * 0.35f}, 12), Rgb(0xF2A33A));
}

void DrawTuft(const Pen& pen, Vec2 base, float size, Color grass) {
  const Poly blades = {base + Vec2{-size, 0},
                       base + Vec2{-size * 0.7f, -size * 1.3f},
                       base + Vec2{-size * 0.25f, -size * 0.4f},
                       base + Vec2{0, -size * 1.7f},
                       base + Vec2{size * 0.3f, -size * 0.4f},
                       base + Vec2{size * 0.8f, -size * 1.2f},
                       base + Vec2{size, 0}};
  Pen thin = pen;
  thin.outline = 2.5f;
  thin.FlatBody(blades, grass);
}

// Part boxes around a prop's foot, sized to its drawing.
Box PropBox(float halfWidth, float height) {
  return {-std::ceil(halfWidth) - 6, -std::ceil(height) - 6, std::ceil(halfWidth) + 6, 10};
}

// The trees (or cacti, or dead trees) of a set in a few sizes and colours.
std::vector<Part> MakeTrees(const SceneryStyle& st, uint32_t seed, float size) {
  std::vector<Part> trees;
  for (int v = 0; v < 4; ++v) {
    const float h = size * (0.8f + 0.12f * v);
    Color leaf = v % 2 ? Shade(st.tree, 0.12f) : Shade(st.tree, -0.08f);
    if (st.trees == TreeKind::Autumn) {
      constexpr Color kAutumn[4] = {Rgb(0xE8742E), Rgb(0xF2B13A), Rgb(0xD9542F), Rgb(0xE8742E)};
      leaf = kAutumn[v];
    }
    switch (st.trees) {
      case TreeKind::Round:
        trees.push_back(MakePart(PropBox(h * 0.52f, h), [&](const Pen& pen) {
          DrawRoundTree(pen, {0, 0}, h, leaf, st.trunk);
        }));
        break;
      case TreeKind::Autumn:
        trees.push_back(MakePart(PropBox(h * 0.52f, h * 1.1f), [&](const Pen& pen) {
          if (v == 3) {
            DrawPine(pen, {0, 0}, h * 1.1f, Rgb(0x8A5A3A), st.trunk, false);
          } else {
            DrawRoundTree(pen, {0, 0}, h, leaf, st.trunk);
          }
        }));
        break;
      case TreeKind::Cactus:
        trees.push_back(MakePart(PropBox(h * 0.4f, h * 0.8f), [&](const Pen& pen) {
          if (v == 3) {
            DrawRock(pen, {0, 0}, h * 0.28f, Shade(st.hill, -0.2f), seed + v);
          } else {
            DrawCactus(pen, {0, 0}, h * 0.8f, st.tree);
          }
        }));
        break;
      case TreeKind::SnowPine:
        trees.push_back(MakePart(PropBox(h * 0.45f, h * 1.2f), [&](const Pen& pen) {
          DrawPine(pen, {0, 0}, h * 1.2f, leaf, st.trunk, true);
        }));
        break;
      case TreeKind::Dead:
        trees.push_back(MakePart(PropBox(h * 0.45f, h * 0.8f), [&](const Pen& pen) {
          if (v == 3) {
            DrawRock(pen, {0, 0}, h * 0.32f, Rgb(0x4A383E), seed + v);
          } else {
            DrawDeadTree(pen, {0, 0}, h, st.tree, seed + v);
          }
        }));
        break;
    }
  }
  return trees;
}

// A layer's picture is drawn band by band (TrimmedHalfInBands): what every band shares (ridges,
// props) is made first, and the drawing itself runs once per band.
Sprite MakeFar(int set, int bandRows) {
  const SceneryStyle& st = kStyles[set];
  constexpr int kHeight = 700;
  const uint32_t seed = 100 + set;

  // Back range: peaks (or mesas) with a shaded face on each and snow caps.
  const std::vector<Peak> peaks = MakePeaks(seed, set == 4 ? 5 : 7, set == 2 ? 220 : 330);
  const float plateau = st.plateau;
  constexpr float kBase = 470.0f;
  auto backRidge = [&](float x) { return kBase - PeakHeight(x, peaks, plateau); };
  const Ridge back = SampleRidge(kSceneryWidth, backRidge);
  // Front range: rolling hills.
  const Wave frontWaves[] = {{24, 3, 0.4f + set}, {14, 5, 1.7f + set}, {8, 11, 0.2f}};
  const Ridge front =
      SampleRidge(kSceneryWidth, [&](float x) { return 520.0f + WaveHeight(x, frontWaves); });

  return TrimmedHalfInBands(kSceneryWidth, kHeight, bandRows, [&](Canvas& canvas) {
    Pen pen(canvas);
    PaintRidge(canvas, kHeight, back, st.farBack, Mix(st.farBack, st.farFront, 0.5f),
               Shade(st.farBack, -0.32f), 3.0f, 8.0f);
    for (const Peak& p : peaks) {
      const float top = kBase - p.height;
      if (backRidge(p.x) > top + 3.0f) continue;  // hidden behind a taller neighbour
      const float slope = plateau > 0.0f ? p.slope * 2.6f : p.slope;
      for (float shift : {-kW, 0.0f, kW}) {
        const float px = p.x + shift;
        if (px + 300 < 0 || px - 300 > kW) continue;
        // The face turned from the light: right of the top, down to a fold below it.
        Poly face{{px + plateau, top + 2.0f}};
        const float reach = std::min(p.height / slope, 260.0f);
        for (float x = px + plateau; x <= px + plateau + reach; x += 6.0f) {
          face.push_back({x, backRidge(x - px + p.x) + 1.0f});
        }
        face.push_back({px + plateau + reach * 0.25f, std::min(top + p.height * 0.95f, 700.0f)});
        face.push_back({px + plateau * 0.6f, top + p.height * 0.3f});
        pen.Fill(face, WithAlpha(Shade(st.farBack, -0.5f), 0.16f));
        if (!st.caps) continue;
        const float depth = p.height * 0.22f;
        const float w = depth / slope;
        Poly cap;
        for (float x = px - w; x <= px + w; x += 4.0f) cap.push_back({x, backRidge(x - px + p.x)});
        constexpr int kTeeth = 6;
        for (int i = kTeeth; i >= 0; --i) {
          const float x = px - w + 2 * w * static_cast<float>(i) / kTeeth;
          const float dip = i % 2 == 0 ? 0.0f : depth * 0.3f;
          cap.push_back({x, std::max(backRidge(x - px + p.x), top + depth * 0.75f + dip)});
        }
        pen.Fill(cap, st.cap);
        Poly shadow;
        for (float x = px; x <= px + w; x += 4.0f) shadow.push_back({x, backRidge(x - px + p.x)});
        shadow.push_back({px + w * 0.2f, top + depth});
        pen.Fill(shadow, WithAlpha(Rgb(0x8A9ABA), 0.3f));
      }
    }
    if (set == 4) {
      // A volcano with a glowing crater and lava runs (away from the edges: no wrap needed).
      const float vx = 980.0f;
      const Poly cone = {{vx - 330, 560}, {vx - 70, 210}, {vx - 30, 226},
                         {vx + 20, 214},  {vx + 60, 206}, {vx + 330, 560}};
      const Poly glow = EllipsePoly({vx, 200}, {150, 70});
      pen.Fill(glow, Paint::Linear({vx, 130}, WithAlpha(st.glow, 0.0f), {vx, 230},
                                   WithAlpha(st.glow, 0.5f)));
      pen.Body(cone, Rgb(0x4A3240), kAutoEdge, 0.12f, 0.05f);
      pen.Fill(EllipsePoly({vx - 5, 214}, {56, 10}), Rgb(0xFFB03A));
      pen.Line({vx - 30, 222}, {vx - 70, 330}, 9.0f, Rgb(0xFF8A2A));
      pen.Line({vx - 70, 330}, {vx - 60, 420}, 7.0f, Rgb(0xFF7A2A));
      pen.Line({vx + 18, 220}, {vx + 60, 300}, 8.0f, Rgb(0xFF9A36));
      pen.Line({vx + 60, 300}, {vx + 110, 400}, 6.0f, Rgb(0xFF7A2A));
    }
    PaintRidge(canvas, kHeight, front, st.farFront, Shade(st.farFront, -0.12f),
               Shade(st.farFront, -0.32f), 3.0f, 8.0f);
  });
}

Sprite MakeMiddle(int set, int bandRows) {
  const SceneryStyle& st = kStyles[set];
  constexpr int kHeight = 500;
  const uint32_t seed = 200 + set;

  const Wave backWaves[] = {{30, 2, 2.0f + set}, {18, 5, 0.5f}, {9, 9, 1.1f}};
  auto backRidge = [&](float x) { return 250.0f + WaveHeight(x, backWaves); };
  const Wave frontWaves[] = {{26, 3, 0.9f + set}, {14, 7, 2.4f}, {6, 13, 0.7f}};
  auto frontRidge = [&](float x) { return 330.0f + WaveHeight(x, frontWaves); };
  const Ridge back = SampleRidge(kSceneryWidth, backRidge);
  const Ridge front = SampleRidge(kSceneryWidth, frontRidge);

  const std::vector<Part> backTrees = MakeTrees(st, seed, 105.0f);
  const std::vector<Part> frontTrees = MakeTrees(st, seed + 7, 145.0f);
  return TrimmedHalfInBands(kSceneryWidth, kHeight, bandRows, [&](Canvas& canvas) {
    Pen pen(canvas);
    auto plant = [&](const std::vector<Part>& trees, int count, uint32_t s, auto ridge) {
      for (int i = 0; i < count; ++i) {
        const float x =
            (static_cast<float>(i) + HashRange(s, i, 0.1f, 0.9f)) * kW / static_cast<float>(count);
        StampWrapped(canvas, trees[(i * 3 + s) % trees.size()], {x, ridge(x) + 8.0f});
      }
    };
    PaintRidge(canvas, kHeight, back, st.hillFar, Shade(st.hillFar, -0.1f), EdgeOf(st.hillFar));
    plant(backTrees, 9, seed, backRidge);
    PaintRidge(canvas, kHeight, front, st.hill, Shade(st.hill, -0.18f), EdgeOf(st.hill));
    if (st.glow.a > 0) {
      // Glowing cracks across the dark hills.
      for (int i = 0; i < 8; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * kW / 8.0f;
        const float y = frontRidge(x) + 40.0f + HashRange(seed, 40 + i, 0, 80);
        const Poly crack = {{x - 60, y}, {x - 20, y - 8},  {x + 10, y + 6}, {x + 60, y - 4},
                            {x + 60, y}, {x + 10, y + 11}, {x - 20, y - 3}, {x - 60, y + 4}};
        pen.Fill(crack, st.glow);
      }
    }
    plant(frontTrees, 7, seed + 7, frontRidge);
  });
}

Sprite MakeNear(int set, int bandRows) {
  const SceneryStyle& st = kStyles[set];
  constexpr int kHeight = 300;
  const uint32_t seed = 300 + set;
  const float ground = static_cast<float>(kNearGroundRow);

  const Wave waves[] = {{3, 4, 0.3f + set}, {2, 9, 1.2f}};
  auto surface = [&](float x) { return ground + WaveHeight(x, waves); };

  // Rocks sitting behind the surface line.
  std::vector<Part> rocks;
  for (int v = 0; v < 3; ++v) {
    const float size = 14.0f + 6.0f * v;
    rocks.push_back(MakePart(PropBox(size * 1.3f, size), [&](const Pen& p) {
      DrawRock(p, {0, 0}, size, Shade(st.ground, set == 3 ? -0.15f : 0.05f), seed + v);
    }));
  }

  // Ground in strata: outline, lit top, top band (grass, leaves, sand, snow, ash), soil, a
  // darker layer, the deep layer.
  const Wave strata[] = {{8, 5, 1.0f + set}, {5, 12, 0.3f}};
  const Ridge top = SampleRidge(kSceneryWidth, surface);
  const Ridge edge = Shifted(top, -4.0f), lit = Shifted(top, 4.0f);
  const Ridge soil = SampleRidge(kSceneryWidth, [&](float x) {
    return surface(x) + 14.0f + 4.0f * Sin(2 * kPi * 75 * x / kW);
  });
  const Ridge layer1 =
      SampleRidge(kSceneryWidth, [&](float x) { return 150.0f + WaveHeight(x, strata); });
  const Ridge layer2 =
      SampleRidge(kSceneryWidth, [&](float x) { return 230.0f - WaveHeight(x, strata); });
  const Band bands[] = {
      {&edge, EdgeOf(st.groundTop), EdgeOf(st.groundTop)},
      {&top, Shade(st.groundTop, 0.25f), Shade(st.groundTop, 0.25f)},
      {&lit, st.groundTop, st.groundTop},
      {&soil, st.ground, st.ground},
      {&layer1, Mix(st.ground, st.groundDeep, 0.45f), Mix(st.ground, st.groundDeep, 0.6f)},
      {&layer2, st.groundDeep, Shade(st.groundDeep, -0.1f)}};

  // Pebbles in the ground.
  std::vector<Part> pebbles;
  for (int v = 0; v < 3; ++v) {
    const float r = 4.0f + 3.0f * v;
    pebbles.push_back(MakePart({-r * 1.5f - 2, -r - 2, r * 1.5f + 2, r + 2}, [&](const Pen& p) {
      p.Fill(EllipsePoly({0, 0}, {r * 1.4f, r}, 14), Shade(st.ground, -0.18f));
      p.Fill(EllipsePoly({-r * 0.2f, -r * 0.25f}, {r * 0.9f, r * 0.55f}, 12),
             Shade(st.ground, 0.12f));
    }));
  }

  // Tufts and flowers (embers on the volcano) standing on the surface.
  std::vector<Part> tops;
  for (int v = 0; v < 4; ++v) {
    if (set == 4) {
      const float rise = 8.0f + 7.0f * v;
      tops.push_back(MakePart({-5, -rise - 5, 5, 5}, [&](const Pen& p) {
        p.Fill(EllipsePoly({0, -rise}, {3, 3}, 8), v % 2 ? st.flowerA : st.flowerB);
      }));
    } else if (v < 2) {
      tops.push_back(MakePart(PropBox(12, 16), [&](const Pen& p) {
        DrawFlower(p, {0, 0}, 7.0f + v, v % 2 ? st.flowerA : st.flowerB);
      }));
    } else {
      const float size = 7.0f + 2.0f * (v - 2);
      tops.push_back(MakePart(PropBox(size + 2, size * 1.8f), [&](const Pen& p) {
        DrawTuft(p, {0, 0}, size, Shade(st.groundTop, -0.1f));
      }));
    }
  }

  return TrimmedHalfInBands(kSceneryWidth, kHeight, bandRows, [&](Canvas& canvas) {
    Pen pen(canvas);
    for (int i = 0; i < 6; ++i) {
      const float x = (static_cast<float>(i) + HashRange(seed, i, 0.2f, 0.8f)) * kW / 6.0f;
      StampWrapped(canvas, rocks[i % 3], {x, surface(x) + 6.0f});
    }
    PaintBands(canvas, kHeight, bands, ground);
    for (int i = 0; i < 26; ++i) {
      const float x = HashRange(seed, 100 + i, 0, kW);
      const float y = HashRange(seed, 200 + i, ground + 40, 285);
      StampWrapped(canvas, pebbles[i % 3], {x, y});
    }
    if (st.glow.a > 0) {
      for (int i = 0; i < 10; ++i) {
        const float x = (static_cast<float>(i) + 0.3f) * kW / 10.0f;
        const float y = HashRange(seed, 400 + i, ground + 50, 260);
        const Poly crack = {{x - 50, y},     {x - 10, y - 6},  {x + 20, y + 5}, {x + 55, y - 2},
                            {x + 55, y + 3}, {x + 20, y + 10}, {x - 10, y - 1}, {x - 50, y + 4}};
        pen.Fill(crack, st.glow);
      }
    }
    for (int i = 0; i < 40; ++i) {
      const float x = HashRange(seed, 500 + i, 0, kW);
      const int v = i % 3 == 0 ? (i / 3) % 2 : 2 + i % 2;
      StampWrapped(canvas, tops[v], {x, surface(x) + 3.0f});
    }
  });
}

// The main screen: warm sky, sun, clouds, hills and the ground the hero stands on. The top
// 180 rows (counters) and the rows below 950 (buttons) stay calm.
Sprite MakeMainBackground() {
  constexpr int kWidth = 720, kHeight = 1280;
  Sprite sprite(kWidth, kHeight);
  Canvas canvas = sprite.canvas();
  Pen pen(canvas);
  const Ridge skyTop(kWidth + 1, 0.0f);
  const Band sky[] = {{&skyTop, Rgb(0xFBE6C4), Rgb(0xFFB877)}};
  PaintBands(canvas, kHeight, sky, 120.0f);
  // Sun with a soft halo.
  for (int i = 3; i >= 1; --i) {
    pen.Fill(EllipsePoly({560, 380}, {60.0f + 26 * i, 60.0f + 26 * i}),
             WithAlpha(Rgb(0xFFF2C8), 0.18f));
  }
  pen.FlatBody(EllipsePoly({560, 380}, {60, 60}), Rgb(0xFFE58A), Rgb(0xF5B04E));
  // Clouds.
  auto cloud = [&](Vec2 c, float s) {
    const Poly parts[4] = {EllipsePoly(c + Vec2{-38 * s, 6 * s}, {34 * s, 24 * s}),
                           EllipsePoly(c + Vec2{0, -10 * s}, {40 * s, 34 * s}),
                           EllipsePoly(c + Vec2{40 * s, 4 * s}, {34 * s, 26 * s}),
                           RoundBoxPoly({c.x - 70 * s, c.y, c.x + 72 * s, c.y + 28 * s}, 14 * s)};
    for (const Poly& p : parts) pen.EdgeOnly(p, Rgb(0xEDB98A));
    for (const Poly& p : parts) pen.Shaded(p, Rgb(0xFFF8EC), 0.1f, 0.08f);
  };
  cloud({150, 300}, 1.0f);
  cloud({430, 240}, 0.7f);
  cloud({640, 520}, 0.6f);
  cloud({90, 560}, 0.55f);

  // Far mountains and near hills: ridges like a scenery layer's, squeezed to the screen.
  const std::vector<Peak> peaks = MakePeaks(77, 7, 160);
  const float squeeze = kW / kWidth;
  const Ridge far =
      SampleRidge(kWidth, [&](float x) { return 700.0f - PeakHeight(x * squeeze, peaks, 0); });
  PaintRidge(canvas, kHeight, far, Rgb(0xC7A9B9), Rgb(0xB89AAA), Rgb(0xA88AA0), 3.0f, 7.0f);
  const Wave hillWaves[] = {{18, 2, 0.8f}, {10, 5, 2.1f}};
  auto hill = [&](float x) { return 740.0f + WaveHeight(x * squeeze, hillWaves); };
  PaintRidge(canvas, kHeight, SampleRidge(kWidth, hill), Rgb(0x9CC46C), Rgb(0x86AE5A),
             Rgb(0x6F8F4E));
  const Part tree = MakePart(PropBox(48, 92), [](const Pen& p) {
    DrawRoundTree(p, {0, 0}, 88, Rgb(0x5FA64A), Rgb(0x8A5A36));
  });
  for (int i = 0; i < 6; ++i) {
    const float x = 40.0f + 128.0f * i + HashRange(5, i, -20, 20);
    if (x > 250 && x < 470) continue;  // keep the hero's backdrop clear
    StampWrapped(canvas, tree, {x, hill(x) + 12.0f}, static_cast<float>(kWidth));
  }

  // Ground: a grass edge, then calm earth down to the bottom.
  const float groundTop = static_cast<float>(kMainGroundRow) - 32.0f;
  const Ridge edge(kWidth + 1, groundTop - 7.0f), grass(kWidth + 1, groundTop - 3.0f);
  const Ridge earth =
      SampleRidge(kWidth, [&](float x) { return groundTop + 26.0f + 6.0f * Sin(x * 0.12f); });
  const Band ground[] = {{&edge, Rgb(0x5E8A3A), Rgb(0x5E8A3A)},
                         {&grass, Rgb(0xA0D462), Rgb(0x8CC254)},
                         {&earth, Rgb(0xB67A48), Rgb(0x8E5A36)}};
  PaintBands(canvas, kHeight, ground, groundTop);
  // A worn patch where the hero stands.
  pen.Fill(EllipsePoly({360, kMainGroundRow + 6.0f}, {150, 22}), WithAlpha(Rgb(0x7A4A2A), 0.3f));
  const Part tuft = MakePart(PropBox(11, 16), [](const Pen& p) {
    DrawTuft(p, {0, 0}, 9, Rgb(0x6CA844));
  });
  for (int i = 0; i < 9; ++i) {
    StampWrapped(canvas, tuft, {30.0f + 80.0f * i + HashRange(8, i, -24, 24), groundTop + 2},
                 kWidth);
  }
  const Part flowers[2] = {MakePart(PropBox(12, 16),
                                    [](const Pen& p) {
                                      DrawFlower(p, {0, 0}, 7, Rgb(0xFFF4D8));
                                    }),
                           MakePart(PropBox(12, 16), [](const Pen& p) {
                             DrawFlower(p, {0, 0}, 7, Rgb(0xFFC93C));
                           })};
  for (int i = 0; i < 7; ++i) {
    const float x = HashRange(9, i, 20, 700);
    if (x > 230 && x < 490) continue;
    StampWrapped(canvas, flowers[i % 2], {x, groundTop + 4}, kWidth);
  }
  return sprite;
}

}  // namespace

void AddSceneryTasks(std::vector<ArtTask>& tasks) {
  tasks.push_back(
      [](SpriteList& out) { out.emplace_back("main_bg", Halved(MakeMainBackground())); });
}

Sprite MakeSceneryLayer(int set, int layer, int bandRows) {
  constexpr Sprite (*kLayers[])(int, int) = {MakeFar, MakeMiddle, MakeNear};
  return kLayers[layer](set, bandRows);
}

void AddSceneryOnDemand(SpriteAtlas& atlas) {
  for (int s = 0; s < kArtScenerySetCount; ++s) {
    const std::string n = std::to_string(s);
    // A set's layers are drawn and let go together: a fight shows all three.
    atlas.AddOnDemand({"bg_far" + n, "bg_middle" + n, "bg_near" + n}, [s] {
      std::vector<Sprite> layers;
      for (int layer = 0; layer < 3; ++layer) {
        layers.push_back(MakeSceneryLayer(s, layer, kSceneryBandRows));
      }
      return layers;
    });
  }
}

}  // namespace quorvel::art
