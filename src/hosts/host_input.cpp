// The shared input rules: the single pointer holder, Space as the finger, Escape's button.
#include "hosts/host_input.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/ad_video_panel.hpp"

namespace quorvel {

namespace {

// The buttons that step back out of what is open: a view's close button, the close button of a
// panel over a view (the axe tips), a fight's quit button and the video panel's close button.
bool IsEscapeButton(const Node& node) {
  static constexpr std::string_view kNames[] = {"ClickCloseBtn", "ClickCloseTipsBtn",
                                                "ClickFightQuitBtn", "ClickCloseVideoBtn"};
  return node.button && node.button->interactable &&
         std::find(std::begin(kNames), std::end(kNames), node.name) != std::end(kNames);
}

}  // namespace

NodeHandle FindEscapeTarget(const Scene& scene, NodeHandle controller) {
  std::vector<NodeHandle> views;  // in draw order
  std::vector<NodeHandle> buttons;
  scene.WalkActive(scene.root(), [&](Node& node, const Affine&) {
    // The hosts' video panel has no behaviour but stands over the game like a view.
    if ((node.behaviour() != nullptr && node.handle() != controller) ||
        (node.name == kAdVideoPanelName && node.parent() == scene.root())) {
      views.push_back(node.handle());
    }
    if (IsEscapeButton(node)) buttons.push_back(node.handle());
  });
  size_t topView = 0;
  std::vector<std::pair<size_t, NodeHandle>> owned;  // (view order, button) in draw order
  for (const NodeHandle button : buttons) {
    for (NodeHandle at = scene.At(button).parent(); at; at = scene.At(at).parent()) {
      const auto view = std::find(views.begin(), views.end(), at);
      if (view == views.end()) continue;
      const size_t order = static_cast<size_t>(view - views.begin()) + 1;
      topView = std::max(topView, order);
      owned.emplace_back(order, button);
      break;
    }
  }
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    if (it->first == topView && scene.HitTest(scene.WorldCenter(it->second)) == it->second) {
      return it->second;
    }
  }
  return {};
}

void HostInput::PointerDown(Pointer kind, int64_t id, Vec2 canvas) {
  Press(kind, id, canvas);
}

void HostInput::PointerUp(Pointer kind, int64_t id, Vec2 canvas) {
  if (held_ && heldKind_ == kind && heldId_ == id) Release(canvas);
}

void HostInput::SpaceDown() {
  if (held_) return;
  const NodeHandle area = scene().Find("TouchScreen");
  if (area) Press(Pointer::Space, 0, scene().WorldCenter(area));
}

void HostInput::SpaceUp() {
  PointerUp(Pointer::Space, 0, heldAt_);
}

void HostInput::EscapeDown() {
  if (held_) return;
  const NodeHandle button = FindEscapeTarget(scene(), game_.control().node());
  if (!button) return;
  const Vec2 at = scene().WorldCenter(button);
  scene().PointerDown(at);
  scene().PointerUp(at);
}

void HostInput::ReleaseHeld() {
  if (held_) Release(heldAt_);
}

void HostInput::Press(Pointer kind, int64_t id, Vec2 canvas) {
  if (held_) return;
  held_ = true;
  heldKind_ = kind;
  heldId_ = id;
  heldAt_ = canvas;
  scene().PointerDown(canvas);
}

void HostInput::Release(Vec2 canvas) {
  held_ = false;
  scene().PointerUp(canvas);
}

}  // namespace quorvel
