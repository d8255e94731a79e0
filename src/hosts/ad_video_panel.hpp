// The game's own full-screen video panel, shared by every host: while the local ad service plays
// a video, a node tree on top of the whole scene shows a small moving picture, the countdown to
// the reward and a close button, which asks first that the reward would be lost, and takes
// every press away from the game. The host syncs it
// once per frame, after the service's Advance and the game's frame.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/scene.hpp"
#include "hosts/host_panel.hpp"
#include "platform/local_ad_service.hpp"

namespace quorvel {

// The panel's root, the last child of the scene root while a video plays.
inline constexpr std::string_view kAdVideoPanelName = "AdVideo";

class AdVideoPanel {
 public:
  // Opens the panel when a video plays (as the topmost node of `scene`), moves its picture and
  // countdown on, and removes it once the service has reported the video's close. A panel left
  // in a scene that has since been replaced is opened again in the new one.
  void Sync(Scene& scene, LocalAdService& ads);

 private:
  static constexpr int kCoinCount = 3;

  void Open(Scene& scene, NodeBuilder& root, LocalAdService& ads);
  void BuildCloseQuestion(Scene& scene, NodeBuilder& root, LocalAdService& ads);
  void Show(Scene& scene, const LocalAdService& ads);

  HostPanelRoot root_{kAdVideoPanelName};
  NodeHandle countDown_;
  NodeHandle question_;  // asks before an early close
  NodeHandle hero_;
  std::array<NodeHandle, kCoinCount> coins_;
  int32_t shownSeconds_ = -1;
  int shownHeroFrame_ = -1;
};

}  // namespace quorvel
