// What the two C++ libraries the game is built with do not both have. The desktop and the tests
// build with GCC 12's libstdc++; the browser build with Emscripten 3.1.6's libc++, which lacks
// std::bit_cast, the std::ranges algorithms (sort, find_if, lower_bound, ... over a range) and
// floating-point std::to_chars / std::from_chars. Shared code uses the iterator algorithms of
// <algorithm>, integer to_chars / from_chars, and what is here; the browser build (script/web)
// fails on anything else.
#pragma once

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

}  // namespace quorvel
