// Enemies: the strength of a stage's enemies, the enemy with its hit points, hit zone, stun
// counter and bar, and the shot it fires after every swing that leaves it alive.
#pragma once

#include <cstdint>

#include "core/game_parts.hpp"
#include "engine/scene.hpp"

namespace quorvel {

class Fight;

// An enemy's body as the art draws it, standing on its bottom edge.
inline constexpr Vec2 kEnemyBodySize{200.0f, 240.0f};
// The hit-point bar over the head: its centre above the body's centre, and its height.
inline constexpr float kEnemyHpBarY = kEnemyBodySize.y * 0.5f + 4.0f;
inline constexpr float kHpBarHeight = 18.0f;

// Hit points and attack of a stage's ordinary enemies and of its boss.
struct EnemyStrength {
  double hp = 0.0;
  double atk = 0.0;
  double bossHp = 0.0;
  double bossAtk = 0.0;
};
// Progress factor P of a stage: 1 up to stage 10, rising with the axe unlock stages to 12 at
// stage 350 (single precision).
float EnemyProgressFactor(int32_t nowStage);
// The stage formula: attack P x s x (b + (a x (s - 1) + 1)) in single precision with the row
// (a, b) of the stage, hit points 16 x attack, the boss 32 x attack hit points and 2 x attack.
EnemyStrength StageEnemyStrength(int32_t nowStage);

class Enemy final : public Behaviour, public GameAccess {
 public:
  void Init(const GameParts* _parts, Fight* _fight, NodeHandle _effectArea, int32_t _enemyTypeId,
            double _hp, double _atk, float _enemyHurtLength);
  void Start() override;
  void Update(float dt) override;

  // Adds to the hit points, kept in [0, max]; 0 only refreshes the bar.
  void UpdateEnemyHp(double hpAdd);
  // Negative: lowers the counter (not below 0); positive: raises it to at least that.
  void UpdateEnemyStunTimeLeft(int32_t addTimes);
  void PlayHitedAnim();
  void PlayAttackAnim();
  void CreatABullet();

  bool GetEnemyIsAlive() const { return isAlive; }
  float GetEnemyHurtLength() const { return enemyHurtLength; }
  double GetEnemyHpMax() const { return hpMax; }
  double GetEnemyHpNow() const { return hpNow; }
  int32_t GetEnemyStunTimeLeft() const { return stunTimeLeft; }
  int32_t GetEnemyTypeId() const { return enemyTypeId; }

  // Widgets, set by the template.
  NodeHandle spriteArea, hpBar, hpBarBg;

 private:
  void PlayAnim(const char* state);

  Ref<Fight> fight;
  NodeHandle effectArea;
  int32_t enemyTypeId = 0;
  NodeHandle enemySpriteObj;
  double hpMax = 0.0;
  double hpNow = 0.0;
  double atk = 0.0;
  bool isAlive = true;
  float enemyHurtLength = 70.0f;
  int32_t stunTimeLeft = 0;
};

// Builds an enemy at `pos` inside `parent` (the fight's enemy layer).
Enemy& CreateEnemy(Scene& scene, NodeHandle parent, Vec2 pos);

}  // namespace quorvel
