// Software rasterizer: sparse-cell coverage sweep, span paints (solid, gradient, texture, mask,
// trail) and the canvas operations built on them. See raster.hpp for the pixel conventions.
#include "engine/raster.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/raster_kernels.hpp"
#include "engine/raster_pixels.hpp"

namespace quorvel {

namespace {

using pixel::AlphaOf;
using pixel::kAlphaShift;
using pixel::kBlueShift;
using pixel::kGreenShift;
using pixel::kRedShift;
using pixel::Lerp;
using pixel::Modulate;
using pixel::Over;
using pixel::SampleBilinear;
using pixel::Scale;

constexpr uint32_t kFull = 255;  // coverage runs 0..255

// Pixels a paint gathers (samples, mirrored texels, coverage) before a row kernel blends them.
constexpr int kChunk = 64;
// Steps (16.16 texels per pixel) of the runs that the vector kernels filter by gathering
// columns: above kMinGatherStep, up to kMaxShrinkStep. In WebAssembly gathering costs more, and
// a magnified run is faster through the flat stretches of ForwardRun (measured in the browser).
constexpr int32_t kMaxShrinkStep = 0x40000;
#if defined(__wasm__)
constexpr int32_t kMinGatherStep = 0x10000;
#else
constexpr int32_t kMinGatherStep = 0x8000;
#endif

inline uint32_t PackPremultiplied(Color c) {
  auto pre = [&](uint8_t v) { return (uint32_t{v} * c.a + 127) / 255; };
  return pre(c.r) << kRedShift | pre(c.g) << kGreenShift | pre(c.b) << kBlueShift |
         uint32_t{c.a} << kAlphaShift;
}

inline uint32_t CoverageToWeight(float s) {
  const float a = std::min(std::fabs(s), 1.0f);
  return static_cast<uint32_t>(a * 255.0f + 0.5f);
}

inline int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

bool IsAxisAligned(const Affine& m) {
  return m.b == 0.0f && m.c == 0.0f;
}

float Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// Segments for an arc of `radius` through `radians` so no chord strays past `tolerance`.
int ArcSegments(float radius, float radians, float tolerance) {
  if (radius <= tolerance) return 2;
  const float step = 2.0f * Acos(std::max(-1.0f, 1.0f - tolerance / radius));
  const int n = static_cast<int>(std::ceil(std::fabs(radians) / std::max(step, 1e-3f)));
  return Clamp(n, 2, 512);
}

// Radius factor for chords of `step` radians so the polygon keeps the arc's area (its vertices
// sit slightly outside the curve, its chords slightly inside).
float AreaKeepingScale(float step) {
  return std::sqrt(step / Sin(step));
}

// Where the paints write: row y (canvas coordinates) starts at first + (y - firstRow) * width.
struct Rows {
  uint32_t* first;
  int width;
  int firstRow;
  uint32_t* At(int y, int x) const { return first + (int64_t{y} - firstRow) * width + x; }
};

Rows RowsOf(Canvas& canvas) {
  return {reinterpret_cast<uint32_t*>(canvas.pixels()), canvas.width(), canvas.firstRow()};
}

// Constant colour over each span.
struct SolidPaint {
  Rows rows;
  uint32_t color;
  const RowKernels& kernels = ActiveRowKernels();

  void Span(int y, int x, int n, uint32_t cover) {
    uint32_t* d = rows.At(y, x);
    const uint32_t s = cover >= kFull ? color : Scale(color, cover);
    const uint32_t alpha = AlphaOf(s);
    if (alpha == 255) {
      std::fill_n(d, n, s);
      return;
    }
    if (alpha == 0) return;
    kernels.fill(d, n, s);
  }
};

// Linear gradient: t is an affine function of the pixel centre.
struct GradientPaint {
  Rows rows;
  uint32_t from, to;
  float tx, ty, t0;  // t = tx * px + ty * py + t0

  void Span(int y, int x, int n, uint32_t cover) {
    uint32_t* d = rows.At(y, x);
    float t = tx * (static_cast<float>(x) + 0.5f) + ty * (static_cast<float>(y) + 0.5f) + t0;
    for (int i = 0; i < n; ++i, t += tx) {
      const float c = std::clamp(t, 0.0f, 1.0f);
      uint32_t s = Lerp(from, to, static_cast<uint32_t>(c * 256.0f + 0.5f));
      if (cover < kFull) s = Scale(s, cover);
      d[i] = Over(s, d[i]);
    }
  }
};

// Colour along a polyline: each pixel takes the arc-length position of its nearest segment.
struct TrailPaint {
  Rows rows;
  uint32_t from, to;
  std::span<const Vec2> points;  // pixel space
  std::span<const float> along;  // arc length at each point, 0..1

  uint32_t ColorAt(float px, float py) const {
    float best = INFINITY, bestT = 0.0f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec2 a = points[i], b = points[i + 1];
      const float ex = b.x - a.x, ey = b.y - a.y;
      const float len2 = ex * ex + ey * ey;
      float u = len2 > 0.0f ? ((px - a.x) * ex + (py - a.y) * ey) / len2 : 0.0f;
      u = std::clamp(u, 0.0f, 1.0f);
      const float dx = a.x + ex * u - px, dy = a.y + ey * u - py;
      const float dist = dx * dx + dy * dy;
      if (dist < best) {
        best = dist;
        bestT = along[i] + (along[i + 1] - along[i]) * u;
      }
    }
    return Lerp(from, to, static_cast<uint32_t>(bestT * 256.0f + 0.5f));
  }

