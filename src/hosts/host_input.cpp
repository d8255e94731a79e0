// The shared input rules: the single pointer holder, Space as the finger, Escape's button, and
// the keyboard's focus with its arrow moves.
#include "hosts/host_input.hpp"

#include "app/game_control.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "hosts/ad_video_panel.hpp"
#include "hosts/certification_panel.hpp"

namespace quorvel {

namespace {

constexpr size_t kFocusHistory = 16;

// The buttons that step back out of what is open: a view's close button, the close button of a
// panel over a view (the axe tips), a fight's quit button, the video panel's close button and the
// certification panel's cancel; and the cancel of every question (quitting a fight, buying the
// buff, the privacy agreement, closing a video early).
bool IsEscapeButton(const Node& node) {
  static constexpr std::string_view kNames[] = {"ClickCloseBtn",
                                                "ClickCloseTipsBtn",
                                                "ClickFightQuitBtn",
                                                "ClickCloseVideoBtn",
                                                "ClickCertCancelBtn",
                                                "ClickQuitSureVieCancelBtn",
                                                "ClickCancelBtnInSureView",
                                                "ClickCancelBtn",
                                                "ClickContinueVideoBtn"};
  return std::find(std::begin(kNames), std::end(kNames), node.name) != std::end(kNames);
}

// A button that gives something up, which the focus never rests on: the video's close (Escape
// reaches it), so a second Enter cannot end a video the first one started.
bool IsForfeitButton(const Node& node) {
  return node.name == "ClickCloseVideoBtn";
}

// The active, interactable buttons that pass `keep`, each with the order of the view that owns
// it (1 for the first view in draw order, 0 outside every view), in draw order.
template <class Keep>
std::vector<std::pair<size_t, NodeHandle>> OwnedButtons(const Scene& scene, NodeHandle controller,
                                                        Keep keep) {
  std::vector<NodeHandle> views;  // in draw order
  std::vector<NodeHandle> buttons;
  scene.WalkActive(scene.root(), [&](Node& node) {
    // The hosts' panels have no behaviour but stand over the game like views.
    const bool hostPanel = node.parent() == scene.root() &&
                           (node.name == kAdVideoPanelName || node.name == kCertificationPanelName);
    if ((node.behaviour() != nullptr && node.handle() != controller) || hostPanel) {
      views.push_back(node.handle());
    }
    if (node.button && node.button->interactable && keep(node)) buttons.push_back(node.handle());
  });
  std::vector<std::pair<size_t, NodeHandle>> owned;
  for (const NodeHandle button : buttons) {
    size_t order = 0;
    for (NodeHandle at = scene.At(button).parent(); at; at = scene.At(at).parent()) {
      const auto view = std::find(views.begin(), views.end(), at);
      if (view != views.end()) {
        order = static_cast<size_t>(view - views.begin()) + 1;
        break;
      }
    }
    owned.emplace_back(order, button);
  }
  return owned;
}

size_t TopOrder(const std::vector<std::pair<size_t, NodeHandle>>& owned) {
  size_t top = 0;
  for (const auto& [order, button] : owned) top = std::max(top, order);
  return top;
}

float Area(const Scene& scene, NodeHandle node) {
  const Affine m = scene.WorldTransform(node);
  const Vec2 size = scene.At(node).size;
  return std::fabs((m.a * m.d - m.b * m.c) * size.x * size.y);
}

}  // namespace

NodeHandle FindEscapeTarget(const Scene& scene, NodeHandle controller) {
  auto owned = OwnedButtons(scene, controller, IsEscapeButton);
  const size_t topView = TopOrder(owned);
  if (topView == 0) return {};
  // A question outside every view (the fight's quit question) stands over the view it asks for;
  // the controller's own buttons are no question.
  const auto underController = [&](NodeHandle button) {
    for (NodeHandle at = button; at; at = scene.At(at).parent()) {
      if (at == controller) return true;
    }
    return false;
  };
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    const bool candidate = it->first == topView || (it->first == 0 && !underController(it->second));
    if (candidate && scene.HitTest(scene.WorldCenter(it->second)) == it->second) {
      return it->second;
    }
  }
  return {};
}

