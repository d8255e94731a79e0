// Enemies and the hero's defence: the stage strength formula, the enemy (hit points, bar, stun
// counter, body and animations), its answer to a swing, the block decision for a shot in flight
// and everything that happens when the shot arrives.
#include "battle/enemy.hpp"

#include <algorithm>

#include "art/art.hpp"
#include "battle/bullet.hpp"
#include "battle/fight.hpp"
#include "core/game_facts.hpp"
#include "core/game_parts.hpp"
#include "core/saturating.hpp"
#include "core/services.hpp"
#include "engine/animation.hpp"
#include "engine/builder.hpp"
#include "growth/axe_control.hpp"
#include "growth/skill_control.hpp"
#include "text/formats.hpp"

namespace quorvel {

namespace {

// Enemy strength by stage: rows of (lowest stage, a, b), single precision.
struct StrengthRow {
  // A row applies from this stage up to the one before the next row's.
  int32_t lowestStage;
  float a;
  float b;
};
// Has to stay sorted by stage, because StageEnemyStrength stops at the first row that lies above
// the stage asked for.
constexpr StrengthRow kEnemyPropertyMulTable[] = {
    {0, -0.4747f, 0.0f},           {3, 0.125f, -0.6f},           {11, 0.166f, -0.9f},
    {51, 0.1566f, -0.5f},          {101, 0.2039f, -5.177f},      {301, 0.314f, -38.0f},
    {401, 0.729f, -197.0f},        {1601, 2.42f, -2900.0f},      {2801, 6.534f, -14415.0f},
    {4001, 18.357f, -61695.0f},    {5201, 36.369f, -155340.0f},  {6401, 96.818f, -542153.0f},
    {7601, 229.869f, -1553207.0f}, {8801, 535.98f, -4246677.0f}, {10001, 1182.09f, -10707129.0f},
};

constexpr int32_t kProgressEndStage = 350;  // the progress factor reaches 12 here
constexpr float kHpPerAtk = 16.0f;
constexpr float kBossHpPerAtk = 32.0f;
constexpr float kBossAtkPerAtk = 2.0f;

// Body offset per look (canvas units); looks without a row use none.
constexpr Vec2 kEnemyPos[] = {{0, 0}, {0, 0}, {15.8f, 21.7f}, {1, -15.7f}, {0, 0},
                              {0, 0}, {0, 0}, {0, 0},         {0, 0}};

constexpr float kBlockFxOffsetX = 60.0f;
constexpr float kBlockFxOffsetY = 10.0f;

std::string TextAt(const char* colour, int size, const std::string& text) {
  return std::string("<color=") + colour + "><size=" + std::to_string(size) + ">" + text +
         "</size></color>";
}

}  // namespace

// Turns a stage into a factor from 1 to 12 by its place among the eleven axe unlock stages.
// Between two of them it rises in a straight line: if axes 3 and 4 unlocked at 20 and 30, stage 25
// would give 3.5.
float EnemyProgressFactor(int32_t s) {
  auto unlock = [](int32_t k) { return AxeControl::GetAxeUnlockStageTable(1, k); };
  float p = 0.0f;
  int32_t k = 0;
  while (k <= 10 && s > unlock(k + 1)) ++k;
  if (k == 0) {
    p = 1.0f;
  } else if (k <= 10) {
    // A stage equal to unlock(k + 1) still counts as k, but its fraction is then 1, so the factor
    // has no jump there. The max with 1 avoids a division by zero when two unlock stages coincide.
    p = static_cast<float>(k) + static_cast<float>(s - unlock(k)) /
                                    static_cast<float>(std::max(1, unlock(k + 1) - unlock(k)));
  } else {
    const int32_t last = unlock(11);
    p = 11.0f + static_cast<float>(std::min(kProgressEndStage, s) - last) /
                    static_cast<float>(std::max(1, kProgressEndStage - last));
  }
  return std::min(12.0f, std::max(1.0f, p));
}

// Attack is p * s * (b + a * (s - 1) + 1), and the other three values are fixed multiples of it.
// Stage 10 uses the row for 3: 0.125 * 9 + 1 - 0.6 = 1.525, times 10 gives 15.25 p attack and 244
// p hit points.
EnemyStrength StageEnemyStrength(int32_t s) {
  const float p = EnemyProgressFactor(s);
  StrengthRow row = kEnemyPropertyMulTable[0];
  for (size_t i = 1; i < std::size(kEnemyPropertyMulTable); ++i) {
    if (kEnemyPropertyMulTable[i].lowestStage > s) break;
    row = kEnemyPropertyMulTable[i];
  }
  const float sf = static_cast<float>(s);
  const float s1 = static_cast<float>(int64_t{s} - 1);
  // Worked out in single precision and widened only afterwards; calculating in double would shift
  // the results slightly.
  const double atk = static_cast<double>(p * sf * (row.b + (row.a * s1 + 1.0f)));
  return {kHpPerAtk * atk, atk, kBossHpPerAtk * atk, kBossAtkPerAtk * atk};
}

// --- The enemy ---

void Enemy::Init(const GameParts* _parts, Fight* _fight, NodeHandle _effectArea,
                 int32_t _enemyTypeId, double _hp, double _atk, float _enemyHurtLength) {
  // Relies on CreateEnemy having set spriteArea and both bar handles, as the body is built inside
  // the one and the others are resized below.
  SetParts(_parts);
  fight = Ref<Fight>(&scene(), _fight->node());
  effectArea = _effectArea;
  enemyTypeId = _enemyTypeId;
  hpMax = hpNow = _hp;
  atk = _atk;
  enemyHurtLength = _enemyHurtLength;

  // The body faces the hero as drawn; the bar is as wide as the hit zone.
  const std::string& base = _fight->EnemySprite(enemyTypeId);
  NodeBuilder body = Build(scene(), "enemySpriteObj", spriteArea);
  body.Size(kEnemyBodySize.x, kEnemyBodySize.y).Sprite(base + "_idle_0");
  if (enemyTypeId >= 0 && enemyTypeId < static_cast<int32_t>(std::size(kEnemyPos))) {
    body.At(kEnemyPos[enemyTypeId].x, kEnemyPos[enemyTypeId].y);
  }
  Node& bodyNode = body.node();
  bodyNode.animator = Animator{};
  bodyNode.animator->spriteBase = base;
  bodyNode.animator->clips = AnimatorClips(base);
  enemySpriteObj = body;
  for (NodeHandle bar : {hpBarBg, hpBar}) {
    if (Node* n = scene().Get(bar)) n->size.x = enemyHurtLength;
  }
}

// Adding 0 leaves the hit points alone but brings the bar in line with what Init stored.
void Enemy::Start() {
  UpdateEnemyHp(0);
}

void Enemy::Update(float) {
  // A one-shot clip (hit, attack) goes back to idle once it has run.
  Node* body = scene().Get(enemySpriteObj);
  if (!body || !body->animator) return;
  Animator& animator = *body->animator;
  const AnimationClip* clip = animator.FindClip(animator.state);
  if (clip && !clip->loops && animator.stateTime >= clip->length) animator.Play("Idle");
}

// Negative amounts are damage, and the result stays between 0 and hpMax. Reaching 0 clears
// isAlive, and adding hit points later does not set it again.
void Enemy::UpdateEnemyHp(double hpAdd) {
  if (hpAdd != 0.0) hpNow = std::min(hpMax, std::max(0.0, hpNow + hpAdd));
  if (Node* bar = scene().Get(hpBar)) {
    bar->image->fillAmount = hpMax > 0.0 ? static_cast<float>(hpNow / hpMax) : 0.0f;
  }
  if (hpNow <= 0.0) isAlive = false;
}

// A new stun does not add up with the old one, the longer wins: 2 left and 3 added gives 3, and 3
// left and 2 added stays 3. Negative amounts count down and stop at 0.
void Enemy::UpdateEnemyStunTimeLeft(int32_t addTimes) {
  if (addTimes < 0) {
    stunTimeLeft = std::max(0, SaturatingAdd32(stunTimeLeft, addTimes));
  } else if (stunTimeLeft < addTimes) {
    stunTimeLeft = addTimes;
  }
}

void Enemy::PlayAnim(const char* state) {
  if (Node* body = scene().Get(enemySpriteObj); body && body->animator) {
    body->animator->Play(state);
  }
}
void Enemy::PlayHitedAnim() {
  PlayAnim("Hited");
}
void Enemy::PlayAttackAnim() {
  PlayAnim("Attack");
}

void Enemy::CreatABullet() {
  Fight* owner = fight.get();
  if (!owner) return;
  const Vec2 at = self().position;
  // The position is passed at creation because Init reads the start of the flight from the node.
  Bullet& bullet = CreateBullet(scene(), effectArea, {at.x, at.y - 20.0f});
  bullet.Init(parts(), owner, enemyTypeId, atk);
}

Enemy& CreateEnemy(Scene& scene, NodeHandle parent, Vec2 pos) {
  NodeBuilder root = Build(scene, "Enemy", parent);
  root.At(pos.x, pos.y).Size(kEnemyBodySize.x, kEnemyBodySize.y);
  auto& enemy = scene.Attach<Enemy>(root.handle());
  enemy.spriteArea = root.Child("spriteArea");
  // The bar over the head; its full length is the hit zone.
  enemy.hpBarBg =
      root.Child("hpBarBg").At(0, kEnemyHpBarY).Size(70, kHpBarHeight).Sprite("hp_bar_bg");
  NodeBuilder fill =
      root.Child("hpBar").At(0, kEnemyHpBarY).Size(70, kHpBarHeight).Sprite("hp_bar_fill");
  fill.node().image->sliced = true;
  enemy.hpBar = fill;
  return enemy;
}

// --- The enemy's answer and the hero's defence ---

void Fight::EnemyAttack() {
  Enemy* enemy = GetEnemy();
  if (!enemy) return;
  if (enemy->GetEnemyStunTimeLeft() <= 0) {
    enemy->PlayAttackAnim();
    enemy->CreatABullet();
  }
  // A stunned enemy loses its shot and one count instead: with 2 left, two calls pass without a
  // shot and the third fires.
  if (enemy->GetEnemyStunTimeLeft() > 0) enemy->UpdateEnemyStunTimeLeft(-1);
}

// Settles the block for the shot in flight: 0 none, 1 single, 2 double. HurtedByEnemy reads the
// result when the shot lands. It starts from 0 so that the last shot's block does not carry over,
// and a double block needs the plain block skill too.
void Fight::ActiveSkillShield() {
  skillShieldType = 0;
  const Vec2 hero = HeroPos();
  if (skills().GetSkillLevel(kSkillBlock) != 0) {
    skillShieldType = 1;
    if (skills().GetSkillLevel(kSkillDoubleBlock) != 0) {
      const int32_t r = services().random.Range(0, 100);
      if (r < SkillValue(kSkillDoubleBlock)) {
        skillShieldType = 2;
        CreatSkillShied2Effect(hero.x + kBlockFxOffsetX, hero.y + kBlockFxOffsetY);
        return;
      }
    }
  }
  if (skillShieldType == 1) {
    CreatSkillShiedEffect(hero.x + kBlockFxOffsetX, hero.y + kBlockFxOffsetY);
  }
}

// The steps build on one another: dodge, damage reduction, the axe's effect, the block, then the
// loss of hit points and a possible heal. A dodge ends it at once, with no block text and no hit
// animation.
void Fight::HurtedByEnemy(double _hurt) {
  Random& random = services().random;
  const Vec2 hero = HeroPos();
  // Drawn before the dodge roll even though a dodge discards it; moving it would change the order
  // of the random draws.
  const float r = random.Range(0.9f, 1.1f);
  if (random.Range(0, 100) < heroProperty.propertyDodge) {
    ShowHurt(hero, TextAt("#83F259", 24, Text("fightHurtShowDodge")));
    return;
  }
  // A hit of 100 with r = 1 and 20 percent reduction gives 80. The floor of 1 applies only here,
  // so the multiplier below can still take the damage under 1.
  double damage = std::max(
      static_cast<double>(r) * _hurt *
          static_cast<double>(1.0f - static_cast<float>(heroProperty.propertyDmgReduce) / 100.0f),
      1.0);

  // Percent blocked by this shot's block.
  const int32_t blockValue = SkillValue(kSkillBlock);
  const int32_t p = skillShieldType == 1   ? blockValue
                    : skillShieldType == 2 ? SaturatingAdd32(blockValue, blockValue)
                                           : 0;
  if (axeSignature == AxeSignature::ShotCap && heroLeastPercentHpLeftTimes >= 1) {
    --heroLeastPercentHpLeftTimes;
    const float keep = 1.0f - static_cast<float>(p) / 100.0f;
    // Dividing by the unblocked share makes up for the block that follows. With p = 40 the cap is
    // 0.3 / 0.6, half the full hit points, and after the block 30 percent of them remain as
    // damage.
    const double cap = GetPropertyHpMax() / static_cast<double>(keep) * static_cast<double>(0.3f);
    damage = std::min(damage, cap);
  }
  if (axeSignature == AxeSignature::WildShots) {
    const float m = RandomHundredths(random, 0.0f, 1.5f);
    ShowHurt(hero, TextAt("#FFFFFF", 24, "X" + FormatHundredths(m) + " "), 0.2f);
    damage *= static_cast<double>(m);
  }

  double healBase = 0.0;
  if (skillShieldType != 0) {
    // For 200 damage and p = 40 this is 80, which leaves 120 and a heal base of 40.
    const double blocked = std::max(damage * p / 100.0, 1.0);
    ShowHurt({hero.x + 50.0f, hero.y - 50.0f},
             TextAt("#FFFFFF", 24, Text("SkillShieldShow", ChangeLongNumToStringK(blocked))));
    // A block of at least 1 on a shot that axe 8 brought below 1 leaves nothing, not a heal.
    damage = std::max(0.0, damage - blocked);
    healBase = blocked * 0.5;
  }

  UpdateHeroHp(-damage);
  ShowHurt(hero, TextAt("#EA6359", 30, "-" + ChangeLongNumToStringK(damage)));

  // Checked after the damage has gone in, so a hero who is down by then gets no heal.
  if (skillShieldType != 0 && skills().GetSkillLevel(kSkillBlockHeal) != 0 && isHeroAlive) {
    if (random.Range(0, 100) < SkillValue(kSkillBlockHeal)) {
      const double amount = std::max(healBase, 1.0);
      // The amount is copied because the call runs a quarter of a second later; the hero's
      // position is read afresh then.
      After(0.25f, [this, amount] {
        UpdateHeroHp(amount);
        const Vec2 at = HeroPos();
        ShowHurt(
            {at.x + 50.0f, at.y - 50.0f},
            TextAt("#83F259", 24, Text("SkillShieldHealShow", ChangeLongNumToStringK(amount))));
      });
    }
  }
  PlayHeroHitedAnim();
}

}  // namespace quorvel