  void Span(int y, int x, int n, uint32_t cover) {
    uint32_t* d = rows.At(y, x);
    const float py = static_cast<float>(y) + 0.5f;
    for (int i = 0; i < n; ++i) {
      uint32_t s = ColorAt(static_cast<float>(x + i) + 0.5f, py);
      if (cover < kFull) s = Scale(s, cover);
      d[i] = Over(s, d[i]);
    }
  }
};

inline uint32_t SampleMask(const Mask& m, int32_t u, int32_t v) {
  const int ui = u >> 16, vi = v >> 16;
  const uint32_t fu = (static_cast<uint32_t>(u) >> 8) & 0xFFu;
  const uint32_t fv = (static_cast<uint32_t>(v) >> 8) & 0xFFu;
  const int x0 = Clamp(ui, 0, m.width - 1), x1 = Clamp(ui + 1, 0, m.width - 1);
  const uint8_t* r0 = m.alpha + int64_t{Clamp(vi, 0, m.height - 1)} * m.stride;
  const uint8_t* r1 = m.alpha + int64_t{Clamp(vi + 1, 0, m.height - 1)} * m.stride;
  const uint32_t top = r0[x0] * (256 - fu) + r0[x1] * fu;
  const uint32_t bottom = r1[x0] * (256 - fu) + r1[x1] * fu;
  return (top * (256 - fv) + bottom * fv) >> 16;  // 0..255
}

// Tolerance in local units for 0.1 pixel after the transform.
float LocalTolerance(const Affine& m) {
  const float scale = std::max(Hypot(m.a, m.b), Hypot(m.c, m.d));
  return scale > 0.0f ? 0.1f / scale : 0.1f;
}

// 16.16 fixed point; truncation is off by at most 1/65536 of a texel.
inline int32_t ToFixed(float v) {
  return static_cast<int32_t>(v * 65536.0f);
}

// Texels per pixel that 16.16 steps hold with room: at covered pixels the texel coordinates
// then stay within the texture give or take a step. An image squeezed further (under 1/4096
// of a pixel along one of its axes) is not drawn.
constexpr float kMaxTexelStep = 4096.0f;
bool StepsFit(float a, float b, float c, float d) {
  return std::fabs(a) <= kMaxTexelStep && std::fabs(b) <= kMaxTexelStep &&
         std::fabs(c) <= kMaxTexelStep && std::fabs(d) <= kMaxTexelStep;
}

}  // namespace

// Piecewise-linear map from a local coordinate to a texel coordinate: two fixed borders and a
// stretched middle (a single piece for an unsliced image).
struct TexelMap {
  float l0, l1, l2;  // local starts of the pieces
  float t0, t1, t2;  // texel coordinates there
  float s0, s1, s2;  // texels per local unit in each piece

  static TexelMap Linear(float localStart, float localEnd, float texels) {
    const float s = localEnd > localStart ? texels / (localEnd - localStart) : 0.0f;
    return {localStart, localStart, localStart, 0.0f, 0.0f, 0.0f, s, s, s};
  }
  static TexelMap Sliced(float localStart, float localEnd, float texels, float first, float last,
                         float borderScale) {
    first = std::clamp(first, 0.0f, texels);
    last = std::clamp(last, 0.0f, texels - first);
    const float span = std::max(localEnd - localStart, 0.0f);
    float d0 = first * borderScale, d2 = last * borderScale;
    if (d0 + d2 > span && d0 + d2 > 0.0f) {
      const float k = span / (d0 + d2);
      d0 *= k;
      d2 *= k;
    }
    const float middle = span - d0 - d2;
    TexelMap a;
    a.l0 = localStart;
    a.l1 = localStart + d0;
    a.l2 = localEnd - d2;
    a.t0 = 0.0f;
    a.t1 = first;
    a.t2 = texels - last;
    a.s0 = d0 > 0.0f ? first / d0 : 0.0f;
    a.s1 = middle > 0.0f ? (texels - first - last) / middle : 0.0f;
    a.s2 = d2 > 0.0f ? last / d2 : 0.0f;
    return a;
  }
  bool linear() const { return l0 == l1 && l1 == l2 && s0 == s1 && s1 == s2; }
  int Piece(float l) const { return l < l1 ? 0 : (l < l2 ? 1 : 2); }
  float Start(int piece) const { return piece == 0 ? l0 : (piece == 1 ? l1 : l2); }
  float Slope(int piece) const { return piece == 0 ? s0 : (piece == 1 ? s1 : s2); }
  float At(int piece, float l) const {
    return (piece == 0 ? t0 : (piece == 1 ? t1 : t2)) + (l - Start(piece)) * Slope(piece);
  }
  float Map(float l) const { return At(Piece(l), l); }
};

namespace {

// A texture over a box: pixel centre -> local (inverse transform) -> texel (texel maps).
struct TexturePaint {
  Rows rows;
  const uint32_t* tex;
  int tw, th;
  bool texOpaque;
  uint32_t tint;
  bool tinted;
  Affine inverse;  // pixel -> local
  const TexelMap* mapX;
  const TexelMap* mapY;
  bool linear;       // both maps have one piece
  bool axisAligned;  // local x depends on pixel x only, local y on pixel y only
  // Linear case: texel coordinate (centre convention) = a * px + c * py + e at pixel centres.
  float ua, uc, ue, va, vc, ve;
  bool exact;        // one texel per pixel, texel centres on pixel centres (maybe mirrored)
  int stepX, stepY;  // +1 or -1: texel = step * pixel + offset
  int offX, offY;
  const RowKernels* kernels;
  bool vector;  // the kernels are a vector set

  uint32_t Finish(uint32_t s, uint32_t cover) const {
    if (tinted) s = Modulate(s, tint);
    return cover < kFull ? Scale(s, cover) : s;
  }
  // Stores an opaque result, skips a transparent one (premultiplied: all zero), blends the rest.
  static void Put(uint32_t* d, uint32_t s) {
    const uint32_t alpha = AlphaOf(s);
    if (alpha == 255) {
      *d = s;
    } else if (s != 0) {
      *d = s + Scale(*d, 255 - alpha);
    }
  }

