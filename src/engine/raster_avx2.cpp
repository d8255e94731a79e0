// The row kernels on 256-bit AVX2 registers, eight pixels at a time. Compiled for AVX2 and
// chosen only on a processor that has it. Unpacking and packing work inside each 128-bit half,
// so pixels come back in their order.
#include "engine/raster_kernels.hpp"

#if defined(QUORVEL_RASTER_AVX2)
#include <immintrin.h>

#include "engine/raster_vector.hpp"

namespace quorvel {
namespace {

struct Avx2 {
  using Reg = __m256i;
  static constexpr int kPixels = 8;
  static Reg Load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const Reg*>(p)); }
  static void Store(uint32_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<Reg*>(p), v); }
  // Eight coverage bytes, each repeated over the four bytes of its pixel.
  static Reg LoadCoverage(const uint8_t* a) {
    int64_t bytes;
    std::memcpy(&bytes, a, sizeof bytes);
    const Reg spread = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(bytes));
    return _mm256_mullo_epi32(spread, _mm256_set1_epi32(0x01010101));
  }
  static Reg Zero() { return _mm256_setzero_si256(); }
  static Reg Set16(int16_t v) { return _mm256_set1_epi16(v); }
  static Reg Set32(uint32_t v) { return _mm256_set1_epi32(static_cast<int32_t>(v)); }
  static Reg Unpacklo8(Reg a, Reg b) { return _mm256_unpacklo_epi8(a, b); }
  static Reg Unpackhi8(Reg a, Reg b) { return _mm256_unpackhi_epi8(a, b); }
  static Reg Pack16(Reg a, Reg b) { return _mm256_packus_epi16(a, b); }
  static Reg Add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg Sub16(Reg a, Reg b) { return _mm256_sub_epi16(a, b); }
  static Reg Mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg Shr8(Reg a) { return _mm256_srli_epi16(a, 8); }
  static Reg Unpacklo32(Reg a, Reg b) { return _mm256_unpacklo_epi32(a, b); }
  static Reg Unpackhi32(Reg a, Reg b) { return _mm256_unpackhi_epi32(a, b); }
  // Words a, a, b, b in each half.
  static Reg SetPairs(uint32_t a, uint32_t b) {
    const int x = static_cast<int>(a), y = static_cast<int>(b);
    return _mm256_setr_epi32(x, x, y, y, x, x, y, y);
  }
  // Each of the first (last) four pixels twice, across the halves.
  static Reg DoubleLo(Reg v) {
    return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3));
  }
  static Reg DoubleHi(Reg v) {
    return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7));
  }
  static Reg Add32(Reg a, Reg b) { return _mm256_add_epi32(a, b); }
  static Reg SplatAlpha16(Reg p) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(p, 0xFF), 0xFF);
  }
  static bool AllZero(Reg v) { return _mm256_testz_si256(v, v) != 0; }
  static bool AllOnes(Reg v) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(-1))) == -1;
  }
  static bool AllOpaque(Reg v) {
    const uint32_t m =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(-1))));
    return (m & 0x88888888u) == 0x88888888u;
  }
};

}  // namespace

const RowKernels kernels::kVector256 = MakeRowKernels<Avx2>();

}  // namespace quorvel
#endif
