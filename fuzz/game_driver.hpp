// A finger on a headless game, for the fuzz targets that play it: what can be pressed now, and
// pressing it (a tap, or a touch held for some frames), as the runner and the monkey test do.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene.hpp"
#include "hosts/headless/headless_game.hpp"

namespace quorvel::fuzz {

struct Reachable {
  NodeHandle node;
  Vec2 at;  // where a finger reaches it
};

// An active button or touch area under `from` that a finger reaches now: the `choice`-th in tree
// order (modulo their number), or when that one is covered the next one that is not. Empty when
// nothing is reachable.
inline std::optional<Reachable> PickReachable(const Scene& scene, NodeHandle from,
                                              uint32_t choice) {
  std::vector<NodeHandle> pressable;
  scene.WalkActive(from, [&](Node& node, const Affine&) {
    if ((node.button && node.button->interactable) || node.touchArea) {
      pressable.push_back(node.handle());
    }
  });
  // Finding where a node is uncovered hit-tests the scene: try one at a time.
  for (size_t i = 0; i < pressable.size(); ++i) {
    const NodeHandle node = pressable[(choice + i) % pressable.size()];
    if (const std::optional<Vec2> at = scene.PressPoint(node)) return Reachable{node, *at};
  }
  return std::nullopt;
}

// Down, `holdFrames` frames, up, one frame.
inline void Press(HeadlessGame& game, const Reachable& target, int64_t holdFrames) {
  game.scene().PointerDown(target.at);
  game.Frames(holdFrames);
  game.scene().PointerUp(target.at);
  game.Frames(1);
}

// Taps the single node at `path` if a finger reaches it; false when it does not.
inline bool TapPath(HeadlessGame& game, std::string_view path) {
  const std::vector<NodeHandle> found = game.scene().FindAll(path);
  if (found.size() != 1) return false;
  const std::optional<Vec2> at = game.scene().PressPoint(found[0]);
  if (!at) return false;
  Press(game, {found[0], *at}, 0);
  return true;
}

}  // namespace quorvel::fuzz