  void Span(int y, int x, int n, uint32_t cover);
  void Exact(uint32_t* d, int y, int x, int n, uint32_t cover) const;
  void AxisAligned(uint32_t* d, int y, int x, int n, uint32_t cover) const;
  // A run along one texture row pair: u from `u` in steps of `du` (16.16), fixed v weight.
  void Run(uint32_t* d, int n, const uint32_t* r0, const uint32_t* r1, uint32_t fv, int32_t u,
           int32_t du, uint32_t cover) const;
  // Run with u growing, starting on column `at` (blended colours c0, c1 of at and at + 1).
  template <class Column>
  void ForwardRun(uint32_t* d, int n, const uint32_t* r0, const uint32_t* r1, const Column& column,
                  int at, uint32_t c0, uint32_t c1, int32_t u, int32_t du, uint32_t cover) const;
  // n pixels of one colour.
  void Constant(uint32_t* d, int n, uint32_t c, uint32_t cover) const {
    const uint32_t s = Finish(c, cover);
    if (AlphaOf(s) == 255) {
      std::fill_n(d, n, s);
    } else if (s != 0) {
      kernels->fill(d, n, s);
    }
  }
  // Finished texels over n pixels (Put of each).
  void Texels(uint32_t* d, const uint32_t* texels, int n, uint32_t cover) const {
    if (!tinted && cover >= kFull) {
      kernels->over(d, texels, n);
    } else {
      kernels->overTinted(d, texels, n, tint, tinted, cover);
    }
  }
};

// Painted scenery is mostly columns of equal colour: where neighbouring columns match, every
// pixel between them takes that colour, so such stretches are filled (or skipped when clear)
// as a whole and only the pixels between differing columns are filtered one by one.
template <class Column>
void TexturePaint::ForwardRun(uint32_t* d, int n, const uint32_t* r0, const uint32_t* r1,
                              const Column& column, int at, uint32_t c0, uint32_t c1, int32_t u,
                              int32_t du, uint32_t cover) const {
  const int lastColumn = static_cast<int>((int64_t{u} + int64_t{du} * (n - 1)) >> 16) + 1;
  int i = 0;
  while (i < n) {
    int count = 0;
    int scanned = at - 1;  // a column whose right neighbour's colour the scan found: `next`
    uint32_t next = 0;
    if (c0 == c1) {
      // Columns at..end all hold c0; pixels before column `end` read only those.
      int end = at + 1;
      while (end < lastColumn) {
        // Texels equal to their left neighbours' in both rows blend to the same colour.
        const int t = end + 1;
        if (t > 0 && t < tw && r0[t] == r0[t - 1] && r1[t] == r1[t - 1]) {
          ++end;
          continue;
        }
        next = column(t);
        if (next != c0) {
          scanned = end;
          break;
        }
        ++end;
      }
      const int64_t reach = (int64_t{end} << 16) - u;
      count = static_cast<int>(std::min<int64_t>(n - i, (reach + du - 1) / du));
      Constant(d + i, count, c0, cover);
    } else {
      for (; i + count < n && (u + du * count) >> 16 == at; ++count) {
        const uint32_t f = (static_cast<uint32_t>(u + du * count) >> 8) & 0xFFu;
        Put(d + i + count, Finish(Lerp(c0, c1, f), cover));
      }
    }
    i += count;
    u += du * count;
    if (i >= n) break;
    const int ui = u >> 16;
    if (ui == scanned) {
      c1 = next;  // the column itself holds c0
    } else {
      c0 = ui == at + 1 ? c1 : column(ui);
      c1 = column(ui + 1);
    }
    at = ui;
  }
}

void TexturePaint::Span(int y, int x, int n, uint32_t cover) {
  uint32_t* d = rows.At(y, x);
  if (exact) {
    Exact(d, y, x, n, cover);
    return;
  }
  if (axisAligned) {
    AxisAligned(d, y, x, n, cover);
    return;
  }
  // Samples gathered a chunk at a time, then blended by the row kernels.
  uint32_t samples[kChunk];
  const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
  if (linear) {
    int32_t u = ToFixed(ua * px + uc * py + ue), v = ToFixed(va * px + vc * py + ve);
    const int32_t du = ToFixed(ua), dv = ToFixed(va);
    kernels->sampled(d, n, tex, tw, th, u, v, du, dv, tint, tinted, cover);
    return;
  }
  float lx = inverse.a * px + inverse.c * py + inverse.tx;
  float ly = inverse.b * px + inverse.d * py + inverse.ty;
  for (int i = 0; i < n; i += kChunk) {
    const int count = std::min(kChunk, n - i);
    for (int k = 0; k < count; ++k, lx += inverse.a, ly += inverse.b) {
      const int32_t u = ToFixed(mapX->Map(lx) - 0.5f), v = ToFixed(mapY->Map(ly) - 0.5f);
      samples[k] = SampleBilinear(tex, tw, th, u, v);
    }
    Texels(d + i, samples, count, cover);
  }
}

void TexturePaint::Exact(uint32_t* d, int y, int x, int n, uint32_t cover) const {
  const int ty = Clamp(stepY * y + offY, 0, th - 1);
  const uint32_t* row = tex + int64_t{ty} * tw;
  if (stepX < 0) {
    uint32_t mirrored[kChunk];
    for (int i = 0, tx = offX - x; i < n; i += kChunk) {
      const int count = std::min(kChunk, n - i);
      for (int k = 0; k < count; ++k, --tx) mirrored[k] = row[Clamp(tx, 0, tw - 1)];
      Texels(d + i, mirrored, count, cover);
    }
    return;
  }
  int tx = x + offX;
  // Pixels whose texel falls outside (only on a rounding edge) repeat the border texel.
  while (n > 0 && tx < 0) {
    Put(d, Finish(row[0], cover));
    ++d, ++tx, --n;
  }
  const int inside = std::max(0, std::min(n, tw - tx));
  if (texOpaque && !tinted && cover >= kFull) {
    std::memcpy(d, row + tx, sizeof(uint32_t) * inside);
  } else {
    Texels(d, row + tx, inside, cover);
  }
  for (int i = inside; i < n; ++i) Put(d + i, Finish(row[tw - 1], cover));
}

// One texture row pair for the whole span; along it, each slice piece is a linear run.
void TexturePaint::AxisAligned(uint32_t* d, int y, int x, int n, uint32_t cover) const {
  const float ly = inverse.d * (static_cast<float>(y) + 0.5f) + inverse.ty;
  const int32_t v = ToFixed(mapY->Map(ly) - 0.5f);
  const int vi = v >> 16;
  const uint32_t fv = (static_cast<uint32_t>(v) >> 8) & 0xFFu;
  const uint32_t* r0 = tex + int64_t{Clamp(vi, 0, th - 1)} * tw;
  const uint32_t* r1 = fv == 0 ? r0 : tex + int64_t{Clamp(vi + 1, 0, th - 1)} * tw;
  const float step = inverse.a;
  const float lx0 = step * (static_cast<float>(x) + 0.5f) + inverse.tx;
  for (int i = 0; i < n;) {
    const float lx = lx0 + step * static_cast<float>(i);
    const int piece = mapX->Piece(lx);
    // Pixels until local x leaves this piece (pieces run 0, 1, 2 as local x grows).
    int count = n - i;
    if (step > 0.0f && piece < 2) {
      const float boundary = mapX->Start(piece + 1);
      count = std::min(count, std::max(1, static_cast<int>(std::ceil((boundary - lx) / step))));
    } else if (step < 0.0f && piece > 0) {
      const float boundary = mapX->Start(piece);
      count = std::min(count, static_cast<int>(std::floor((lx - boundary) / -step)) + 1);
    }
    const int32_t u = ToFixed(mapX->At(piece, lx) - 0.5f);
    const int32_t du = ToFixed(mapX->Slope(piece) * step);
    Run(d + i, count, r0, r1, fv, u, du, cover);
    i += count;
  }
}

void TexturePaint::Run(uint32_t* d, int n, const uint32_t* r0, const uint32_t* r1, uint32_t fv,
                       int32_t u, int32_t du, uint32_t cover) const {
  // A run that reads fewer texels than it paints (a stretched slice) and finds them all equal is
  // a constant: the flat middle of a panel costs a fill.
  const int first = u >> 16, last = (u + du * (n - 1)) >> 16;
  const int lo = Clamp(std::min(first, last), 0, tw - 1);
  const int hi = Clamp(std::max(first, last) + 1, 0, tw - 1);
  if (n >= 8 && (hi - lo + 1) * 2 <= n) {
    const uint32_t c = r0[lo];
    bool uniform = true;
    for (int t = lo; t <= hi && uniform; ++t) uniform = r0[t] == c && r1[t] == c;
    if (uniform) {
      Constant(d, n, c, cover);
      return;
    }
  }
  // Each texel column is blended between the two rows once and kept while the run stays on it
  // or steps to its neighbour, so a magnified run costs about one blend per pixel.
  auto column = [&](int t) {
    t = Clamp(t, 0, tw - 1);
    const uint32_t a = r0[t], b = r1[t];
    return a == b ? a : Lerp(a, b, fv);
  };
  // A run shrunk, or magnified less than twice, reads a new column every pixel or two: the
  // vector kernels blend the columns a chunk reads, then filter its pixels four or eight at a
  // time. (Exactly twice has a kernel of its own below; more keeps to the flat stretches of
  // ForwardRun.)
  uint32_t columns[kChunk * (kMaxShrinkStep >> 16) + 2];
  // Columns from .. to into `columns`, blended between the rows by the kernels where inside.
  auto gather = [&](int from, int to) {
    int t = from;
    for (; t <= to && t < 0; ++t) columns[t - from] = column(t);  // clamped to the edge
    const int inside = std::min(to + 1, tw) - t;
    if (inside > 0) {
      kernels->lerpRows(columns + (t - from), r0 + t, r1 + t, inside, fv);
      t += inside;
    }
    for (; t <= to; ++t) columns[t - from] = column(t);
  };
  if (vector && du > kMinGatherStep && du <= kMaxShrinkStep) {
    for (int i = 0; i < n; i += kChunk) {
      const int count = std::min(kChunk, n - i);
      const int from = u >> 16;
      gather(from, ((u + du * (count - 1)) >> 16) + 1);
      kernels->filtered(d + i, count, columns, from, u, du, tint, tinted, cover);
      u += du * count;
    }
    return;
  }
  // Magnified exactly twice (the half-size art on the design canvas): two pixels per column
  // interval, filtered without gathering.
  if (vector && du == 0x8000) {
    int i = 0;
    if ((static_cast<uint32_t>(u) >> 8) & 0x80) {  // the run starts on a pair's second pixel
      gather(u >> 16, (u >> 16) + 1);
      kernels->filtered(d, 1, columns, u >> 16, u, du, tint, tinted, cover);
      u += du;
      i = 1;
    }
    const uint32_t w = (static_cast<uint32_t>(u) >> 8) & 0xFFu;
    for (; i < n; i += 2 * kChunk) {
      const int count = std::min(2 * kChunk, n - i);
      const int from = u >> 16;
      gather(from, from + (count + 1) / 2);
      kernels->doubled(d + i, count, columns, w, tint, tinted, cover);
      u += du * count;
    }
    return;
  }
  int at = u >> 16;
  uint32_t c0 = column(at), c1 = column(at + 1);
  if (du > 0) {
    ForwardRun(d, n, r0, r1, column, at, c0, c1, u, du, cover);
    return;
  }
  for (int i = 0; i < n; ++i, u += du) {
    const int ui = u >> 16;
    if (ui != at) {
      if (ui == at + 1) {
        c0 = c1, c1 = column(ui + 1);
      } else if (ui == at - 1) {
        c1 = c0, c0 = column(ui);
      } else {
        c0 = column(ui), c1 = column(ui + 1);
      }
      at = ui;
    }
    uint32_t s = c0;
    if (c0 != c1) s = Lerp(c0, c1, (static_cast<uint32_t>(u) >> 8) & 0xFFu);
    Put(d + i, Finish(s, cover));
  }
}

// A coverage mask over a box under a transform: texel = a * px + c * py + e.
struct MaskPaint {
  Rows rows;
  Mask mask;
  uint32_t color;
  float ua, uc, ue, va, vc, ve;
  const RowKernels& kernels = ActiveRowKernels();

