// What the two C++ libraries the game is built with do not both have. The desktop and the tests
// build with GCC 12's libstdc++; the browser build with Emscripten 3.1.6's libc++, which lacks
// std::bit_cast, the std::ranges algorithms (sort, find_if, lower_bound, ... over a range) and
// floating-point std::to_chars / std::from_chars. Shared code uses the iterator algorithms of
// <algorithm>, integer to_chars / from_chars, and what is here; the browser build (script/web)
// fails on anything else.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace quorvel {

// std::bit_cast: the bits of `from` read as a `To` of the same size. Both compilers provide the
// builtin that their own std::bit_cast is made of.
template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "BitCast keeps the size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                "BitCast copies bits");
  return __builtin_bit_cast(To, from);
}

// The value of the text std::to_chars(float) writes, read as a double: the shortest decimal that
// reads back as `value`, the nearest of those, in plain or exponent form, whichever is shorter; a
// whole number written plainly shows all its digits. The C libraries' printf and strtof round
// correctly on both compilers, so the same digits come out of both. Not finite: the value itself.
inline double ShortestDecimal(float value) {
  if (!std::isfinite(value)) return value;
  char text[32];
  // `text` is d.ddde±XX with `digits` digits: its value, or the whole number's, as to_chars
  // writes it.
  auto written = [&](int digits) {
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    const int exponentForm = digits + (digits > 1 ? 1 : 0) + 4;
    if (exponent >= digits - 1 && exponent + 1 <= exponentForm) return static_cast<double>(value);
    return std::strtod(text, nullptr);
  };
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) return written(digits);
    // Next to a power of two the float's rounding interval is wider above it than below, so the
    // decimal one step up at this length may read back when the nearest does not.
    char* last = std::strchr(text, 'e') - 1;
    while (last >= text && (*last == '9' || *last == '.')) {
      if (*last == '9') *last = '0';
      --last;
    }
    if (last < text || *last == '-') continue;  // all nines: the next length tries again
    ++*last;
    if (std::strtof(text, nullptr) == value) return written(digits);
  }
  return value;  // nine digits always read back
}

}  // namespace quorvel
