// What every fuzz target shares: the entry point macro, the check that reports a broken
// invariant, a reader that turns the fuzzer's bytes into choices, and a quiet operator log.
//
// A target's body is written once, after QUORVEL_FUZZ_TARGET(name). Built with QUORVEL_LIBFUZZER
// (the fuzz_NAME programs) it is libFuzzer's LLVMFuzzerTestOneInput; otherwise it registers under
// its name, and the tests feed it every stored input of fuzz/corpus/NAME and fuzz/regressions/NAME.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/log.hpp"

namespace quorvel::fuzz {

using FuzzBody = int (*)(const uint8_t* data, size_t size);

struct FuzzTarget {
  std::string_view name;
  FuzzBody body;
};

// Every target compiled into this program, in registration order (the test build only).
std::vector<FuzzTarget>& FuzzTargets();
inline bool RegisterFuzzTarget(std::string_view name, FuzzBody body) {
  FuzzTargets().push_back({name, body});
  return true;
}

// Reports a broken invariant: aborts under libFuzzer (a crash it keeps), throws in the tests.
[[noreturn]] void FuzzCheckFailed(const char* condition, const char* file, int line);

// Takes choices from the front of the input; an exhausted input answers zeros and empty texts,
// so every input is a valid one.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ == size_; }
  size_t remaining() const { return size_ - pos_; }

  uint8_t Byte() { return empty() ? 0 : data_[pos_++]; }
  bool Bool() { return Byte() & 1; }
  // Little-endian from up to sizeof(T) bytes.
  template <typename T>
  T Bits() {
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t{Byte()} << (8 * i);
    return static_cast<T>(v);
  }
  // A number in [0, n), n > 0; one byte for n up to 256, two up to 65536, four beyond.
  uint32_t Below(uint32_t n) {
    const uint32_t raw = n <= 256 ? Byte() : n <= 65536 ? Bits<uint16_t>() : Bits<uint32_t>();
    return raw % n;
  }
  // A number in [lo, hi].
  int64_t InRange(int64_t lo, int64_t hi) {
    const uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    const uint64_t raw = span < 256 ? Byte() : span < 65536 ? Bits<uint16_t>() : Bits<uint64_t>();
    return static_cast<int64_t>(static_cast<uint64_t>(lo) +
                                (span == UINT64_MAX ? raw : raw % (span + 1)));
  }
  // A text of up to `maxLength` bytes: a length byte, then the bytes.
  std::string_view Text(size_t maxLength) {
    const size_t length = std::min<size_t>({Byte(), maxLength, remaining()});
    const std::string_view text(reinterpret_cast<const char*>(data_ + pos_), length);
    pos_ += length;
    return text;
  }
  std::string_view Rest() {
    const std::string_view text(reinterpret_cast<const char*>(data_ + pos_), remaining());
    pos_ = size_;
    return text;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Drops the operator log while a target runs: damaged input is meant to be logged once per
// event, and thousands of inputs a second would only flood the fuzzer's output.
class QuietLog {
 public:
  QuietLog() : previous_(SetLogSink([](std::string_view) {})) {}
  ~QuietLog() { SetLogSink(previous_); }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;

 private:
  LogSink previous_;
};

}  // namespace quorvel::fuzz

#define FUZZ_CHECK(condition) \
  ((condition) ? void(0) : ::quorvel::fuzz::FuzzCheckFailed(#condition, __FILE__, __LINE__))

#if defined(QUORVEL_LIBFUZZER)
#define QUORVEL_FUZZ_TARGET(name) \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define QUORVEL_FUZZ_TARGET(name)                                 \
  static int FuzzOne_##name(const uint8_t* data, size_t size);    \
  [[maybe_unused]] static const bool kFuzzRegistered_##name =     \
      ::quorvel::fuzz::RegisterFuzzTarget(#name, FuzzOne_##name); \
  static int FuzzOne_##name(const uint8_t* data, size_t size)
#endif