  void Span(int y, int x, int n, uint32_t cover) {
    uint32_t* d = rows.At(y, x);
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    int32_t u = ToFixed(ua * px + uc * py + ue), v = ToFixed(va * px + vc * py + ve);
    const int32_t du = ToFixed(ua), dv = ToFixed(va);
    uint8_t coverage[kChunk];
    for (int i = 0; i < n; i += kChunk) {
      const int count = std::min(kChunk, n - i);
      for (int k = 0; k < count; ++k, u += du, v += dv) {
        coverage[k] = static_cast<uint8_t>((SampleMask(mask, u, v) * cover + 127) / 255);
      }
      kernels.mask(d + i, coverage, count, color);
    }
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rectangles and paints

IntRect IntRect::Intersect(const IntRect& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

IntRect IntRect::Union(const IntRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

Paint Paint::Linear(Vec2 from, Color fromColor, Vec2 to, Color toColor) {
  Paint p(fromColor);
  p.kind = Kind::Linear;
  p.colorTo = toColor;
  p.from = from;
  p.to = to;
  return p;
}

// ---------------------------------------------------------------------------------------------
// Path

void Path::Clear() {
  points_.clear();
  starts_.clear();
}

void Path::MoveTo(Vec2 p) {
  starts_.push_back(static_cast<uint32_t>(points_.size()));
  points_.push_back(p);
}

void Path::LineTo(Vec2 p) {
  if (starts_.empty()) starts_.push_back(static_cast<uint32_t>(points_.size()));
  points_.push_back(p);
}

void Path::AddPolygon(std::span<const Vec2> points) {
  if (points.empty()) return;
  MoveTo(points[0]);
  for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
}

void Path::ReverseLastContour() {
  if (starts_.empty()) return;
  std::reverse(points_.begin() + starts_.back(), points_.end());
}

void Path::AddBox(const Box& b) {
  MoveTo({b.x0, b.y0});
  LineTo({b.x1, b.y0});
  LineTo({b.x1, b.y1});
  LineTo({b.x0, b.y1});
}

void Path::AddRoundedBox(const Box& b, float radius, float tolerance) {
  const float r = std::min({radius, b.width() * 0.5f, b.height() * 0.5f});
  if (r <= 0.0f) {
    AddBox(b);
    return;
  }
  const int n = ArcSegments(r, 1.5707964f, tolerance);
  const float kr = r * AreaKeepingScale(1.5707964f / static_cast<float>(n));
  const Vec2 centers[4] = {
      {b.x1 - r, b.y0 + r}, {b.x1 - r, b.y1 - r}, {b.x0 + r, b.y1 - r}, {b.x0 + r, b.y0 + r}};
  MoveTo({b.x1 - r, b.y0});
  for (int corner = 0; corner < 4; ++corner) {
    // Corners in turn (y down): top right, bottom right, bottom left, top left.
    const float start = -1.5707964f + 1.5707964f * static_cast<float>(corner);
    for (int i = 0; i <= n; ++i) {
      const float angle = start + 1.5707964f * static_cast<float>(i) / static_cast<float>(n);
      LineTo({centers[corner].x + kr * Cos(angle), centers[corner].y + kr * Sin(angle)});
    }
  }
}

void Path::AddEllipse(Vec2 center, Vec2 radii, float tolerance) {
  const int n = std::max(8, ArcSegments(std::max(radii.x, radii.y), 6.2831853f, tolerance));
  const float step = 6.2831853f / static_cast<float>(n);
  const float k = AreaKeepingScale(step);
  MoveTo({center.x + radii.x * k, center.y});
  for (int i = 1; i < n; ++i) {
    const float angle = step * static_cast<float>(i);
    LineTo({center.x + radii.x * k * Cos(angle), center.y + radii.y * k * Sin(angle)});
  }
}

void Path::ClipRight(float maxX) {
  scratch_.clear();
  scratchStarts_.clear();
  for (size_t c = 0; c < starts_.size(); ++c) {
    const uint32_t begin = starts_[c];
    const uint32_t end = c + 1 < starts_.size() ? starts_[c + 1] : points_.size();
    const size_t before = scratch_.size();
    for (uint32_t i = begin; i < end; ++i) {
      const Vec2 a = points_[i];
      const Vec2 b = points_[i + 1 < end ? i + 1 : begin];
      const bool aIn = a.x <= maxX, bIn = b.x <= maxX;
      if (aIn) scratch_.push_back(a);
      if (aIn != bIn) {
        const float t = (maxX - a.x) / (b.x - a.x);
        scratch_.push_back({maxX, a.y + (b.y - a.y) * t});
      }
    }
    if (scratch_.size() - before >= 3) {
      scratchStarts_.push_back(static_cast<uint32_t>(before));
    } else {
      scratch_.resize(before);
    }
  }
  points_.swap(scratch_);
  starts_.swap(scratchStarts_);
}

// ---------------------------------------------------------------------------------------------
// Canvas

Canvas::Canvas(int width, int height) {
  Resize(width, height);
}

Canvas::Canvas(uint8_t* rgba, int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), external_(rgba) {
  ResetClip();
}

Canvas::Canvas(uint8_t* rgba, int width, int rows, int firstRow)
    : width_(std::max(width, 0)), height_(std::max(rows, 0)), firstRow_(firstRow), external_(rgba) {
  ResetClip();
}

void Canvas::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  firstRow_ = 0;
  external_ = nullptr;
  owned_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  ResetClip();
}

Color Canvas::Pixel(int x, int y) const {
  if (x < 0 || y < firstRow_ || x >= width_ || y >= firstRow_ + height_) return {0, 0, 0, 0};
  const uint8_t* p = pixels() + ((int64_t{y} - firstRow_) * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Canvas::SetClip(const IntRect& clip) {
  clip_ = clip.Intersect({0, firstRow_, width_, firstRow_ + height_});
}

void Canvas::Clear(Color color) {
  if (clip_.empty()) return;
  const uint32_t c = PackPremultiplied(color);
  for (int y = clip_.y0; y < clip_.y1; ++y) std::fill_n(Row(y) + clip_.x0, clip_.width(), c);
  pixelsTouched_ += static_cast<uint64_t>(clip_.area());
}

void Canvas::CopyFrom(const Canvas& source) {
  const IntRect r =
      clip_.Intersect({0, source.firstRow_, source.width_, source.firstRow_ + source.height_});
  if (r.empty()) return;
  const auto* from = reinterpret_cast<const uint32_t*>(source.pixels());
  for (int y = r.y0; y < r.y1; ++y) {
    std::memcpy(Row(y) + r.x0, from + (int64_t{y} - source.firstRow_) * source.width_ + r.x0,
                sizeof(uint32_t) * static_cast<size_t>(r.width()));
  }
  pixelsTouched_ += static_cast<uint64_t>(r.area());
}

void Canvas::AddCell(int x, int row, float value) {
  if (value == 0.0f || x >= clip_.x1) return;
  cells_.push_back({std::max(x, clip_.x0), row, value});
}

// Adds an edge's signed area to the cells of the rows it crosses (p, q in pixels). Each row's
// piece, split at pixel columns, puts the area right of it inside its cell into that cell and
// the rest into the next one, so a row's running sum is the coverage of each pixel.
void Canvas::AddEdge(Vec2 p, Vec2 q) {
  if (p.y == q.y) return;
  float dir = 1.0f;
  if (p.y > q.y) {
    std::swap(p, q);
    dir = -1.0f;
  }
  const float top = std::max(p.y, static_cast<float>(sweepY0_));
  const float bottom = std::min(q.y, static_cast<float>(sweepY1_));
  if (top >= bottom) return;
  const float dxdy = (q.x - p.x) / (q.y - p.y);
  const float left = static_cast<float>(clip_.x0), right = static_cast<float>(clip_.x1);
  const int r1 = static_cast<int>(std::ceil(bottom));
  for (int r = static_cast<int>(std::floor(top)); r < r1; ++r) {
    const float ya = std::max(top, static_cast<float>(r));
    const float yb = std::min(bottom, static_cast<float>(r + 1));
    if (ya >= yb) continue;
    const int row = r - sweepY0_;
    float xl = p.x + (ya - p.y) * dxdy, xr = p.x + (yb - p.y) * dxdy;
    if (xl > xr) std::swap(xl, xr);
    float d = (yb - ya) * dir;
    if (xl >= right) continue;
    if (xr <= left) {
      AddCell(clip_.x0, row, d);
      continue;
    }
    const int il = static_cast<int>(std::floor(xl)), ir = static_cast<int>(std::floor(xr));
    if (il == ir) {
      const float f = (xl + xr) * 0.5f - static_cast<float>(il);
      AddCell(il, row, d * (1.0f - f));
      AddCell(il + 1, row, d * f);
      continue;
    }
    const float per = d / (xr - xl);
    if (xl < left) {  // the part left of the clip covers every visible pixel of the row
      AddCell(clip_.x0, row, per * (left - xl));
      d -= per * (left - xl);
      xl = left;
    }
    const int cStart = static_cast<int>(std::floor(xl));
    const int cEnd = std::min(ir, clip_.x1 - 1);
    for (int c = cStart; c <= cEnd; ++c) {
      const float s = std::max(xl, static_cast<float>(c));
      const float e = std::min(xr, static_cast<float>(c + 1));
      if (e <= s) continue;
      const float part = per * (e - s);
      const float f = (s + e) * 0.5f - static_cast<float>(c);
      AddCell(c, row, part * (1.0f - f));
      AddCell(c + 1, row, part * f);
    }
  }
}

template <class SpanPaint>
void Canvas::RasterPath(std::span<const Vec2> points, std::span<const uint32_t> contours,
                        const Affine& m, SpanPaint& paint) {
  if (points.size() < 3 || clip_.empty()) return;
  transformed_.resize(points.size());
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 p = m.Apply(points[i]);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    transformed_[i] = p;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  sweepY0_ = std::max(clip_.y0, static_cast<int>(std::floor(minY)));
  sweepY1_ = std::min(clip_.y1, static_cast<int>(std::ceil(maxY)));
  const int xEnd = std::min(clip_.x1, static_cast<int>(std::ceil(maxX)) + 1);
  if (sweepY0_ >= sweepY1_ || maxX <= static_cast<float>(clip_.x0) || minX >= clip_.x1) return;

  cells_.clear();
  for (size_t c = 0; c < contours.size(); ++c) {
    const uint32_t begin = contours[c];
    const uint32_t end = c + 1 < contours.size() ? contours[c + 1] : points.size();
    for (uint32_t i = begin; i < end; ++i) {
      AddEdge(transformed_[i], transformed_[i + 1 < end ? i + 1 : begin]);
    }
  }

  // Counting sort by row, then by column inside each row.
  const int rows = sweepY1_ - sweepY0_;
  rowStarts_.assign(static_cast<size_t>(rows) + 1, 0);
  for (const Cell& cell : cells_) ++rowStarts_[cell.row + 1];
  for (int r = 0; r < rows; ++r) rowStarts_[r + 1] += rowStarts_[r];
  sorted_.resize(cells_.size());
  for (const Cell& cell : cells_) sorted_[rowStarts_[cell.row]++] = cell;
  for (int r = rows; r > 0; --r) rowStarts_[r] = rowStarts_[r - 1];
  rowStarts_[0] = 0;

  for (int r = 0; r < rows; ++r) {
    Cell* begin = sorted_.data() + rowStarts_[r];
    Cell* end = sorted_.data() + rowStarts_[r + 1];
    if (begin == end) continue;
    if (end - begin <= 32) {
      for (Cell* i = begin + 1; i < end; ++i) {
        const Cell v = *i;
        Cell* j = i;
        for (; j > begin && (j - 1)->x > v.x; --j) *j = *(j - 1);
        *j = v;
      }
    } else {
      std::sort(begin, end, [](const Cell& a, const Cell& b) { return a.x < b.x; });
    }
    const int y = sweepY0_ + r;
    float sum = 0.0f;
    int cursor = begin->x;
    for (Cell* i = begin; i < end;) {
      const int x = i->x;
      const uint32_t cover = CoverageToWeight(sum);
      if (x > cursor && cover > 0) {
        paint.Span(y, cursor, x - cursor, cover);
        pixelsTouched_ += static_cast<uint64_t>(x - cursor);
      }
      for (; i < end && i->x == x; ++i) sum += i->value;
      cursor = x;
    }
    const uint32_t cover = CoverageToWeight(sum);
    if (cursor < xEnd && cover > 0) {
      paint.Span(y, cursor, xEnd - cursor, cover);
      pixelsTouched_ += static_cast<uint64_t>(xEnd - cursor);
    }
  }
}

// Exact coverage of an axis-aligned box in pixels: full inside, fractional on its edges.
template <class SpanPaint>
void Canvas::RasterBox(const Box& b, SpanPaint& paint) {
  const float x0 = std::max(b.x0, static_cast<float>(clip_.x0));
  const float x1 = std::min(b.x1, static_cast<float>(clip_.x1));
  const float y0 = std::max(b.y0, static_cast<float>(clip_.y0));
  const float y1 = std::min(b.y1, static_cast<float>(clip_.y1));
  if (!(x0 < x1) || !(y0 < y1)) return;
  const int ix0 = static_cast<int>(std::floor(x0)), ix1 = static_cast<int>(std::ceil(x1));
  const int iy0 = static_cast<int>(std::floor(y0)), iy1 = static_cast<int>(std::ceil(y1));
  float leftFrac = 1.0f, rightFrac = 1.0f;
  if (ix1 - ix0 == 1) {
    leftFrac = x1 - x0;
  } else {
    leftFrac = static_cast<float>(ix0 + 1) - x0;
    rightFrac = x1 - static_cast<float>(ix1 - 1);
  }
  for (int y = iy0; y < iy1; ++y) {
    const float fy = std::min(y1, static_cast<float>(y + 1)) - std::max(y0, static_cast<float>(y));
    const uint32_t row = CoverageToWeight(fy);
    if (row == 0) continue;
    if (ix1 - ix0 == 1) {
      const uint32_t c = CoverageToWeight(leftFrac * fy);
      if (c > 0) paint.Span(y, ix0, 1, c);
      pixelsTouched_ += 1;
      continue;
    }
    int from = ix0, to = ix1;
    if (leftFrac < 1.0f) {
      const uint32_t c = CoverageToWeight(leftFrac * fy);
      if (c > 0) paint.Span(y, ix0, 1, c);
      ++from;
    }
    if (rightFrac < 1.0f) {
      const uint32_t c = CoverageToWeight(rightFrac * fy);
      if (c > 0) paint.Span(y, ix1 - 1, 1, c);
      --to;
    }
    if (to > from) paint.Span(y, from, to - from, row);
    pixelsTouched_ += static_cast<uint64_t>(ix1 - ix0);
  }
}

// Coverage of the left `fill` fraction of a transformed box.
template <class SpanPaint>
void Canvas::Cover(const Box& box, const Affine& m, float fill, SpanPaint& paint) {
  Box b = box;
  if (fill < 1.0f) b.x1 = b.x0 + (b.x1 - b.x0) * std::max(fill, 0.0f);
  if (!(b.x0 < b.x1) || !(b.y0 < b.y1)) return;
  if (IsAxisAligned(m)) {
    const Vec2 p = m.Apply({b.x0, b.y0}), q = m.Apply({b.x1, b.y1});
    RasterBox({std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)},
              paint);
    return;
  }
  const Vec2 corners[4] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
  const uint32_t start = 0;
  RasterPath(corners, std::span<const uint32_t>(&start, 1), m, paint);
}

void Canvas::FillWithPaint(std::span<const Vec2> points, std::span<const uint32_t> contours,
                           const Paint& paint, const Affine& m) {
  if (paint.kind == Paint::Kind::Solid) {
    SolidPaint solid{RowsOf(*this), PackPremultiplied(paint.color)};
    if (AlphaOf(solid.color) > 0) RasterPath(points, contours, m, solid);
    return;
  }
  // t of a pixel: project its local position onto the gradient's axis.
  const Affine inv = m.Inverse();
  const float gx = paint.to.x - paint.from.x, gy = paint.to.y - paint.from.y;
  const float len2 = gx * gx + gy * gy;
  const float kx = len2 > 0.0f ? gx / len2 : 0.0f, ky = len2 > 0.0f ? gy / len2 : 0.0f;
  GradientPaint g{RowsOf(*this),
                  PackPremultiplied(paint.color),
                  PackPremultiplied(paint.colorTo),
                  kx * inv.a + ky * inv.b,
                  kx * inv.c + ky * inv.d,
                  kx * (inv.tx - paint.from.x) + ky * (inv.ty - paint.from.y)};
  RasterPath(points, contours, m, g);
}

void Canvas::FillRect(const Box& box, const Paint& paint, const Affine& m) {
  if (paint.kind == Paint::Kind::Solid && IsAxisAligned(m)) {
    SolidPaint solid{RowsOf(*this), PackPremultiplied(paint.color)};
    if (AlphaOf(solid.color) > 0) Cover(box, m, 1.0f, solid);
    return;
  }
  path_.Clear();
  path_.AddBox(box);
  FillWithPaint(path_.points(), path_.contours(), paint, m);
}

void Canvas::FillRoundedRect(const Box& box, float radius, const Paint& paint, const Affine& m) {
  if (radius <= 0.0f) {
    FillRect(box, paint, m);
    return;
  }
  path_.Clear();
  path_.AddRoundedBox(box, radius, LocalTolerance(m));
  FillWithPaint(path_.points(), path_.contours(), paint, m);
}

void Canvas::FillEllipse(Vec2 center, Vec2 radii, const Paint& paint, const Affine& m) {
  if (!(radii.x > 0.0f) || !(radii.y > 0.0f)) return;
  path_.Clear();
  path_.AddEllipse(center, radii, LocalTolerance(m));
  FillWithPaint(path_.points(), path_.contours(), paint, m);
}

void Canvas::FillPolygon(std::span<const Vec2> points, const Paint& paint, const Affine& m) {
  const uint32_t start = 0;
  FillWithPaint(points, std::span<const uint32_t>(&start, 1), paint, m);
}

void Canvas::FillPath(const Path& path, const Paint& paint, const Affine& m) {
  FillWithPaint(path.points(), path.contours(), paint, m);
}

void Canvas::StrokePolyline(std::span<const Vec2> points, float startWidth, float endWidth,
                            Color startColor, Color endColor, const Affine& m) {
  if (points.size() < 2) return;
  // Arc length along the points, 0..1.
  std::vector<float>& along = strokeAlong_;
  along.assign(points.size(), 0.0f);
  for (size_t i = 1; i < points.size(); ++i) {
    along[i] =
        along[i - 1] + Length({points[i].x - points[i - 1].x, points[i].y - points[i - 1].y});
  }
  const float total = along.back();
  if (!(total > 0.0f)) return;
  for (float& a : along) a /= total;

  // Offset of each point: the mean of its segments' normals, lengthened at a bend (miter,
  // limited to twice the half width).
  std::vector<Vec2>& offsets = strokeOffsets_;
  offsets.assign(points.size(), {});
  auto normal = [&](size_t i) {  // left normal of segment i -> i + 1, or zero if degenerate
    const Vec2 e{points[i + 1].x - points[i].x, points[i + 1].y - points[i].y};
    const float len = Length(e);
    return len > 0.0f ? Vec2{-e.y / len, e.x / len} : Vec2{};
  };
  Vec2 previous = {};
  for (size_t i = 0; i < points.size(); ++i) {
    const Vec2 next = i + 1 < points.size() ? normal(i) : Vec2{};
    Vec2 n{previous.x + next.x, previous.y + next.y};
    float len = Length(n);
    if (len < 1e-4f) {
      n = next.x != 0.0f || next.y != 0.0f ? next : previous;
      len = Length(n);
    }
    if (len > 0.0f) {
      n = {n.x / len, n.y / len};
      const Vec2 ref = next.x != 0.0f || next.y != 0.0f ? next : previous;
      const float cosHalf = std::max(n.x * ref.x + n.y * ref.y, 0.5f);
      const float half = 0.5f * (startWidth + (endWidth - startWidth) * along[i]) / cosHalf;
      offsets[i] = {n.x * half, n.y * half};
    }
    if (next.x != 0.0f || next.y != 0.0f) previous = next;
  }

  // One contour per segment, all wound the same way, so they join without seams.
  path_.Clear();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i], b = points[i + 1], oa = offsets[i], ob = offsets[i + 1];
    path_.MoveTo({a.x + oa.x, a.y + oa.y});
    path_.LineTo({b.x + ob.x, b.y + ob.y});
    path_.LineTo({b.x - ob.x, b.y - ob.y});
    path_.LineTo({a.x - oa.x, a.y - oa.y});
  }
  std::vector<Vec2>& pixelPoints = strokePoints_;
  pixelPoints.resize(points.size());
  for (size_t i = 0; i < points.size(); ++i) pixelPoints[i] = m.Apply(points[i]);
  TrailPaint paint{RowsOf(*this), PackPremultiplied(startColor), PackPremultiplied(endColor),
                   pixelPoints, along};
  RasterPath(path_.points(), path_.contours(), m, paint);
}

void Canvas::DrawTextured(const Texture& texture, const TexelMap& mapX, const TexelMap& mapY,
                          const Box& box, Color tint, const Affine& m, float fill) {
  if (texture.rgba == nullptr || texture.width <= 0 || texture.height <= 0 || tint.a == 0) {
    return;
  }
  const float det = m.a * m.d - m.b * m.c;
  if (!(std::fabs(det) > 1e-12f)) return;
  const Affine inv = m.Inverse();
  const float slopeX = std::max({std::fabs(mapX.s0), std::fabs(mapX.s1), std::fabs(mapX.s2)});
  const float slopeY = std::max({std::fabs(mapY.s0), std::fabs(mapY.s1), std::fabs(mapY.s2)});
  if (!StepsFit(slopeX * inv.a, slopeX * inv.c, slopeY * inv.b, slopeY * inv.d)) return;
  TexturePaint p{};
  p.rows = RowsOf(*this);
  p.tex = reinterpret_cast<const uint32_t*>(texture.rgba);
  p.tw = texture.width;
  p.th = texture.height;
  p.texOpaque = texture.opaque;
  p.tint = PackPremultiplied(tint);
  p.tinted = !(tint == Color{});
  p.inverse = inv;
  p.mapX = &mapX;
  p.mapY = &mapY;
  p.linear = mapX.linear() && mapY.linear();
  p.axisAligned = inv.b == 0.0f && inv.c == 0.0f;
  if (p.linear) {
    // texel - 0.5 = s * (local - l0) - 0.5, local = inverse(pixel).
    const float sx = mapX.s0, sy = mapY.s0;
    p.ua = sx * inv.a;
    p.uc = sx * inv.c;
    p.ue = sx * (inv.tx - mapX.l0) - 0.5f;
    p.va = sy * inv.b;
    p.vc = sy * inv.d;
    p.ve = sy * (inv.ty - mapY.l0) - 0.5f;
    // Exact when the centre of pixel px lands on the centre of texel +-px + offX, both axes.
    auto near = [](float v, float target) { return std::fabs(v - target) < 1e-4f; };
    const float ex = p.ue + 0.5f * p.ua, ey = p.ve + 0.5f * p.vc;
    p.exact = near(std::fabs(p.ua), 1.0f) && near(std::fabs(p.vc), 1.0f) && near(p.uc, 0.0f) &&
              near(p.va, 0.0f) && near(ex, std::round(ex)) && near(ey, std::round(ey));
    p.stepX = p.ua < 0.0f ? -1 : 1;
    p.stepY = p.vc < 0.0f ? -1 : 1;
    p.offX = static_cast<int>(std::lround(ex));
    p.offY = static_cast<int>(std::lround(ey));
  }
  p.kernels = &ActiveRowKernels();
  p.vector = ActiveRasterKernels() != RasterKernels::Scalar;
  Cover(box, m, fill, p);
}

void Canvas::DrawImage(const Texture& texture, const Box& box, Color tint, const Affine& m,
                       float fill) {
  const TexelMap mx = TexelMap::Linear(box.x0, box.x1, static_cast<float>(texture.width));
  const TexelMap my = TexelMap::Linear(box.y0, box.y1, static_cast<float>(texture.height));
  DrawTextured(texture, mx, my, box, tint, m, fill);
}

void Canvas::DrawSliced(const Texture& texture, const SliceBorder& border, const Box& box,
                        Color tint, const Affine& m, float fill, float borderScale) {
  const TexelMap mx = TexelMap::Sliced(box.x0, box.x1, static_cast<float>(texture.width),
                                       border.left, border.right, borderScale);
  const TexelMap my = TexelMap::Sliced(box.y0, box.y1, static_cast<float>(texture.height),
                                       border.top, border.bottom, borderScale);
  DrawTextured(texture, mx, my, box, tint, m, fill);
}

void Canvas::DrawMask(const Mask& mask, int x, int y, Color color) {
  if (mask.alpha == nullptr || color.a == 0) return;
  const IntRect r = IntRect{x, y, x + mask.width, y + mask.height}.Intersect(clip_);
  if (r.empty()) return;
  const uint32_t c = PackPremultiplied(color);
  const RowKernels& kernels = ActiveRowKernels();
  for (int py = r.y0; py < r.y1; ++py) {
    const uint8_t* src = mask.alpha + int64_t{py - y} * mask.stride + (r.x0 - x);
    kernels.mask(Row(py) + r.x0, src, r.width(), c);
  }
  pixelsTouched_ += static_cast<uint64_t>(r.area());
}

void Canvas::DrawMask(const Mask& mask, const Box& box, Color color, const Affine& m) {
  if (mask.alpha == nullptr || mask.width <= 0 || mask.height <= 0 || color.a == 0) return;
  if (!(box.x1 > box.x0) || !(box.y1 > box.y0)) return;
  const float det = m.a * m.d - m.b * m.c;
  if (!(std::fabs(det) > 1e-12f)) return;
  const Affine inv = m.Inverse();
  const float sx = static_cast<float>(mask.width) / box.width();
  const float sy = static_cast<float>(mask.height) / box.height();
  if (!StepsFit(sx * inv.a, sx * inv.c, sy * inv.b, sy * inv.d)) return;
  MaskPaint p{
      RowsOf(*this), mask,       PackPremultiplied(color),
      sx * inv.a,    sx * inv.c, sx * (inv.tx - box.x0) - 0.5f,
      sy * inv.b,    sy * inv.d, sy * (inv.ty - box.y0) - 0.5f,
  };
  Cover(box, m, 1.0f, p);
}

}  // namespace quorvel
