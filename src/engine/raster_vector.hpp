// The vector row kernels written once over a register type: V gives the loads, stores and lane
// operations of 128-bit SSE2 (also SIMD128 in the browser build) or 256-bit AVX2 registers.
// Pixels are widened to 16-bit lanes, where every scalar formula of raster_pixels.hpp fits
// without overflow, and narrowed back; the final add of Over is a 32-bit add as in the scalar
// form, so even channels above alpha give the scalar's bytes. Everything here has internal
// linkage: each instruction set's file has its own copy.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/raster_kernels.hpp"
#include "engine/raster_pixels.hpp"

namespace quorvel {
namespace {

static_assert(pixel::kAlphaShift == 24, "the vector kernels assume a little-endian machine");

// Per 16-bit lane: (p * f + 128 + ((p * f + 128) >> 8)) >> 8, p and f at most 255.
template <class V>
inline typename V::Reg Scale16(typename V::Reg p, typename V::Reg f) {
  const typename V::Reg t = V::Add16(V::Mul16(p, f), V::Set16(128));
  return V::Shr8(V::Add16(t, V::Shr8(t)));
}

// Per 16-bit lane: the same with 127 (Modulate's rounding).
template <class V>
inline typename V::Reg Modulate16(typename V::Reg p, typename V::Reg q) {
  const typename V::Reg t = V::Add16(V::Mul16(p, q), V::Set16(127));
  return V::Shr8(V::Add16(t, V::Shr8(t)));
}

// Over(s, d) on packed pixels.
template <class V>
inline typename V::Reg Over(typename V::Reg s, typename V::Reg d) {
  const typename V::Reg zero = V::Zero();
  const typename V::Reg full = V::Set16(255);
  const typename V::Reg lo =
      Scale16<V>(V::Unpacklo8(d, zero), V::Sub16(full, V::SplatAlpha16(V::Unpacklo8(s, zero))));
  const typename V::Reg hi =
      Scale16<V>(V::Unpackhi8(d, zero), V::Sub16(full, V::SplatAlpha16(V::Unpackhi8(s, zero))));
  return V::Add32(s, V::Pack16(lo, hi));
}

// Stores Over(s, d) at `d`, or s where every pixel of s is opaque, or nothing where all of s is
// zero: the same bytes, fewer operations on a sprite's solid inside and clear outside.
template <class V>
inline void PutOver(uint32_t* d, typename V::Reg s) {
  if (V::AllZero(s)) return;
  if (V::AllOpaque(s)) {
    V::Store(d, s);
    return;
  }
  V::Store(d, Over<V>(s, V::Load(d)));
}

template <class V>
void FillRow(uint32_t* d, int n, uint32_t s) {
  const uint32_t alpha = pixel::AlphaOf(s);
  if (alpha == 255) {
    for (int i = 0; i < n; ++i) d[i] = s;
    return;
  }
  if (alpha == 0 && s == 0) return;
  const typename V::Reg zero = V::Zero();
  const typename V::Reg color = V::Set32(s);
  const typename V::Reg inv = V::Set16(static_cast<int16_t>(255 - alpha));
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const typename V::Reg p = V::Load(d + i);
    const typename V::Reg lo = Scale16<V>(V::Unpacklo8(p, zero), inv);
    const typename V::Reg hi = Scale16<V>(V::Unpackhi8(p, zero), inv);
    V::Store(d + i, V::Add32(color, V::Pack16(lo, hi)));
  }
  for (; i < n; ++i) d[i] = pixel::Over(s, d[i]);
}

template <class V>
void OverRow(uint32_t* d, const uint32_t* s, int n) {
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) PutOver<V>(d + i, V::Load(s + i));
  for (; i < n; ++i) d[i] = pixel::Over(s[i], d[i]);
}

template <class V>
void OverTintedRow(uint32_t* d, const uint32_t* s, int n, uint32_t tint, bool tinted,
                   uint32_t cover) {
  const typename V::Reg zero = V::Zero();
  const typename V::Reg tint16 = V::Unpacklo8(V::Set32(tint), zero);
  const typename V::Reg cover16 = V::Set16(static_cast<int16_t>(cover));
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const typename V::Reg p = V::Load(s + i);
    if (V::AllZero(p)) continue;  // stays zero through the tint and the cover
    typename V::Reg lo = V::Unpacklo8(p, zero), hi = V::Unpackhi8(p, zero);
    if (tinted) lo = Modulate16<V>(lo, tint16), hi = Modulate16<V>(hi, tint16);
    if (cover < 255) lo = Scale16<V>(lo, cover16), hi = Scale16<V>(hi, cover16);
    PutOver<V>(d + i, V::Pack16(lo, hi));
  }
  for (; i < n; ++i) {
    uint32_t p = s[i];
    if (tinted) p = pixel::Modulate(p, tint);
    if (cover < 255) p = pixel::Scale(p, cover);
    d[i] = pixel::Over(p, d[i]);
  }
}

