// The libFuzzer programs' report of a broken invariant: a message and an abort, which libFuzzer
// counts as a crash and keeps the input of.
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.hpp"

namespace quorvel::fuzz {

void FuzzCheckFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, condition);
  std::abort();
}

}  // namespace quorvel::fuzz
