// Sprite animation playback: each active node with an Animator and an Image shows the frame of
// its current state's clip, named "<spriteBase>_<state in snake case>_<frame>" ("hero_idle_2",
// "fx_double_block_0" for state "DoubleBlock" of base "fx").
//
// Call StepSpriteAnimations once per frame for the subtree that animates. An image's sprite
// name is rewritten only when its frame changes, so a steady frame does not allocate.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/node.hpp"
#include "engine/scene.hpp"

namespace quorvel {

// The frame shown `time` seconds into a clip: a looping clip wraps, a one-shot clip holds its
// last frame from its length on. A clip without length or frames shows frame 0.
int ClipFrame(const AnimationClip& clip, float time);

// Seconds of clip time from `time` until the clip shows another frame; none when it never will
// (a single frame, or a one-shot clip on its last frame).
std::optional<float> SecondsToNextClipFrame(const AnimationClip& clip, float time);

// Appends a state name in snake case: "Idle" -> "idle", "DoubleBlock" -> "double_block".
void AppendSnakeCase(std::string& out, std::string_view state);

// Advances the animator's state time by dt (wrapping a looping clip) and, when it has a sprite
// base and a clip for its state, points the image at the frame's sprite.
void StepSpriteAnimation(Animator& animator, Image& image, float dt);

// StepSpriteAnimation for every node of the subtree that is active in the hierarchy and has an
// Animator and an Image.
void StepSpriteAnimations(Scene& scene, NodeHandle from, float dt);

// The soonest SecondsToNextClipFrame of the nodes StepSpriteAnimations would step under `from`,
// in the animators' time; none when no sprite there will change by itself.
std::optional<float> SecondsToNextSpriteFrame(const Scene& scene, NodeHandle from);

}  // namespace quorvel
