// One game of the linking view's ring: its picture, title and link state. The icon turns about the
// ring's centre by its angle and its content by the opposite angle, so the pictures sit on a ring
// and stay upright.
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "ui/view.hpp"

namespace quorvel {

class MoreGame;

// The ring's radius: from the ring's centre to an icon's picture.
inline constexpr float kMoreGameRingRadius = 200.0f;

class MoreGameIcon final : public ViewBehaviour {
 public:
  void Init(const GameParts* _parts, MoreGame* _moreGame, int32_t _gameId1toN, float _angle);
  void Start() override;
  void UpdateShow();
  void ClickGameIconBtn();

  int32_t GetActiveFlag() const { return activeFlag; }

  // Widgets, set by the template.
  NodeHandle content, iconObj, nameText, activeFlagText;

 private:
  Ref<MoreGame> moreGame;
  int32_t activeFlag = 0;
  int32_t gameId1toN = 0;
  float angle = 0.0f;
};

// Builds the icon of catalogue game `gameId1toN` as a child of `parent`, at the ring's centre.
MoreGameIcon& CreateMoreGameIcon(Scene& scene, NodeHandle parent, int32_t gameId1toN);

}  // namespace quorvel
