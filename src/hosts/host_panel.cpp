// The host panels' root: open while wanted, in whichever scene the game shows.
#include "hosts/host_panel.hpp"

#include <string>

namespace quorvel {

bool HostPanelRoot::IsOpenIn(const Scene& scene) const {
  // Only this panel makes a node of that name under the root, so one found at the handle is it,
  // whichever scene the handle came from.
  const Node* node = scene.Get(root_);
  return node != nullptr && node->name == name_ && node->parent() == scene.root();
}

std::optional<NodeBuilder> HostPanelRoot::Follow(Scene& scene, bool wanted) {
  const bool open = IsOpenIn(scene);
  if (!wanted) {
    if (open) scene.Destroy(root_);
    root_ = {};
    return std::nullopt;
  }
  if (open) return std::nullopt;
  NodeBuilder root = Build(scene, std::string(name_), {});
  root_ = root;
  return root;
}

}  // namespace quorvel
