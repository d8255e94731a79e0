// An enemy's shot: it flies from the enemy to the hero in half a second, decides the block 190
// units before it arrives and hurts the hero when it gets there.
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

class Fight;

class Bullet final : public Behaviour, public GameAccess {
 public:
  void Init(const GameParts* _parts, Fight* _fight, int32_t _enemyTypeId, double _atk);
  void Update(float dt) override;

  bool GetIsAlive() const { return isAlive; }

  NodeHandle bulletObj;  // the image, set by the template

 private:
  Ref<Fight> fight;
  int32_t enemyTypeId = 0;
  double atk = 0.0;
  Vec2 startPos;
  Vec2 targetPos;
  bool isAlive = true;
  float flyTime = 0.5f;  // seconds
  float nowTime = 0.0f;
  bool canActiveShield = true;
};

// Builds a shot at `pos` inside `parent` (the effect layer).
Bullet& CreateBullet(Scene& scene, NodeHandle parent, Vec2 pos);

}  // namespace quorvel
