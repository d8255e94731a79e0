// The row kernels on 128-bit registers, four pixels at a time: SSE2 on x86-64 and, in the
// browser build, the same intrinsics compiled to WebAssembly SIMD128 (-msimd128 -msse2).
#include "engine/raster_kernels.hpp"

#if defined(QUORVEL_RASTER_SSE2)
#include <emmintrin.h>

#include "engine/raster_vector.hpp"

namespace quorvel {
namespace {

struct Sse2 {
  using Reg = __m128i;
  static constexpr int kPixels = 4;
  static Reg Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
  static void Store(uint32_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), v); }
  // Four coverage bytes, each repeated over the four bytes of its pixel.
  static Reg LoadCoverage(const uint8_t* a) {
    int32_t bytes;
    std::memcpy(&bytes, a, sizeof bytes);
    const Reg v = _mm_cvtsi32_si128(bytes);
    const Reg twice = _mm_unpacklo_epi8(v, v);
    return _mm_unpacklo_epi16(twice, twice);
  }
  static Reg Zero() { return _mm_setzero_si128(); }
  static Reg Set16(int16_t v) { return _mm_set1_epi16(v); }
  static Reg Set32(uint32_t v) { return _mm_set1_epi32(static_cast<int32_t>(v)); }
  static Reg Unpacklo8(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
  static Reg Unpackhi8(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
  static Reg Pack16(Reg a, Reg b) { return _mm_packus_epi16(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
  static Reg Mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  static Reg Shr8(Reg a) { return _mm_srli_epi16(a, 8); }
  static Reg Unpacklo32(Reg a, Reg b) { return _mm_unpacklo_epi32(a, b); }
  static Reg Unpackhi32(Reg a, Reg b) { return _mm_unpackhi_epi32(a, b); }
  // Words a, a, b, b.
  static Reg SetPairs(uint32_t a, uint32_t b) {
    return _mm_setr_epi32(static_cast<int>(a), static_cast<int>(a), static_cast<int>(b),
                          static_cast<int>(b));
  }
  // Each of the first (last) two pixels twice.
  static Reg DoubleLo(Reg v) { return _mm_unpacklo_epi32(v, v); }
  static Reg DoubleHi(Reg v) { return _mm_unpackhi_epi32(v, v); }
  static Reg Add32(Reg a, Reg b) { return _mm_add_epi32(a, b); }
  static Reg SplatAlpha16(Reg p) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF); }
  static bool AllZero(Reg v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF;
  }
  static bool AllOnes(Reg v) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(-1))) == 0xFFFF;
  }
  static bool AllOpaque(Reg v) {
    return (_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(-1))) & 0x8888) == 0x8888;
  }
};

}  // namespace

const RowKernels kernels::kVector128 = MakeRowKernels<Sse2>();

}  // namespace quorvel
#endif
