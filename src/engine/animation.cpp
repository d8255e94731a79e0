// Sprite animation playback: clip frame selection and the per-frame sprite update.
#include "engine/animation.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorvel {

// Turns clip time into a frame number and that number into a sprite name. A step advances an
// animator's clock, wraps it for a looping clip and renames the image only if the state or the
// frame differs from the last one shown. The look-ahead functions use the same frame arithmetic to
// tell when the next change is due, and leave the animators as they are.
int ClipFrame(const AnimationClip& clip, float time) {
  if (clip.frames <= 1 || !(clip.length > 0.0f)) return 0;
  float t = time;
  if (clip.loops) {
    t = std::fmod(t, clip.length);
    // fmod keeps the sign of the time: -0.25 in a clip of length 1 stays -0.25 and becomes 0.75
    // here.
    if (t < 0.0f) t += clip.length;
  } else if (t >= clip.length) {
    return clip.frames - 1;
  }
  const int frame = static_cast<int>(std::max(t, 0.0f) / clip.length * clip.frames);
  // Rounding can put t exactly at the length, where 4 frames would give frame 4; the last one is
  // 3.
  return frame < clip.frames ? frame : clip.frames - 1;
}

std::optional<float> SecondsToNextClipFrame(const AnimationClip& clip, float time) {
  if (clip.frames <= 1 || !(clip.length > 0.0f)) return std::nullopt;
  const int frame = ClipFrame(clip, time);
  if (!clip.loops && frame == clip.frames - 1) return std::nullopt;
  float t = std::max(time, 0.0f);
  if (clip.loops) t = std::fmod(t, clip.length);
  // A looping clip's last frame gives way to its first at the clip's end.
  const float next = static_cast<float>(frame + 1) * clip.length / static_cast<float>(clip.frames);
  // With 4 frames over 1 second, time 0.3 is in frame 1, which ends at 0.5, so the answer is 0.2.
  // The floor of 0 absorbs rounding.
  return std::max(next - t, 0.0f);
}

void AppendSnakeCase(std::string& out, std::string_view state) {
  for (size_t i = 0; i < state.size(); ++i) {
    const char c = state[i];
    if (c >= 'A' && c <= 'Z') {
      // An underscore already there is not doubled: "A_B" gives "a_b", while "HP" gives "h_p".
      if (i > 0 && state[i - 1] != '_') out += '_';
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c;
    }
  }
}

void StepSpriteAnimation(Animator& animator, Image& image, float dt) {
  animator.stateTime += dt;
  const AnimationClip* clip = animator.FindClip(animator.state);
  if (clip == nullptr) return;
  // Long idle loops would lose float precision if their time grew without bound.
  if (clip->loops && clip->length > 0.0f && animator.stateTime >= clip->length) {
    animator.stateTime = std::fmod(animator.stateTime, clip->length);
  }
  // Checked after the clock has moved, so an animator without a sprite base still keeps its state
  // time.
  if (animator.spriteBase.empty()) return;
  const int frame = ClipFrame(*clip, animator.stateTime);
  // The state is compared too, as two states can both be at frame 0.
  if (frame == animator.shownFrame && animator.shownState == animator.state) return;
  animator.shownFrame = frame;
  animator.shownState = animator.state;
  std::string& name = image.sprite;
  name.assign(animator.spriteBase);
  name += '_';
  AppendSnakeCase(name, animator.state);
  name += '_';
  // Room for the longest 32-bit int, 11 characters with its sign, so the conversion cannot run out
  // of space.
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof(digits), frame).ptr;
  name.append(digits, end);
}

void StepSpriteAnimations(Scene& scene, NodeHandle from, float dt) {
  scene.WalkActive(from, [dt](Node& node) {
    if (node.animator && node.image) StepSpriteAnimation(*node.animator, *node.image, dt);
  });
}

std::optional<float> SecondsToNextSpriteFrame(const Scene& scene, NodeHandle from) {
  std::optional<float> soonest;
  scene.WalkActive(from, [&soonest](Node& node) {
    if (!node.animator || !node.image || node.animator->spriteBase.empty()) return;
    const AnimationClip* clip = node.animator->FindClip(node.animator->state);
    if (clip == nullptr) return;
    const std::optional<float> next = SecondsToNextClipFrame(*clip, node.animator->stateTime);
    if (next && (!soonest || *next < *soonest)) soonest = next;
  });
  return soonest;
}

}  // namespace quorvel
