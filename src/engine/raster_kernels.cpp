// The scalar row kernels (the reference every vector set matches) and the choice of the set in
// use: the widest this build has and the processor runs, unless a test or benchmark picks one.
#include "engine/raster_kernels.hpp"

#include <atomic>

#include "engine/raster_pixels.hpp"

namespace quorvel {

namespace {

void FillScalar(uint32_t* d, int n, uint32_t s) {
  for (int i = 0; i < n; ++i) d[i] = pixel::Over(s, d[i]);
}

void OverScalar(uint32_t* d, const uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = pixel::Over(s[i], d[i]);
}

// Tint comes before cover because each step rounds, so swapping them could change bytes. Skipping
// Scale at cover 255 loses nothing, as it would return p unchanged.
void OverTintedScalar(uint32_t* d, const uint32_t* s, int n, uint32_t tint, bool tinted,
                      uint32_t cover) {
  for (int i = 0; i < n; ++i) {
    uint32_t p = s[i];
    if (tinted) p = pixel::Modulate(p, tint);
    if (cover < 255) p = pixel::Scale(p, cover);
    d[i] = pixel::Over(p, d[i]);
  }
}

void MaskScalar(uint32_t* d, const uint8_t* a, int n, uint32_t color) {
  // Coverage 0 scales the colour to 0, and Over then leaves d[i] as it was.
  for (int i = 0; i < n; ++i) d[i] = pixel::Over(pixel::Scale(color, a[i]), d[i]);
}

void LerpRowsScalar(uint32_t* out, const uint32_t* a, const uint32_t* b, int n, uint32_t w) {
  for (int i = 0; i < n; ++i) out[i] = pixel::Lerp(a[i], b[i], w);
}

void FilteredScalar(uint32_t* d, int n, const uint32_t* columns, int first, int32_t u0, int32_t du,
                    uint32_t tint, bool tinted, uint32_t cover) {
  int32_t u = u0;
  for (int i = 0; i < n; ++i, u += du) {
    // The arithmetic shift floors, so negative positions work too: u = -0x4000 (-0.25) gives
    // column -1 with weight 192, that is -1 + 192/256. columns[k + 1] is read even at weight 0, so
    // it must exist.
    const int k = (u >> 16) - first;
    uint32_t p = pixel::Lerp(columns[k], columns[k + 1], (static_cast<uint32_t>(u) >> 8) & 0xFFu);
    if (tinted) p = pixel::Modulate(p, tint);
    if (cover < 255) p = pixel::Scale(p, cover);
    d[i] = pixel::Over(p, d[i]);
  }
}

void DoubledScalar(uint32_t* d, int n, const uint32_t* columns, uint32_t w, uint32_t tint,
                   bool tinted, uint32_t cover) {
  for (int i = 0; i < n; ++i) {
    // With w = 40, pixel 5 blends columns[2] and columns[3] at weight 40 + 128 = 168. A run of n
    // pixels reads up to columns[(n - 1) / 2 + 1].
    uint32_t p = pixel::Lerp(columns[i / 2], columns[i / 2 + 1], w + (i & 1) * 128);
    if (tinted) p = pixel::Modulate(p, tint);
    if (cover < 255) p = pixel::Scale(p, cover);
    d[i] = pixel::Over(p, d[i]);
  }
}

void SampledScalar(uint32_t* d, int n, const uint32_t* tex, int tw, int th, int32_t u, int32_t v,
                   int32_t du, int32_t dv, uint32_t tint, bool tinted, uint32_t cover) {
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    // The fetch clamps to the texture's edges, so u and v may lie outside it, but tw and th must
    // be at least 1.
    uint32_t p = pixel::SampleBilinear(tex, tw, th, u, v);
    if (tinted) p = pixel::Modulate(p, tint);
    if (cover < 255) p = pixel::Scale(p, cover);
    d[i] = pixel::Over(p, d[i]);
  }
}

bool Runs(RasterKernels kernels) {
  switch (kernels) {
    case RasterKernels::Scalar:
      return true;
    case RasterKernels::Vector128:
#if defined(QUORVEL_RASTER_SSE2)
      // Every x86-64 processor has SSE2, and a WebAssembly module with SIMD does not load without
      // support for it, so no run-time test is needed.
      return true;
#else
      return false;
#endif
    case RasterKernels::Vector256:
#if defined(QUORVEL_RASTER_AVX2)
      __builtin_cpu_init();  // may run before the constructors that would have done it
      return __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

RasterKernels Widest() {
  // Widest first: the first set that runs wins.
  for (RasterKernels k : {RasterKernels::Vector256, RasterKernels::Vector128}) {
    if (Runs(k)) return k;
  }
  return RasterKernels::Scalar;
}

struct Choice {
  std::atomic<RasterKernels> kernels;
  std::atomic<const RowKernels*> table;
};

Choice& Chosen();

}  // namespace

// The entries are positional and must follow the field order of RowKernels.
const RowKernels kernels::kScalar = {FillScalar,    OverScalar,     OverTintedScalar,
                                     MaskScalar,    LerpRowsScalar, FilteredScalar,
                                     DoubledScalar, SampledScalar};

const RowKernels* RowKernelsOf(RasterKernels kernels) {
  // Keeps a set that is built in but that this processor cannot run from being handed out.
  if (!Runs(kernels)) return nullptr;
  switch (kernels) {
    case RasterKernels::Scalar:
      return &kernels::kScalar;
#if defined(QUORVEL_RASTER_SSE2)
    case RasterKernels::Vector128:
      return &kernels::kVector128;
#endif
#if defined(QUORVEL_RASTER_AVX2)
    case RasterKernels::Vector256:
      return &kernels::kVector256;
#endif
    default:
      return nullptr;
  }
}

namespace {

Choice& Chosen() {
  // Built on first use, so callers in static constructors get a ready choice. Widest returns only
  // sets that pass Runs, so the table starts non-null.
  static Choice choice{Widest(), RowKernelsOf(Widest())};
  return choice;
}

}  // namespace

const RowKernels& ActiveRowKernels() {
  // Relaxed order is enough: the pointer leads to a constant table, and no other data is published
  // with it.
  return *Chosen().table.load(std::memory_order_relaxed);
}

bool SetRasterKernels(RasterKernels kernels) {
  // Refusing before either store keeps the previous choice intact and the table pointer non-null.
  if (!Runs(kernels)) return false;
  Chosen().kernels.store(kernels, std::memory_order_relaxed);
  Chosen().table.store(RowKernelsOf(kernels), std::memory_order_relaxed);
  return true;
}

RasterKernels ActiveRasterKernels() {
  return Chosen().kernels.load(std::memory_order_relaxed);
}

bool RasterKernelsAvailable(RasterKernels kernels) {
  return Runs(kernels);
}

}  // namespace quorvel