std::vector<NodeHandle> FocusableButtons(const Scene& scene, NodeHandle controller) {
  auto owned =
      OwnedButtons(scene, controller, [](const Node& node) { return !IsForfeitButton(node); });
  std::erase_if(owned, [&](const auto& entry) { return !scene.PressPoint(entry.second); });
  const size_t topView = TopOrder(owned);
  std::vector<NodeHandle> buttons;
  for (const auto& [order, button] : owned) {
    if (order == topView) buttons.push_back(button);
  }
  return buttons;
}

NodeHandle NextFocus(const Scene& scene, const std::vector<NodeHandle>& candidates, NodeHandle from,
                     FocusDirection direction) {
  if (!scene.Alive(from)) return {};
  const Vec2 start = scene.WorldCenter(from);
  NodeHandle best;
  float bestScore = INFINITY;
  for (const NodeHandle candidate : candidates) {
    if (candidate == from) continue;
    const Vec2 to = scene.WorldCenter(candidate);
    const float dx = to.x - start.x, dy = to.y - start.y;  // canvas y is up
    float along = 0.0f, across = 0.0f;
    switch (direction) {
      case FocusDirection::Up:
        along = dy, across = dx;
        break;
      case FocusDirection::Down:
        along = -dy, across = dx;
        break;
      case FocusDirection::Left:
        along = -dx, across = dy;
        break;
      case FocusDirection::Right:
        along = dx, across = dy;
        break;
    }
    across = std::fabs(across);
    if (along <= 0.0f || across > along) continue;
    const float score = along + 2.0f * across;
    if (score < bestScore) bestScore = score, best = candidate;
  }
  return best;
}

void HostInput::PointerDown(Pointer kind, int64_t id, Vec2 canvas) {
  if (kind != Pointer::Space) HideFocus();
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

void HostInput::ArrowDown(FocusDirection direction) {
  const bool wasShown = focusShown_ && scene().Alive(scene().focus());
  focusShown_ = true;
  if (!SettleFocus() || !wasShown) return;
  const std::vector<NodeHandle> buttons = FocusableButtons(scene(), game_.control().node());
  if (const NodeHandle next = NextFocus(scene(), buttons, scene().focus(), direction)) {
    Focus(next);
  }
}

void HostInput::EnterDown() {
  if (held_) return;
  const bool wasShown = focusShown_ && scene().Alive(scene().focus());
  focusShown_ = true;
  const NodeHandle before = scene().focus();
  if (!SettleFocus() || !wasShown || scene().focus() != before) return;
  if (const std::optional<Vec2> at = scene().PressPoint(scene().focus())) {
    scene().PointerDown(*at);
    scene().PointerUp(*at);
  }
}

void HostInput::ReleaseHeld() {
  if (held_) Release(heldAt_);
}

void HostInput::FollowFocus() {
  if (focusShown_) SettleFocus();
}

NodeHandle HostInput::Focused() const {
  return focusShown_ ? game_.scene().focus() : NodeHandle{};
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

void HostInput::Focus(NodeHandle button) {
  scene().SetFocus(button);
  std::erase(focusHistory_, button);
  focusHistory_.push_back(button);
  if (focusHistory_.size() > kFocusHistory) focusHistory_.erase(focusHistory_.begin());
}

void HostInput::HideFocus() {
  focusShown_ = false;
  scene().SetFocus({});
}

bool HostInput::SettleFocus() {
  Scene& s = scene();
  if (focusScene_ != &s) {
    focusScene_ = &s;  // a new scene: the old handles mean nothing in it
    focusHistory_.clear();
  }
  const NodeHandle focus = s.focus();
  // The quick check first: a focused button that a finger still reaches, with no view opened
  // over it, keeps the focus (a view that opens takes the pointer from what lies beneath).
  if (focus && s.Alive(focus) && s.ActiveInHierarchy(focus) && s.At(focus).button &&
      s.At(focus).button->interactable && s.PressPoint(focus)) {
    return true;
  }
  const std::vector<NodeHandle> buttons = FocusableButtons(s, game_.control().node());
  if (buttons.empty()) {
    s.SetFocus({});
    return false;
  }
  for (auto it = focusHistory_.rbegin(); it != focusHistory_.rend(); ++it) {
    if (std::find(buttons.begin(), buttons.end(), *it) != buttons.end()) {
      Focus(*it);
      return true;
    }
  }
  NodeHandle largest = buttons.front();
  for (const NodeHandle button : buttons) {
    if (Area(s, button) > Area(s, largest)) largest = button;
  }
  Focus(largest);
  return true;
}

}  // namespace quorvel
