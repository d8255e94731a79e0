// The rasterizer's row kernels: the loops that blend a run of pixels into a canvas row. The
// scalar set is the reference; the vector sets (SSE2 on x86-64, AVX2 where the processor has
// it, WebAssembly SIMD128 in the browser build) give the same bytes for every input,
// premultiplied or not, as the tests and the raster fuzz target check against the scalar set.
#pragma once

#include <cstdint>

#include "engine/raster.hpp"

namespace quorvel {

struct RowKernels {
  // d[i] = Over(s, d[i]): one colour over n pixels.
  void (*fill)(uint32_t* d, int n, uint32_t s);
  // d[i] = Over(s[i], d[i]).
  void (*over)(uint32_t* d, const uint32_t* s, int n);
  // d[i] = Over(Scale(Modulate(s[i], tint), cover), d[i]); Modulate only when `tinted`.
  void (*overTinted)(uint32_t* d, const uint32_t* s, int n, uint32_t tint, bool tinted,
                     uint32_t cover);
  // d[i] = Over(Scale(color, a[i]), d[i]): a coverage row in one colour.
  void (*mask)(uint32_t* d, const uint8_t* a, int n, uint32_t color);
  // out[i] = Lerp(a[i], b[i], w): texel columns blended between two rows.
  void (*lerpRows)(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t w);
  // A filtered run along texel columns (already blended between their two rows): at pixel i,
  // u = u0 + i * du (16.16), k = (u >> 16) - first, and d[i] = Over(Scale(Modulate(Lerp(
  // columns[k], columns[k + 1], (u >> 8) & 255), tint), cover), d[i]) (Modulate only when
  // `tinted`).
  void (*filtered)(uint32_t* d, int n, const uint32_t* columns, int first, int32_t u0, int32_t du,
                   uint32_t tint, bool tinted, uint32_t cover);
  // The same for a run magnified exactly twice that starts in the first half of a column
  // interval: pixel i is filtered between columns[i / 2] and columns[i / 2 + 1] with weight w
  // (below 128) for even i and w + 128 for odd i.
  void (*doubled)(uint32_t* d, int n, const uint32_t* columns, uint32_t w, uint32_t tint,
                  bool tinted, uint32_t cover);
  // A run across a texture in any direction: at pixel i, d[i] = Over(Scale(Modulate(
  // SampleBilinear(tex, tw, th, u0 + i * du, v0 + i * dv), tint), cover), d[i]).
  void (*sampled)(uint32_t* d, int n, const uint32_t* tex, int tw, int th, int32_t u0, int32_t v0,
                  int32_t du, int32_t dv, uint32_t tint, bool tinted, uint32_t cover);
};

// The set in use (see SetRasterKernels).
const RowKernels& ActiveRowKernels();
// A set, or nullptr where this build or processor has none.
const RowKernels* RowKernelsOf(RasterKernels kernels);

namespace kernels {
extern const RowKernels kScalar;
extern const RowKernels kVector128;  // raster_sse2.cpp (QUORVEL_RASTER_SSE2): SSE2 or SIMD128
extern const RowKernels kVector256;  // raster_avx2.cpp (QUORVEL_RASTER_AVX2): AVX2
}  // namespace kernels

}  // namespace quorvel
