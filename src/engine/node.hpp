// Scene nodes and their optional components (label, image, button, touch area, animator, trail).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.hpp"

namespace quorvel {

class Behaviour;

// Refers to a node without owning it. Reads as empty once the node is destroyed: the slot's
// generation moves on, so an old handle never reaches a newer node in the same slot.
struct NodeHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  explicit operator bool() const { return index != UINT32_MAX; }
  friend bool operator==(NodeHandle, NodeHandle) = default;
};

enum class TextAlign : uint8_t { Left, Center, Right };

// Text with rich-text tags: <color=#RRGGBB>, <size=N>, <b>, and line breaks ('\n').
struct Label {
  std::string text;
  float fontSize = 32.0f;
  Color color{255, 255, 255, 255};
  TextAlign align = TextAlign::Center;
  bool wrap = true;  // wrap inside the node's width
  bool bold = false;
  Color outline{0, 0, 0, 0};       // drawn when its alpha is above zero
  Color tint{255, 255, 255, 255};  // multiplies every glyph's colour, tagged ones too
};

// Slices in sprite pixels: the middle stretches, the borders keep their size.
struct SliceBorder {
  float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
};

struct Image {
  std::string sprite;  // name in the sprite atlas; empty draws a plain rectangle
  Color tint{255, 255, 255, 255};
  float fillAmount = 1.0f;    // horizontal fill from the left, 0..1
  bool sliced = false;        // nine-slice (or along one axis) with the sprite's border
  float cornerRadius = 0.0f;  // for a plain rectangle
};

struct Button {
  std::function<void()> onClick;
  bool interactable = true;
};

struct TouchArea {
  std::function<void(Vec2)> onDown;  // canvas position of the pointer
  std::function<void(Vec2)> onUp;
};

// A clip of sprite frames played in one animator state.
struct AnimationClip {
  std::string state;  // "Idle", "Attack", "DoubleBlock" ...
  int frames = 1;
  float length = 0.0f;  // seconds
  bool loops = false;   // wraps; otherwise holds its last frame
};

// Named states ("Idle", "Walk", "Hited", "Attack") and effect clips, each with its length.
struct Animator {
  std::string state = "Idle";
  float stateTime = 0.0f;  // seconds in the current state (a looping clip's time wraps)
  std::vector<std::pair<std::string, float>> clipLengths;
  // Sprite playback (engine/animation.hpp): the node's image shows
  // "<spriteBase>_<state in snake case>_<frame>" of the current state's clip.
  std::string spriteBase;
  std::vector<AnimationClip> clips;
  int shownFrame = -1;     // frame the image was last pointed at, -1 before the first
  std::string shownState;  // state of that frame

  void Play(const std::string& name) {
    state = name;
    stateTime = 0.0f;
  }
  // Length in seconds of a clip (clipLengths first, then clips); 0 for an unknown name.
  float ClipLength(const std::string& name) const;
  // The sprite clip of a state, or nullptr.
  const AnimationClip* FindClip(const std::string& name) const;
};

struct Trail {
  float startWidth = 10.0f;
  float endWidth = 0.0f;
  Color startColor{255, 255, 255, 255};
  float time = 0.2f;  // seconds a point stays in the trail
};

class Node {
 public:
  std::string name;
  std::string tag;
  bool active = true;

  // Local transform: the pivot's offset from the parent's pivot, rotation in degrees
  // (counter-clockwise), scale, size in canvas units and pivot (0..1 of the size).
  Vec2 position;
  float z = 0.0f;
  float rotation = 0.0f;
  Vec2 scale{1.0f, 1.0f};
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  // Stops the pointer reaching what lies underneath (a modal backdrop, a panel).
  bool blocksPointer = false;

  std::optional<Label> label;
  std::optional<Image> image;
  std::optional<Button> button;
  std::optional<TouchArea> touchArea;
  std::optional<Animator> animator;
  std::optional<Trail> trail;

  NodeHandle handle() const { return handle_; }
  NodeHandle parent() const { return parent_; }
  const std::vector<NodeHandle>& children() const { return children_; }
  Behaviour* behaviour() const { return behaviour_.get(); }

  // The node's rectangle in its own space (before its transform), around the pivot.
  Rect LocalRect() const {
    return {-pivot.x * size.x, -pivot.y * size.y, (1.0f - pivot.x) * size.x,
            (1.0f - pivot.y) * size.y};
  }

 private:
  friend class Scene;
  NodeHandle handle_;
  NodeHandle parent_;
  std::vector<NodeHandle> children_;
  std::unique_ptr<Behaviour> behaviour_;
  bool destroyQueued_ = false;    // Destroy() was called on it or an ancestor
  bool destroyNotified_ = false;  // its behaviour's OnDestroy has run
};

}  // namespace quorvel
