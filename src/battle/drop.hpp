// The flying reward: coins or diamonds burst from a point, wait a moment and fly to their counter
// on the main screen, each icon crediting the amount it carries when it lands.
#pragma once

#include <cstdint>

#include "battle/fight_control.hpp"
#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

class Drop final : public Behaviour, public GameAccess {
 public:
  void Init(const GameParts* _parts, DropType _dropType, int64_t _realDropNum, float _r);
  void Update(float dt) override;
  // Ends the flight: the icon goes and hands over what it carries (0 once it has landed).
  int64_t Land();

  DropType GetDropType() const { return dropType; }
  int64_t GetRealDropNum() const { return realDropNum; }
  bool GetIsAlive() const { return isAlive; }

 private:
  DropType dropType = DropType::Coin;
  int64_t realDropNum = 0;
  float r = 0.0f;  // scatter radius
  Vec2 boomPos;
  float boomTime = 0.2f;   // seconds of the burst
  float existTime = 0.0f;  // seconds before the flight, 0.2 to 0.6
  float flyTime = 0.75f;   // seconds of the flight
  float nowTime = 0.0f;
  Vec2 startPos;
  Vec2 targetPos;
  bool isAlive = true;
};

// Builds an icon at `pos` inside `parent`.
Drop& CreateDrop(Scene& scene, NodeHandle parent, Vec2 pos);

}  // namespace quorvel
