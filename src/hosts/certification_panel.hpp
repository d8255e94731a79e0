// The local age certification's panel, shared by every host: while the service waits for the
// player, a node tree on top of the whole scene asks for an adult or a minor identity or a cancel,
// and takes every press away from the game. The host syncs it once per frame, after the game's
// frame; the service answers the choice at its next Poll.
#pragma once

#include <string_view>

#include "engine/scene.hpp"
#include "hosts/host_panel.hpp"
#include "platform/local_anti_addiction.hpp"

namespace quorvel {

// The panel's root, a child of the scene root while the service asks.
inline constexpr std::string_view kCertificationPanelName = "Certification";

class CertificationPanel {
 public:
  // Opens the panel when the service asks (as the topmost node of `scene`) and removes it once
  // the player has chosen. A panel left in a scene that has since been replaced is opened again
  // in the new one.
  void Sync(Scene& scene, LocalAntiAddiction& service);

 private:
  void Open(NodeBuilder& root, LocalAntiAddiction& service);

  HostPanelRoot root_{kCertificationPanelName};
};

}  // namespace quorvel
