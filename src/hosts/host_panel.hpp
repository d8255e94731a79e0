// The root of a panel a host lays over the whole game while one of its services needs the
// player (a video playing, a certification asking): the topmost child of the scene root, named
// for the panel, and following the service frame by frame.
#pragma once

#include <optional>
#include <string_view>

#include "engine/builder.hpp"
#include "engine/scene.hpp"

namespace quorvel {

class HostPanelRoot {
 public:
  explicit HostPanelRoot(std::string_view name) : name_(name) {}

  // Removes the panel when it is not `wanted`. When it is, and it is not open in `scene` (never
  // opened, or left in a scene that has since been replaced), returns its new root, holding
  // nothing yet, for the caller to build; otherwise nothing.
  std::optional<NodeBuilder> Follow(Scene& scene, bool wanted);

 private:
  bool IsOpenIn(const Scene& scene) const;

  std::string_view name_;
  NodeHandle root_;
};

}  // namespace quorvel
