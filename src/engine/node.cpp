// Node components' out-of-line operations.
#include "engine/node.hpp"

namespace quorvel {

float Animator::ClipLength(const std::string& name) const {
  for (const auto& [clip, length] : clipLengths) {
    // A listed length wins even when it is 0, hiding the sprite clip's own.
    if (clip == name) return length;
  }
  const AnimationClip* clip = FindClip(name);
  return clip ? clip->length : 0.0f;
}

const AnimationClip* Animator::FindClip(const std::string& name) const {
  for (const AnimationClip& clip : clips) {
    // The first match wins; the pointer is into clips, so growing that vector can invalidate it.
    if (clip.state == name) return &clip;
  }
  return nullptr;
}

}  // namespace quorvel
