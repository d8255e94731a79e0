// The hero's swing, resolved once when the chop reaches level: where the blade lies over the
// enemy's hit zone, the rating of the hit, the damage with critical, stun, final damage and the
// rules of the twelve axes, life steal, and the three attack talents on a perfect hit.
#include <algorithm>
#include <cmath>

#include "art/art.hpp"
#include "battle/enemy.hpp"
#include "battle/fight.hpp"
#include "core/game_facts.hpp"
#include "core/services.hpp"
#include "growth/skill_control.hpp"
#include "text/formats.hpp"
#include "ui/sound.hpp"

namespace quorvel {

namespace {

constexpr int32_t kPerfectHit = 85;  // percent; only such hits call the attack talents

// Lowest hit percentage of each rating band, best band last.
constexpr int32_t kRatingBands[] = {0, 1, 30, 60, 75, 85};

std::string White30(const std::string& text) {
  return "<color=#FFFFFF><size=30>" + text + "</size></color>";
}
std::string White24(const std::string& text) {
  return "<color=#FFFFFF><size=24>" + text + "</size></color>";
}
std::string Green(int size, const std::string& text) {
  return "<color=#83F259><size=" + std::to_string(size) + ">" + text + "</size></color>";
}

}  // namespace

float RandomHundredths(Random& random, float lo, float hi) {
  return std::trunc(random.Range(lo, hi) * 100.0f) * 0.01f;
}

float BladeOverlap(float reach, float blade, float distance, float zone) {
  const float e1 = distance - zone / 2.0f;
  const float e2 = distance + zone / 2.0f;
  float overlap = 0.0f;
  if (e1 <= reach && reach <= e2) overlap = std::min(reach - e1, blade);
  if (reach >= e2 && reach - blade <= e2) overlap = std::min(e2 - (reach - blade), zone);
  return overlap;
}

int32_t HitPercent(float overlap, float blade, float zone, int32_t rangeAdd) {
  int32_t d = static_cast<int32_t>(std::ceil(overlap / std::min(blade, zone) * 100.0f));
  if (d > 0) d = static_cast<int32_t>(std::min<int64_t>(100, int64_t{d} + rangeAdd));
  return d;
}

std::string Fight::RatingText(int32_t d) const {
  int band = 0;
  for (int i = 0; i < static_cast<int>(std::size(kRatingBands)); ++i) {
    if (d >= kRatingBands[i]) band = i;
  }
  const std::string key = "fightRangeLevel" + std::to_string(band + 1);
  return White30(Text(key, std::to_string(d)));
}

void Fight::HeroAttack() {
  Enemy* enemy = GetEnemy();
  if (!enemy) return;
  const Vec2 enemyAt = EnemyPosNow();
  const int32_t d = SwingHitPercent(*enemy, axeLengthNow);
  if (d == 0) {
    ShowHurt(enemyAt, White30("-0\n" + Text("fightRangeLevel1")), HurtStyle::Miss);
    return;
  }
  const SwingDamage damage = RollSwingDamage(*enemy, d);

  // The main hit.
  const std::string critPrefix = damage.isCrit ? White30(Text("fightHurtShowCrit") + " ") : "";
  const bool perfect = d >= kPerfectHit;
  ShowHurt(enemyAt,
           critPrefix + White30("-" + ChangeLongNumToStringK(damage.dealt)) + "\n" + RatingText(d),
           perfect ? HurtStyle::Perfect : HurtStyle::Plain);
  if (perfect) {
    sound().PlayEffectMusic(EffectMusicType::PerfectHit);
    FlashPerfectHit();
  }
  enemy->UpdateEnemyHp(-damage.dealt);
  enemy->PlayHitedAnim();
  StealLife(damage.dealt, HeroPos(), 30, "");

  if (perfect) CastAttackTalents(*enemy, damage.base);
}

int32_t Fight::HitPercentAt(float axeLength) const {
  const Enemy* enemy = GetEnemy();
  return enemy ? SwingHitPercent(*enemy, axeLength) : 0;
}

Fight::SwingTarget Fight::TargetOf(const Enemy& enemy) const {
  const Node* axe = scene().Get(axeObj);
  const float fists = HeroPos().x + (axe ? axe->position.x : 0.0f);
  return {enemy.self().position.x - fists, enemy.GetEnemyHurtLength(), AxeBladeLength(axeUsedId)};
}

int32_t Fight::SwingHitPercent(const Enemy& enemy, float axeLength) const {
  const SwingTarget t = TargetOf(enemy);
  const float reach = axeLength / axeTextureScaleMul;
  return HitPercent(BladeOverlap(reach, t.blade, t.distance, t.zone), t.blade, t.zone,
                    skillAttackRangeAdd);
}

std::optional<Fight::SwingGeometry> Fight::GetSwingGeometry() const {
  const Enemy* enemy = GetEnemy();
  if (!enemy) return std::nullopt;
  const SwingTarget t = TargetOf(*enemy);
  return SwingGeometry{t.distance - t.zone / 2.0f, t.distance + t.zone / 2.0f, t.blade,
                       axeLengthNow / axeTextureScaleMul, kAxeGrowSpeed / axeTextureScaleMul};
}

Fight::SwingDamage Fight::RollSwingDamage(Enemy& enemy, int32_t d) {
  double h = heroProperty.propertyAtk * d / 100.0;

  // Critical: by chance, or the first swing at each enemy with the axe that opens with one.
  Random& random = services().random;
  const bool isCrit = random.Range(0, 100) < heroProperty.propertyCrit ||
                      (axeSignature == AxeSignature::OpeningCrit && heroAlreadyAttackTimes == 1);
  if (isCrit) {
    h *= static_cast<double>(1.5f + static_cast<float>(heroProperty.propertyCritHurt) / 100.0f);
  }

  TryStun(enemy);
  h *= static_cast<double>(1.0f + static_cast<float>(heroProperty.propertyFinalHurt) / 100.0f);
  SwingDamage damage = AxeRuleDamage(enemy, h);
  damage.isCrit = isCrit;
  return damage;
}

void Fight::TryStun(Enemy& enemy) {
  if (!enemy.GetEnemyIsAlive() || heroProperty.propertyStun == 0) return;
  if (services().random.Range(0, 100) >= heroProperty.propertyStun) return;
  enemy.UpdateEnemyStunTimeLeft(1);
  ShowHurt(EnemyPosNow(), "<color=#EA6359><size=24>" + Text("fightStunShow") + "</size></color>",
           0.35f);
}

Fight::SwingDamage Fight::AxeRuleDamage(const Enemy& enemy, double h) {
  switch (axeSignature) {
    case AxeSignature::Desperation: {
      // More damage the more hit points the hero has lost.
      const double hpMax = GetPropertyHpMax();
      if (hpMax > 0.0) h *= 1.0 + (hpMax - propertyHpNow) / hpMax;
      return {h, h};
    }
    case AxeSignature::LuckyStrike: {
      // A random factor from 1 to 10, shown above the enemy.
      const float m = RandomHundredths(services().random, 1.0f, 10.0f);
      ShowHurt(EnemyPosNow(),
               "<color=#FFFFFF><size=24>X" + FormatHundredths(m) + " </size></color>", 0.2f);
      h *= static_cast<double>(m);
      return {h, h};
    }
    case AxeSignature::Shatter:
      // A share of the enemy's hit points on top, which the talents do not build on.
      return {h + enemy.GetEnemyHpMax() * static_cast<double>(0.15f), h};
    case AxeSignature::StunBreaker:
      // Double on a stunned enemy.
      if (enemy.GetEnemyStunTimeLeft() >= 1) h *= 2.0;
      return {h, h};
    case AxeSignature::Execution: {
      // More damage the more hit points the enemy has lost, at least a fifth more.
      const double hpMax = enemy.GetEnemyHpMax();
      const float lost = hpMax > 0.0 ? static_cast<float>(hpMax - enemy.GetEnemyHpNow()) /
                                           static_cast<float>(hpMax)
                                     : 0.0f;
      h *= static_cast<double>(1.0f + std::max(0.2f, lost));
      return {h, h};
    }
    default:
      return {h, h};
  }
}

void Fight::StealLife(double damage, Vec2 textAt, int textSize, const std::string& label) {
  if (heroProperty.propertyVampiric == 0) return;
  double heal = damage * heroProperty.propertyVampiric / 10000.0;
  if (axeSignature == AxeSignature::Bloodthirst) heal *= static_cast<double>(1.2f);
  heal = std::max(heal, 1.0);
  UpdateHeroHp(heal);
  ShowHurt(textAt, Green(textSize, label + "+" + ChangeLongNumToStringK(heal)));
}

void Fight::CastAttackTalents(Enemy& enemy, double base) {
  const Vec2 enemyAt = EnemyPosNow();
  Random& random = services().random;

  // Lightning, on every perfect hit once learnt.
  if (skills().GetSkillLevel(kSkillLightning) != 0) {
    CreatSkillLightEffect(enemyAt.x, enemyAt.y + 150.0f);
    const float share = static_cast<float>(SkillValue(kSkillLightning)) * 0.01f;
    TalentHit(enemy, "SkillName1", std::max(base * static_cast<double>(share), 1.0), 110.0f);
  }

  // Tornado, by chance.
  if (skills().GetSkillLevel(kSkillTornado) != 0 &&
      random.Range(0, 100) < SkillValue(kSkillTornado)) {
    CreatSkillWindEffect(enemyAt.x, enemyAt.y);
    TalentHit(enemy, "SkillName4", std::max(base, 1.0), 140.0f);
  }

  // Wildfire, by chance; its damage steals life too.
  if (skills().GetSkillLevel(kSkillWildfire) != 0 &&
      random.Range(0, 100) < SkillValue(kSkillWildfire)) {
    CreatSkillFireEffect(enemyAt.x, enemyAt.y);
    const double damage = std::max(base * 1.5, 1.0);
    TalentHit(enemy, "SkillName7", damage, 170.0f);
    const Vec2 heroAt = HeroPos();
    StealLife(damage, {heroAt.x, heroAt.y - 30.0f}, 24, Text("SkillName7"));
  }
}

void Fight::TalentHit(Enemy& enemy, const char* nameKey, double damage, float textDrop) {
  const Vec2 enemyAt = EnemyPosNow();
  ShowHurt({enemyAt.x + 50.0f, enemyAt.y - textDrop},
           White24(Text(nameKey) + "-" + ChangeLongNumToStringK(damage)));
  enemy.UpdateEnemyHp(-damage);
}

}  // namespace quorvel
