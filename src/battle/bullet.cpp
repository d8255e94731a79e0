// The enemy's shot in flight.
#include "battle/bullet.hpp"

#include <algorithm>
#include <cmath>

#include "battle/fight.hpp"
#include "core/game_parts.hpp"
#include "engine/builder.hpp"

namespace quorvel {

namespace {

// Moves a shot in a straight line to where the hero stood at Init and reports to the fight twice
// on the way, first for the block and then for the damage. CreateBullet only builds the node and
// its image; start, target and damage come from Init, which has to run before the first Update.
constexpr float kShieldDistance = 190.0f;  // the block is decided this far from the hero
constexpr float kHitDistance = 20.0f;      // the shot lands this close to the hero
constexpr float kBulletSize = 48.0f;       // as the shot sprites are drawn

float Distance(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void Bullet::Init(const GameParts* _parts, Fight* _fight, int32_t _enemyTypeId, double _atk) {
  SetParts(_parts);
  fight = Ref<Fight>(&scene(), _fight->node());
  enemyTypeId = _enemyTypeId;
  atk = _atk;
  if (Node* image = scene().Get(bulletObj)) {
    image->image->sprite = _fight->BulletSprite(enemyTypeId);
    image->size = {kBulletSize, kBulletSize};
  }
  // Taken from the node, so the shot must already be in place when Init is called.
  startPos = self().position;
  targetPos = _fight->HeroPos();
}

void Bullet::Update(float dt) {
  if (!isAlive) return;
  Fight* owner = fight.get();
  nowTime += dt;
  const float t = std::min(nowTime / flyTime, 1.0f);
  Node& node = self();
  node.position = {startPos.x + (targetPos.x - startPos.x) * t,
                   startPos.y + (targetPos.y - startPos.y) * t};
  const float distance = Distance(node.position, targetPos);
  // Has to come before the hit test: after one long frame t is 1 and the distance 0, both branches
  // run, and the damage needs the block already decided.
  if (canActiveShield && distance <= kShieldDistance) {
    canActiveShield = false;
    if (owner) owner->ActiveSkillShield();
  }
  if (distance <= kHitDistance) {
    isAlive = false;
    if (owner) owner->HurtedByEnemy(atk);
    scene().Destroy(this->node());
  }
}

Bullet& CreateBullet(Scene& scene, NodeHandle parent, Vec2 pos) {
  NodeBuilder root = Build(scene, "Bullet", parent);
  root.At(pos.x, pos.y).Size(kBulletSize, kBulletSize);
  auto& bullet = scene.Attach<Bullet>(root.handle());
  bullet.bulletObj = root.Child("bulletObj").Size(kBulletSize, kBulletSize).Sprite("");
  return bullet;
}

}  // namespace quorvel