template <class V>
void MaskRow(uint32_t* d, const uint8_t* a, int n, uint32_t color) {
  const typename V::Reg zero = V::Zero();
  const typename V::Reg color32 = V::Set32(color);
  const typename V::Reg color16 = V::Unpacklo8(color32, zero);
  const bool opaque = pixel::AlphaOf(color) == 255;
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const typename V::Reg cover = V::LoadCoverage(a + i);  // each byte in all four of its pixel's
    if (V::AllZero(cover)) continue;
    if (opaque && V::AllOnes(cover)) {
      V::Store(d + i, color32);
      continue;
    }
    const typename V::Reg lo = Scale16<V>(color16, V::Unpacklo8(cover, zero));
    const typename V::Reg hi = Scale16<V>(color16, V::Unpackhi8(cover, zero));
    V::Store(d + i, Over<V>(V::Pack16(lo, hi), V::Load(d + i)));
  }
  for (; i < n; ++i) d[i] = pixel::Over(pixel::Scale(color, a[i]), d[i]);
}

// Per 16-bit lane: (a * (256 - w) + b * w) >> 8, a and b at most 255, w at most 256.
template <class V>
inline typename V::Reg Lerp16(typename V::Reg a, typename V::Reg b, typename V::Reg w) {
  const typename V::Reg iw = V::Sub16(V::Set16(256), w);
  return V::Shr8(V::Add16(V::Mul16(a, iw), V::Mul16(b, w)));
}

template <class V>
void LerpRows(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t w) {
  const typename V::Reg zero = V::Zero();
  const typename V::Reg w16 = V::Set16(static_cast<int16_t>(w));
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    const typename V::Reg x = V::Load(a + i), y = V::Load(b + i);
    const typename V::Reg lo = Lerp16<V>(V::Unpacklo8(x, zero), V::Unpacklo8(y, zero), w16);
    const typename V::Reg hi = Lerp16<V>(V::Unpackhi8(x, zero), V::Unpackhi8(y, zero), w16);
    V::Store(out + i, V::Pack16(lo, hi));
  }
  for (; i < n; ++i) out[i] = pixel::Lerp(a[i], b[i], w);
}

template <class V>
void FilteredRow(uint32_t* d, int n, const uint32_t* columns, int first, int32_t u0, int32_t du,
                 uint32_t tint, bool tinted, uint32_t cover) {
  const typename V::Reg zero = V::Zero();
  const typename V::Reg tint16 = V::Unpacklo8(V::Set32(tint), zero);
  const typename V::Reg cover16 = V::Set16(static_cast<int16_t>(cover));
  int32_t u = u0;
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    alignas(32) uint32_t left[V::kPixels], right[V::kPixels], weight[V::kPixels];
    for (int j = 0; j < V::kPixels; ++j, u += du) {
      const int k = (u >> 16) - first;
      left[j] = columns[k];
      right[j] = columns[k + 1];
      weight[j] = ((static_cast<uint32_t>(u) >> 8) & 0xFFu) * 0x00010001u;  // both halves
    }
    const typename V::Reg a = V::Load(left), b = V::Load(right), w = V::Load(weight);
    typename V::Reg lo =
        Lerp16<V>(V::Unpacklo8(a, zero), V::Unpacklo8(b, zero), V::Unpacklo32(w, w));
    typename V::Reg hi =
        Lerp16<V>(V::Unpackhi8(a, zero), V::Unpackhi8(b, zero), V::Unpackhi32(w, w));
    if (tinted) lo = Modulate16<V>(lo, tint16), hi = Modulate16<V>(hi, tint16);
    if (cover < 255) lo = Scale16<V>(lo, cover16), hi = Scale16<V>(hi, cover16);
    PutOver<V>(d + i, V::Pack16(lo, hi));
  }
  for (; i < n; ++i, u += du) {
    const int k = (u >> 16) - first;
    uint32_t p = pixel::Lerp(columns[k], columns[k + 1], (static_cast<uint32_t>(u) >> 8) & 0xFFu);
    if (tinted) p = pixel::Modulate(p, tint);
    if (cover < 255) p = pixel::Scale(p, cover);
    d[i] = pixel::Over(p, d[i]);
  }
}

