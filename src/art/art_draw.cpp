// Drawing kit of the sprite generators: colours, noise, polygon builders, offsets and the Pen.
#include "art/art_draw.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace quorvel::art {

namespace {

constexpr Color kHighlight{255, 246, 224, 255};  // warm cream
constexpr Color kShadow{52, 26, 18, 255};        // deep warm brown

// Adding 0.5 before the truncating cast rounds to nearest. The clamp comes first, so the largest
// input, 255, becomes 255.5 and still casts to 255 instead of wrapping.
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

float Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// A full turn at radius 20 gives ceil(125.7 / 3) = 42 segments. At radius 2 it gives 5, which the
// clamp raises to 12.
int SegmentsFor(float radius, float radians) {
  // About one segment per 3 px of arc, at least 12 per full turn.
  const int n = static_cast<int>(std::ceil(std::fabs(radians) * radius / 3.0f));
  return std::clamp(n, std::max(3, static_cast<int>(12 * std::fabs(radians) / (2 * kPi))), 160);
}

}  // namespace

Color Mix(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto mix = [t](uint8_t x, uint8_t y) {
    return ToByte(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t);
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// The sign of t picks the target and its size the amount. The target borrows the alpha of c, so
// shading never changes opacity.
Color Shade(Color c, float t) {
  Color target = t >= 0.0f ? kHighlight : kShadow;
  target.a = c.a;
  return Mix(c, target, std::fabs(t));
}

// Goes 62% of the way to the shadow colour: a red of 255 becomes 129. Alpha is forced to 255, so
// even a translucent fill gets an opaque outline.
Color EdgeOf(Color fill) {
  Color edge = Mix(fill, kShadow, 0.62f);
  edge.a = 255;
  return edge;
}

Color WithAlpha(Color c, float alpha) {
  c.a = ToByte(alpha * 255.0f);
  return c;
}

float Hash01(uint32_t seed, uint32_t index) {
  // The constant added to index keeps seed 0 with index 0 from starting at zero, a value that the
  // shifts and multiplies below would leave at zero.
  uint32_t h = seed * 0x9E3779B1u ^ (index + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // Keeps the top 24 bits, which a float holds exactly, so the largest result is 16777215 /
  // 16777216 and 1.0 is never returned.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

Vec2 operator+(Vec2 a, Vec2 b) {
  return {a.x + b.x, a.y + b.y};
}
Vec2 operator-(Vec2 a, Vec2 b) {
  return {a.x - b.x, a.y - b.y};
}
Vec2 operator*(Vec2 a, float k) {
  return {a.x * k, a.y * k};
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
Vec2 Polar(float radians, float radius) {
  return {Cos(radians) * radius, Sin(radians) * radius};
}

// The fields run a, b, c, d, tx, ty, with x' = a x + c y + tx and y' = b x + d y + ty.
Affine Translate(Vec2 by) {
  return {1, 0, 0, 1, by.x, by.y};
}

Affine RotateAbout(Vec2 pivot, float radians) {
  const float c = Cos(radians), s = Sin(radians);
  // p' = R (p - pivot) + pivot, with R turning +x towards +y.
  return {c, s, -s, c, pivot.x - c * pivot.x + s * pivot.y, pivot.y - s * pivot.x - c * pivot.y};
}

// The translation puts the pivot back where it was: with pivot 10 and scale 2 it is -10, so 10
// maps to 20 - 10 = 10.
Affine ScaleAbout(Vec2 pivot, Vec2 scale) {
  return {scale.x, 0, 0, scale.y, pivot.x * (1 - scale.x), pivot.y * (1 - scale.y)};
}

Affine MirrorX(float axisX) {
  return {-1, 0, 0, 1, 2 * axisX, 0};
}

Poly EllipsePoly(Vec2 center, Vec2 radii, int segments) {
  // An explicit segment count wins. Otherwise the larger radius decides, so a long thin ellipse is
  // still smooth along its length.
  const int n = segments > 0 ? segments : SegmentsFor(std::max(radii.x, radii.y), 2 * kPi);
  Poly out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    out[i] = {center.x + radii.x * Cos(a), center.y + radii.y * Sin(a)};
  }
  return out;
}

Poly RoundBoxPoly(const Box& b, float radius) {
  // Limits the radius to half the shorter side, so opposite arcs cannot overlap: a 40 x 20 box
  // with radius 15 gets 10 and becomes a pill.
  const float r = std::min({radius, b.width() * 0.5f, b.height() * 0.5f});
  if (r <= 0.0f) return {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
  const int n = SegmentsFor(r, kPi / 2);
  // Order matters: top right, bottom right, bottom left, top left, to match the start angles -90,
  // 0, 90 and 180 degrees in the loop below.
  const Vec2 centers[4] = {
      {b.x1 - r, b.y0 + r}, {b.x1 - r, b.y1 - r}, {b.x0 + r, b.y1 - r}, {b.x0 + r, b.y0 + r}};
  Poly out;
  out.reserve(static_cast<size_t>(4 * (n + 1)));
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -kPi / 2 + kPi / 2 * static_cast<float>(corner);
    // Both ends of each quarter arc are included. The straight sides come from joining the last
    // point of one arc to the first of the next.
    for (int i = 0; i <= n; ++i) {
      out.push_back(centers[corner] +
                    Polar(start + kPi / 2 * static_cast<float>(i) / static_cast<float>(n), r));
    }
  }
  return out;
}

// Each span runs from p1 to p2, while p0 and p3 only bend it. The curve passes through every input
// point, because t = 0 yields p1 itself. Five points at 6 steps give 30 points; fewer than three
// points are returned unchanged.
Poly SplinePoly(std::span<const Vec2> p, int steps) {
  const size_t n = p.size();
  Poly out;
  if (n < 3) return Poly(p.begin(), p.end());
  out.reserve(n * static_cast<size_t>(steps));
  for (size_t i = 0; i < n; ++i) {
    // Indices wrap to close the curve. Adding n before subtracting 1 keeps the unsigned index from
    // wrapping below zero at i = 0.
    const Vec2 p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
    // t stops short of 1, since the next span starts on that point and would duplicate it.
    for (int s = 0; s < steps; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(steps);
      const float t2 = t * t, t3 = t2 * t;
      auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 +
                       (-a + 3 * b - 3 * c + d) * t3);
      };
      out.push_back({axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  return out;
}

// Traces a half circle around b, then the opposite half around a. The two long sides appear where
// the arcs join, and the closing edge supplies the second.
Poly CapsulePoly(Vec2 a, Vec2 b, float width) {
  const Vec2 d = b - a;
  const float angle = Atan2(d.y, d.x);
  const float r = width * 0.5f;
  const int n = SegmentsFor(r, kPi);
  Poly out;
  out.reserve(static_cast<size_t>(2 * (n + 1)));
  for (int i = 0; i <= n; ++i) {
    out.push_back(b + Polar(angle - kPi / 2 + kPi * static_cast<float>(i) / n, r));
  }
  for (int i = 0; i <= n; ++i) {
    out.push_back(a + Polar(angle + kPi / 2 + kPi * static_cast<float>(i) / n, r));
  }
  return out;
}

Poly ArcBandPoly(Vec2 center, float r0, float r1, float a0, float a1, int segments) {
  // Sized by the outer radius, the longer arc, and the inner arc uses the same count.
  const int n = segments > 0 ? segments : SegmentsFor(r1, a1 - a0);
  Poly out;
  out.reserve(static_cast<size_t>(2 * (n + 1)));
  for (int i = 0; i <= n; ++i) {
    out.push_back(center + Polar(a0 + (a1 - a0) * static_cast<float>(i) / n, r1));
  }
  // The inner arc runs backwards so that the outline goes round the band without crossing itself.
  // With r0 = 0 these points all fall on the centre and the shape is a pie slice.
  for (int i = n; i >= 0; --i) {
    out.push_back(center + Polar(a0 + (a1 - a0) * static_cast<float>(i) / n, r0));
  }
  return out;
}

// Outer and inner vertices alternate every pi / points radians, so a five-pointed star has ten
// vertices 36 degrees apart.
Poly StarPoly(Vec2 center, float outer, float inner, int points, float rotation) {
  Poly out;
  for (int i = 0; i < points * 2; ++i) {
    const float a = rotation + kPi * static_cast<float>(i) / static_cast<float>(points);
    out.push_back(center + Polar(a, i % 2 == 0 ? outer : inner));
  }
  return out;
}

// Moves each vertex along the bisector of its two edge normals, far enough that the edges
// themselves shift by `distance`.
Poly Offset(std::span<const Vec2> poly, float distance) {
  const size_t n = poly.size();
  Poly out(n);
  if (n < 3) return Poly(poly.begin(), poly.end());
  // The sum is twice the signed area; only its sign is used, to tell the winding.
  float area = 0.0f;
  for (size_t i = 0; i < n; ++i) area += Cross(poly[i], poly[(i + 1) % n]);
  // y down: a positive signed area runs clockwise on screen, with the outside on (e.y, -e.x).
  const float side = area >= 0.0f ? 1.0f : -1.0f;
  auto normal = [&](Vec2 a, Vec2 b) {
    const Vec2 e = b - a;
    const float len = Length(e);
    return len > 1e-6f ? Vec2{e.y / len * side, -e.x / len * side} : Vec2{};
  };
  for (size_t i = 0; i < n; ++i) {
    const Vec2 prev = poly[(i + n - 1) % n], here = poly[i], next = poly[(i + 1) % n];
    const Vec2 n0 = normal(prev, here), n1 = normal(here, next);
    Vec2 m = n0 + n1;
    const float len = Length(m);
    // The two normals cancel where the outline doubles back on itself, so there is no bisector;
    // the vertex follows the normal of the next edge.
    if (len < 1e-4f) {
      out[i] = here + n1 * distance;
      continue;
    }
    m = m * (1.0f / len);
    // At a right angle cosHalf is 0.707, so a 3.5 offset moves the corner 4.95. The floor of 1/3
    // stops sharp tips at three times the distance, here 10.5.
    const float cosHalf = std::max(m.x * n1.x + m.y * n1.y, 1.0f / 3.0f);
    out[i] = here + m * (distance / cosHalf);
  }
  return out;
}

Box Bounds(std::span<const Vec2> poly) {
  // Starts inside out so that the first point sets all four sides. An empty polygon returns this
  // inverted, infinite box.
  Box b{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const Vec2& p : poly) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// Works on a copy that keeps the canvas, flash, fade and outline, so pens can be nested for
// jointed parts without disturbing the parent.
Pen Pen::With(const Affine& local) const {
  Pen p = *this;
  p.m = m * local;
  return p;
}

// Flash is applied before fade and leaves alpha alone, so only fade changes opacity: alpha 200 at
// fade 0.5 becomes 100. A fade of 1 or more has no effect.
Color Pen::Ink(Color c) const {
  if (flash > 0.0f) {
    Color target = flashColor;
    target.a = c.a;
    c = Mix(c, target, flash);
  }
  if (fade < 1.0f) c.a = ToByte(static_cast<float>(c.a) * std::max(fade, 0.0f));
  return c;
}

void Pen::Fill(std::span<const Vec2> poly, Color color) const {
  canvas_->FillPolygon(poly, Paint(Ink(color)), m);
}

void Pen::Fill(std::span<const Vec2> poly, const Paint& paint) const {
  Paint p = paint;
  p.color = Ink(p.color);
  // Both gradient ends must be inked, or the far end would ignore the flash and fade.
  p.colorTo = Ink(p.colorTo);
  canvas_->FillPolygon(poly, p, m);
}

void Pen::Shaded(std::span<const Vec2> poly, Color base, float light, float dark) const {
  const Box b = Bounds(poly);
  Fill(poly, Paint::Linear({b.x0, b.y0}, Shade(base, light), {b.x0, b.y1}, Shade(base, -dark)));
}

// The outline is a larger shape drawn first, and the fill then covers all but its rim. The order
// matters, and a translucent base lets the edge colour show through.
void Pen::Body(std::span<const Vec2> poly, Color base, Color edge, float light, float dark) const {
  EdgeOnly(poly, edge.a == 0 ? EdgeOf(base) : edge);
  Shaded(poly, base, light, dark);
}

void Pen::FlatBody(std::span<const Vec2> poly, Color base, Color edge) const {
  EdgeOnly(poly, edge.a == 0 ? EdgeOf(base) : edge);
  Fill(poly, base);
}

void Pen::EdgeOnly(std::span<const Vec2> poly, Color edge) const {
  if (outline <= 0.0f) return;
  // The polygon grows in local units before `m` is applied, so a scale in `m` also scales the
  // outline.
  const Poly grown = Offset(poly, outline);
  Fill(grown, edge);
}

void Pen::Gloss(Vec2 center, Vec2 radii, float alpha) const {
  const Poly e = EllipsePoly(center, radii);
  // Both stops share one colour and differ only in alpha, so the sheen fades without changing hue.
  Fill(e, Paint::Linear({center.x, center.y - radii.y}, WithAlpha({255, 252, 240, 255}, alpha),
                        {center.x, center.y + radii.y}, WithAlpha({255, 252, 240, 255}, 0.0f)));
}

void Pen::Line(Vec2 a, Vec2 b, float width, Color color) const {
  Fill(CapsulePoly(a, b, width), color);
}

void Pen::OutlinedLine(Vec2 a, Vec2 b, float width, Color color) const {
  const Poly c = CapsulePoly(a, b, width);
  FlatBody(c, color);
}

// Paints the white, then the pupil, then the glint, each over the last. With radius 20 and open
// 0.5 the white is 17 x 10 in radii, and the pupil is 10.4 wide but cut to 9 high so that it fits
// between the lids.
void Pen::Eye(Vec2 center, float radius, Vec2 look, float open, Color iris) const {
  const Color edge{58, 30, 20, 255};
  if (open < 0.2f) {  // closed: a happy arc
    // With y down, the angles from 1.1 pi to 1.9 pi pass through straight up, so the arc bulges
    // upward.
    const Poly arc = ArcBandPoly(center, radius * 0.55f, radius * 0.55f + outline * 0.9f,
                                 kPi * 1.1f, kPi * 1.9f);
    Fill(arc, edge);
    return;
  }
  const Vec2 radii{radius * 0.85f, radius * open};
  const Poly white = EllipsePoly(center, radii);
  FlatBody(white, {255, 253, 246, 255}, edge);
  const float pr = radius * 0.52f;
  // Vertical travel shrinks with `open`, so a half-closed eye moves its pupil half as far up or
  // down.
  const Vec2 pc = center + Vec2{look.x * radius * 0.3f, look.y * radius * 0.3f * open};
  const Poly pupil = EllipsePoly(pc, {pr, std::min(pr, radii.y * 0.9f)});
  Fill(pupil, iris);
  Fill(EllipsePoly(pc + Vec2{-pr * 0.35f, -pr * 0.4f}, {pr * 0.32f, pr * 0.32f}),
       Color{255, 255, 255, 255});
}

namespace {

// Selects every other byte, leaving 8 spare bits above each, so one 32-bit multiply scales two
// channels at once.
constexpr uint32_t kLow = 0x00FF00FFu;

// a + (b - a) * w / 256 for each 8-bit channel of premultiplied pixels, w in 0..256.
inline uint32_t LerpPixel(uint32_t a, uint32_t b, uint32_t w) {
  // The weights add up to 256, so equal inputs come back unchanged, and the largest sum, 255 * 256
  // = 65280, fits the 16 bits each channel has.
  const uint32_t iw = 256 - w;
  const uint32_t lo = (((a & kLow) * iw + (b & kLow) * w) >> 8) & kLow;
  const uint32_t hi = (((a >> 8) & kLow) * iw + ((b >> 8) & kLow) * w) & ~kLow;
  return lo | hi;
}

// Source-over of premultiplied pixels; every channel of dst is scaled alike, so the byte
// order does not matter.
inline uint32_t OverPixel(uint32_t src, uint32_t dst, uint32_t srcAlpha) {
  // Adding 128 and then the high byte divides by 255 with rounding: 200 * 127 = 25400 becomes
  // 25528, then 25627, and the shift gives 100.
  const uint32_t k = 255 - srcAlpha;
  uint32_t lo = (dst & kLow) * k + 0x00800080u;
  lo = ((lo + ((lo >> 8) & kLow)) >> 8) & kLow;
  uint32_t hi = ((dst >> 8) & kLow) * k + 0x00800080u;
  hi = (hi + ((hi >> 8) & kLow)) & ~kLow;
  // The plain addition cannot carry between channels as long as src is premultiplied: its channels
  // are at most srcAlpha and the scaled dst at most 255 - srcAlpha.
  return src + (lo | hi);
}

// Alpha is the fourth byte in memory; going through memory instead of shifting keeps this right
// for either byte order.
inline uint32_t AlphaByte(uint32_t p) {
  uint8_t bytes[4];
  std::memcpy(bytes, &p, 4);
  return bytes[3];
}

}  // namespace

// The engine's textured quads sample every pixel of a box; parts are mostly transparent and
// stamped many times, so this blitter skips empty texels and runs in fixed point.
void Stamp(Canvas& target, const Part& part, const Affine& m) {
  const Sprite& src = part.sprite;
  if (src.width <= 0 || src.height <= 0) return;
  const IntRect clip = target.clip();
  const uint32_t* tex = reinterpret_cast<const uint32_t*>(src.rgba.data());
  const int tw = src.width, th = src.height;

  // Integer translation: a straight copy with source-over.
  const float ox = m.tx + part.box.x0, oy = m.ty + part.box.y0;
  // The exact float comparisons are deliberate: a shift of even half a pixel needs the filtered
  // path below.
  if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && ox == std::floor(ox) &&
      oy == std::floor(oy)) {
    const int x0 = static_cast<int>(ox), y0 = static_cast<int>(oy);
    const int cx0 = std::max(clip.x0, x0), cx1 = std::min(clip.x1, x0 + tw);
    const int cy0 = std::max(clip.y0, y0), cy1 = std::min(clip.y1, y0 + th);
    for (int y = cy0; y < cy1; ++y) {
      // Skips the clipped columns: with x0 = -5 and a clip starting at 0, copying begins at texel
      // 5.
      const uint32_t* s = tex + int64_t{y - y0} * tw + (cx0 - x0);
      uint32_t* d = target.Row(y) + cx0;
      for (int x = 0; x < cx1 - cx0; ++x) {
        const uint32_t p = s[x];
        const uint32_t a = AlphaByte(p);
        if (a == 0) continue;
        d[x] = a == 255 ? p : OverPixel(p, d[x], a);
      }
    }
    return;
  }

  // General affine: bounds of the transformed box, then inverse-mapped bilinear samples.
  const Box& b = part.box;
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vec2 corner : {Vec2{b.x0, b.y0}, Vec2{b.x1, b.y0}, Vec2{b.x1, b.y1}, Vec2{b.x0, b.y1}}) {
    const Vec2 p = m.Apply(corner);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  const int x0 = std::max(clip.x0, static_cast<int>(std::floor(minX)) - 1);
  const int x1 = std::min(clip.x1, static_cast<int>(std::ceil(maxX)) + 1);
  const int y0 = std::max(clip.y0, static_cast<int>(std::floor(minY)) - 1);
  const int y1 = std::min(clip.y1, static_cast<int>(std::ceil(maxY)) + 1);
  if (x0 >= x1 || y0 >= y1) return;
  const Affine inv = m.Inverse();
  // Texel coordinate (centres at whole numbers) of a target pixel centre, 16.16 fixed point.
  auto fixed = [](float v) { return static_cast<int32_t>(std::lround(v * 65536.0f)); };
  // One pixel to the right moves the sample by the first column of the inverse, so the inner loop
  // only adds. At double size du is 0.5, or 32768.
  const int32_t du = fixed(inv.a), dv = fixed(inv.b);
  for (int y = y0; y < y1; ++y) {
    const float px = static_cast<float>(x0) + 0.5f, py = static_cast<float>(y) + 0.5f;
    // Recomputed for each row so that the rounding in du and dv cannot build up from row to row.
    // Under the identity with the box at 0, pixel centre 0.5 lands on texel 0 exactly.
    int32_t u = fixed(inv.a * px + inv.c * py + inv.tx - b.x0 - 0.5f);
    int32_t v = fixed(inv.b * px + inv.d * py + inv.ty - b.y0 - 0.5f);
    uint32_t* d = target.Row(y);
    for (int x = x0; x < x1; ++x, u += du, v += dv) {
      // The shift rounds down for negatives too: -0.25 gives -1, which the rim case relies on.
      const int ui = u >> 16, vi = v >> 16;
      uint32_t p00, p10, p01, p11;
      // A negative index becomes huge as unsigned, so one comparison checks both ends. The limit
      // is tw - 1 because the texel to the right is read as well.
      if (static_cast<unsigned>(ui) < static_cast<unsigned>(tw - 1) &&
          static_cast<unsigned>(vi) < static_cast<unsigned>(th - 1)) {
        const uint32_t* row0 = tex + int64_t{vi} * tw + ui;
        p00 = row0[0], p10 = row0[1], p01 = row0[tw], p11 = row0[tw + 1];
      } else {
        // Index -1 and the last column or row still touch one line of real texels; beyond that
        // there is nothing to blend.
        if (ui < -1 || vi < -1 || ui >= tw || vi >= th) continue;
        // On the rim: texels outside the texture are transparent.
        const bool l = ui >= 0, r = ui + 1 < tw, t = vi >= 0, bo = vi + 1 < th;
        // The fallback to `tex` only keeps the pointer valid; the flags below stop it from being
        // read.
        const uint32_t* row0 = t ? tex + int64_t{vi} * tw : tex;
        const uint32_t* row1 = bo ? tex + int64_t{vi + 1} * tw : tex;
        p00 = l && t ? row0[ui] : 0, p10 = r && t ? row0[ui + 1] : 0;
        p01 = l && bo ? row1[ui] : 0, p11 = r && bo ? row1[ui + 1] : 0;
      }
      uint32_t s = p00;
      if (p00 != p10 || p00 != p01 || p00 != p11) {  // flat areas need no filtering
        // The top 8 bits of the fraction become the blend weight: halfway, 0x8000, gives 128.
        const uint32_t fu = (static_cast<uint32_t>(u) >> 8) & 0xFFu;
        const uint32_t fv = (static_cast<uint32_t>(v) >> 8) & 0xFFu;
        s = LerpPixel(LerpPixel(p00, p10, fu), LerpPixel(p01, p11, fu), fv);
      }
      const uint32_t a = AlphaByte(s);
      if (a == 0) continue;
      d[x] = a == 255 ? s : OverPixel(s, d[x], a);
    }
  }
}

void FlashPixels(Sprite& sprite, Color color, float amount) {
  // Scaled to 0..256, not 255, so that a full flash reaches the target exactly after the shift by
  // 8. Amounts under 1/512 round to zero and change nothing.
  const uint32_t k = static_cast<uint32_t>(std::clamp(amount, 0.0f, 1.0f) * 256.0f + 0.5f);
  if (k == 0) return;
  uint8_t* p = sprite.rgba.data();
  for (size_t i = 0; i + 3 < sprite.rgba.size(); i += 4) {
    const uint32_t a = p[i + 3];
    if (a == 0) continue;
    // Premultiplied: the target is the colour at this pixel's alpha.
    const uint32_t target[3] = {color.r * a / 255, color.g * a / 255, color.b * a / 255};
    for (int c = 0; c < 3; ++c) {
      const uint32_t v = p[i + c];
      p[i + c] = static_cast<uint8_t>((v * (256 - k) + target[c] * k) >> 8);
    }
  }
}

void HalveRows(const uint8_t* src, int width, int rows, uint8_t* dst) {
  const int halfWidth = (width + 1) / 2;
  for (int y = 0; y < (rows + 1) / 2; ++y) {
    // With 5 rows the last output row has y0 = 4 and y1 = 4, so the odd row is averaged with
    // itself and not read past the end.
    const int y0 = 2 * y, y1 = std::min(2 * y + 1, rows - 1);
    for (int x = 0; x < halfWidth; ++x) {
      const int x0 = 2 * x, x1 = std::min(2 * x + 1, width - 1);
      const size_t at[4] = {(size_t(y0) * width + x0) * 4, (size_t(y0) * width + x1) * 4,
                            (size_t(y1) * width + x0) * 4, (size_t(y1) * width + x1) * 4};
      uint8_t* d = dst + (size_t(y) * halfWidth + x) * 4;
      for (int c = 0; c < 4; ++c) {
        // Adding 2 rounds to nearest: 255, 255, 0, 0 sums to 510 and gives 128.
        d[c] = static_cast<uint8_t>(
            (src[at[0] + c] + src[at[1] + c] + src[at[2] + c] + src[at[3] + c] + 2) / 4);
      }
    }
  }
}

Sprite Halved(const Sprite& sprite) {
  Sprite half((sprite.width + 1) / 2, (sprite.height + 1) / 2);
  half.border = {sprite.border.left * 0.5f, sprite.border.bottom * 0.5f, sprite.border.right * 0.5f,
                 sprite.border.top * 0.5f};
  HalveRows(sprite.rgba.data(), sprite.width, sprite.height, half.rgba.data());
  return half;
}

// Takes the draft by value, so a caller that moves it in keeps no second full-size copy alive.
Sprite TrimmedHalf(Sprite draft) {
  const Sprite half = Halved(draft);
  draft = Sprite();
  return Trimmed(half);
}

// Each band is drawn, halved and scanned for visible pixels before the next reuses the buffers.
// `draw` must paint the same picture on every call: 700 rows in bands of 256 call it three times,
// for 256, 256 and 188 rows.
Sprite TrimmedHalfInBands(int width, int height, int bandRows,
                          const std::function<void(Canvas&)>& draw) {
  assert(width > 0 && height > 0);
  assert(bandRows > 0 && bandRows % 2 == 0);  // a band's 2 x 2 blocks stay inside it
  const int halfWidth = (width + 1) / 2, halfHeight = (height + 1) / 2;
  const size_t rowBytes = size_t(halfWidth) * 4;
  const int bandHeight = std::min(bandRows, height);
  std::vector<uint8_t> band(size_t(width) * bandHeight * 4);
  std::vector<uint8_t> halfBand(rowBytes * ((bandHeight + 1) / 2));
  // The halved rows from the one above the first visible row to the bottom, as Trimmed keeps
  // them (a clear row is all zeros: premultiplied), and the bounds of the visible pixels.
  Sprite kept;
  // The bounds start inverted, so the first visible pixel sets them.
  int visibleX0 = halfWidth, visibleX1 = -1, visibleY1 = -1;
  for (int top = 0; top < height; top += bandRows) {
    const int rows = std::min(bandRows, height - top);
    // The buffer still holds the previous band, which would show through wherever this one draws
    // nothing.
    std::fill(band.begin(), band.end(), uint8_t{0});
    Canvas canvas(band.data(), width, rows, top);
    draw(canvas);
    HalveRows(band.data(), width, rows, halfBand.data());
    for (int r = 0; r < (rows + 1) / 2; ++r) {
      // Exact because `top` is a multiple of the even bandRows; only the last band can have an odd
      // number of rows.
      const int y = top / 2 + r;
      const uint8_t* row = halfBand.data() + r * rowBytes;
      int x0 = 0, x1 = halfWidth - 1;
      while (x0 < halfWidth && row[x0 * 4 + 3] == 0) ++x0;
      while (x1 >= x0 && row[x1 * 4 + 3] == 0) --x1;
      if (x0 <= x1) {
        visibleX0 = std::min(visibleX0, x0), visibleX1 = std::max(visibleX1, x1);
        visibleY1 = y;
        if (kept.rgba.empty()) {
          // Storage begins one row above the first visible one. If that is row 40 of 350, kept
          // gets 311 rows and offsetY 39, and row 40 goes to index 1.
          kept = Sprite(halfWidth, halfHeight - std::max(y - 1, 0));
          kept.offsetY = std::max(y - 1, 0);
        }
      }
      // From the first visible row on, clear rows are copied too, since more visible ones may
      // follow.
      if (!kept.rgba.empty()) {
        std::memcpy(kept.rgba.data() + (y - kept.offsetY) * rowBytes, row, rowBytes);
      }
    }
  }
  if (kept.rgba.empty()) kept = Sprite(halfWidth, 1);  // nothing visible: Trimmed makes a pixel
  kept.frameWidth = halfWidth;
  kept.frameHeight = halfHeight;
  // Nothing more for Trimmed to cut: the rows are already what it keeps.
  if (visibleX0 <= 1 && visibleX1 >= halfWidth - 2 && visibleY1 >= halfHeight - 2) return kept;
  // Reached when two or more clear columns remain at a side or two or more clear rows at the
  // bottom, or when nothing was visible.
  return Trimmed(kept);
}

}  // namespace quorvel::art
