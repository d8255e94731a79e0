// The rasterizer's pixel arithmetic on packed premultiplied RGBA8 words (bytes R, G, B, A in
// memory order): scaling, source-over, tint, filtering. The scalar forms here define every
// result; the vector row kernels (raster_kernels.hpp) reproduce them bit for bit.
#pragma once

#include <bit>
#include <cstdint>

namespace quorvel::pixel {

// On a little-endian machine alpha is the top byte of a word.
inline constexpr int kAlphaShift = std::endian::native == std::endian::little ? 24 : 0;
inline constexpr int kRedShift = std::endian::native == std::endian::little ? 0 : 24;
inline constexpr int kGreenShift = std::endian::native == std::endian::little ? 8 : 16;
inline constexpr int kBlueShift = std::endian::native == std::endian::little ? 16 : 8;
inline constexpr uint32_t kLowLanes = 0x00FF00FFu;

inline uint32_t AlphaOf(uint32_t p) {
  return (p >> kAlphaShift) & 0xFFu;
}

// All four channels times f/255 (f in 0..255), rounded: two 16-bit lanes per word.
inline uint32_t Scale(uint32_t p, uint32_t f) {
  uint32_t lo = (p & kLowLanes) * f + 0x00800080u;
  lo = ((lo + ((lo >> 8) & kLowLanes)) >> 8) & kLowLanes;
  uint32_t hi = ((p >> 8) & kLowLanes) * f + 0x00800080u;
  hi = (hi + ((hi >> 8) & kLowLanes)) & ~kLowLanes;
  return lo | hi;
}

// a + (b - a) * w/256 per channel (w in 0..256), for filtering.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
  const uint32_t iw = 256 - w;
  const uint32_t lo = (((a & kLowLanes) * iw + (b & kLowLanes) * w) >> 8) & kLowLanes;
  const uint32_t hi = (((a >> 8) & kLowLanes) * iw + ((b >> 8) & kLowLanes) * w) & ~kLowLanes;
  return lo | hi;
}

// Source-over of premultiplied pixels; never overflows a channel.
inline uint32_t Over(uint32_t src, uint32_t dst) {
  return src + Scale(dst, 255 - AlphaOf(src));
}

inline uint32_t Channel(uint32_t p, int shift) {
  return (p >> shift) & 0xFFu;
}

// Channel-wise product of two premultiplied pixels (a texel and a tint).
inline uint32_t Modulate(uint32_t p, uint32_t tint) {
  auto mul = [&](int shift) {
    const uint32_t v = Channel(p, shift) * Channel(tint, shift) + 127;
    return ((v + (v >> 8)) >> 8) << shift;
  };
  return mul(kRedShift) | mul(kGreenShift) | mul(kBlueShift) | mul(kAlphaShift);
}

inline int ClampTo(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Bilinear fetch of a premultiplied texel at 16.16 texel coordinates (texel centres at .0),
// clamped to the edges.
inline uint32_t SampleBilinear(const uint32_t* tex, int w, int h, int32_t u, int32_t v) {
  const int ui = u >> 16, vi = v >> 16;
  const uint32_t fu = (static_cast<uint32_t>(u) >> 8) & 0xFFu;
  const uint32_t fv = (static_cast<uint32_t>(v) >> 8) & 0xFFu;
  const int x0 = ClampTo(ui, 0, w - 1), x1 = ClampTo(ui + 1, 0, w - 1);
  const uint32_t* r0 = tex + int64_t{ClampTo(vi, 0, h - 1)} * w;
  const uint32_t* r1 = tex + int64_t{ClampTo(vi + 1, 0, h - 1)} * w;
  return Lerp(Lerp(r0[x0], r0[x1], fu), Lerp(r1[x0], r1[x1], fu), fv);
}

}  // namespace quorvel::pixel