// Two pixels per column interval: a register of columns, each doubled, against the same shifted
// by one, filtered with the two weights in turn; no gathering.
template <class V>
void DoubledRow(uint32_t* d, int n, const uint32_t* columns, uint32_t w, uint32_t tint, bool tinted,
                uint32_t cover) {
  const typename V::Reg zero = V::Zero();
  const typename V::Reg tint16 = V::Unpacklo8(V::Set32(tint), zero);
  const typename V::Reg cover16 = V::Set16(static_cast<int16_t>(cover));
  // 16-bit lanes: four of w for the first pixel of a pair, four of w + 128 for the second.
  const typename V::Reg weights = V::SetPairs(w * 0x00010001u, (w + 128) * 0x00010001u);
  int i = 0;
  for (; i + 2 * V::kPixels <= n; i += 2 * V::kPixels) {
    const typename V::Reg left = V::Load(columns + i / 2), right = V::Load(columns + i / 2 + 1);
    for (int half = 0; half < 2; ++half) {
      const typename V::Reg a = half ? V::DoubleHi(left) : V::DoubleLo(left);
      const typename V::Reg b = half ? V::DoubleHi(right) : V::DoubleLo(right);
      typename V::Reg lo = Lerp16<V>(V::Unpacklo8(a, zero), V::Unpacklo8(b, zero), weights);
      typename V::Reg hi = Lerp16<V>(V::Unpackhi8(a, zero), V::Unpackhi8(b, zero), weights);
      if (tinted) lo = Modulate16<V>(lo, tint16), hi = Modulate16<V>(hi, tint16);
      if (cover < 255) lo = Scale16<V>(lo, cover16), hi = Scale16<V>(hi, cover16);
      PutOver<V>(d + i + half * V::kPixels, V::Pack16(lo, hi));
    }
  }
  for (; i < n; ++i) {
    uint32_t p = pixel::Lerp(columns[i / 2], columns[i / 2 + 1], w + (i & 1) * 128);
    if (tinted) p = pixel::Modulate(p, tint);
    if (cover < 255) p = pixel::Scale(p, cover);
    d[i] = pixel::Over(p, d[i]);
  }
}

// Four texels per pixel fetched one by one (they lie anywhere), the three blends of the filter
// on the whole register.
template <class V>
void SampledRow(uint32_t* d, int n, const uint32_t* tex, int tw, int th, int32_t u, int32_t v,
                int32_t du, int32_t dv, uint32_t tint, bool tinted, uint32_t cover) {
  const typename V::Reg zero = V::Zero();
  const typename V::Reg tint16 = V::Unpacklo8(V::Set32(tint), zero);
  const typename V::Reg cover16 = V::Set16(static_cast<int16_t>(cover));
  int i = 0;
  for (; i + V::kPixels <= n; i += V::kPixels) {
    alignas(32) uint32_t t00[V::kPixels], t01[V::kPixels], t10[V::kPixels], t11[V::kPixels];
    alignas(32) uint32_t wu[V::kPixels], wv[V::kPixels];
    for (int j = 0; j < V::kPixels; ++j, u += du, v += dv) {
      const int ui = u >> 16, vi = v >> 16;
      const int x0 = pixel::ClampTo(ui, 0, tw - 1), x1 = pixel::ClampTo(ui + 1, 0, tw - 1);
      const uint32_t* r0 = tex + int64_t{pixel::ClampTo(vi, 0, th - 1)} * tw;
      const uint32_t* r1 = tex + int64_t{pixel::ClampTo(vi + 1, 0, th - 1)} * tw;
      t00[j] = r0[x0], t01[j] = r0[x1], t10[j] = r1[x0], t11[j] = r1[x1];
      wu[j] = ((static_cast<uint32_t>(u) >> 8) & 0xFFu) * 0x00010001u;  // both halves
      wv[j] = ((static_cast<uint32_t>(v) >> 8) & 0xFFu) * 0x00010001u;
    }
    const typename V::Reg a = V::Load(t00), b = V::Load(t01), c = V::Load(t10), e = V::Load(t11);
    const typename V::Reg fu = V::Load(wu), fv = V::Load(wv);
    auto filter = [&](auto unpack, typename V::Reg wu16, typename V::Reg wv16) {
      const typename V::Reg top = Lerp16<V>(unpack(a), unpack(b), wu16);
      const typename V::Reg bottom = Lerp16<V>(unpack(c), unpack(e), wu16);
      typename V::Reg s = Lerp16<V>(top, bottom, wv16);
      if (tinted) s = Modulate16<V>(s, tint16);
      if (cover < 255) s = Scale16<V>(s, cover16);
      return s;
    };
    const typename V::Reg lo = filter([&](typename V::Reg x) { return V::Unpacklo8(x, zero); },
                                      V::Unpacklo32(fu, fu), V::Unpacklo32(fv, fv));
    const typename V::Reg hi = filter([&](typename V::Reg x) { return V::Unpackhi8(x, zero); },
                                      V::Unpackhi32(fu, fu), V::Unpackhi32(fv, fv));
    PutOver<V>(d + i, V::Pack16(lo, hi));
  }
  for (; i < n; ++i, u += du, v += dv) {
    uint32_t p = pixel::SampleBilinear(tex, tw, th, u, v);
    if (tinted) p = pixel::Modulate(p, tint);
    if (cover < 255) p = pixel::Scale(p, cover);
    d[i] = pixel::Over(p, d[i]);
  }
}

template <class V>
constexpr RowKernels MakeRowKernels() {
  return {FillRow<V>,  OverRow<V>,     OverTintedRow<V>, MaskRow<V>,
          LerpRows<V>, FilteredRow<V>, DoubledRow<V>,    SampledRow<V>};
}

}  // namespace
}  // namespace quorvel
