// Node components' out-of-line operations.
#include "engine/node.hpp"

namespace quorvel {

float Animator::ClipLength(const std::string& name) const {
  for (const auto& [clip, length] : clipLengths) {
    if (clip == name) return length;
  }
  return 0.0f;
}

}  // namespace quorvel
