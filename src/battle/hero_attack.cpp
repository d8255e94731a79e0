// The hero's swing, resolved once when the chop reaches level: where the blade lies over the
// enemy's hit zone, the rating of the hit, the damage with critical, stun, final damage and the
// rules of the twelve axes, life steal, and the three attack talents on a perfect hit.
#include <algorithm>
#include <cmath>

#include "art/art.hpp"
#include "battle/enemy.hpp"
#include "battle/fight.hpp"
#include "growth/skill_ids.hpp"
#include "text/formats.hpp"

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
  return White30(language->GetLanguageText(key, std::to_string(d)));
}

void Fight::HeroAttack() {
  Enemy* enemy = GetEnemy();
  if (!enemy) return;
  Random& random = gameControl->services().random;
  const Vec2 enemyAt = EnemyPosNow();
  const Vec2 heroAt = HeroPos();
  const Node* axe = scene().Get(axeObj);

  // Reach and overlap.
  const float reach = axeLengthNow / axeTextureScaleMul;
  const float blade = AxeBladeLength(axeUsedId);
  const float zone = enemy->GetEnemyHurtLength();
  const float distance = enemyAt.x - (heroAt.x + (axe ? axe->position.x : 0.0f));
  const int32_t d =
      HitPercent(BladeOverlap(reach, blade, distance, zone), blade, zone, skillAttackRangeAdd);

  if (d == 0) {
    ShowHurt(enemyAt, "<color=#FFFFFF><size=30>-0\n" +
                          language->GetLanguageText("fightRangeLevel1") + "</size></color>");
    return;
  }
  const std::string rating = RatingText(d);
  double h = heroProperty.propertyAtk * d / 100.0;

  // Critical: by chance, or the first swing at each enemy with axe 11.
  std::string critPrefix;
  const int32_t r1 = random.Range(0, 100);
  if (r1 < heroProperty.propertyCrit || (axeUsedId == 11 && heroAlreadyAttackTimes == 1)) {
    critPrefix = "<color=#FFFFFF><size=30>" + language->GetLanguageText("fightHurtShowCrit") +
                 " </size></color>";
    h *= static_cast<double>(1.5f + static_cast<float>(heroProperty.propertyCritHurt) / 100.0f);
  }

  // Stun: the enemy skips its next shot.
  if (enemy->GetEnemyIsAlive() && heroProperty.propertyStun != 0) {
    const int32_t r2 = random.Range(0, 100);
    if (r2 < heroProperty.propertyStun) {
      enemy->UpdateEnemyStunTimeLeft(1);
      ShowHurt(enemyAt,
               "<color=#EA6359><size=24>" + language->GetLanguageText("fightStunShow") +
                   "</size></color>",
               0.35f);
    }
  }

  h *= static_cast<double>(1.0f + static_cast<float>(heroProperty.propertyFinalHurt) / 100.0f);

  // The axe's own rule; `base` is what the attack talents build on.
  double dealt = h;
  double base = h;
  switch (axeUsedId) {
    case 0:
      if (GetPropertyHpMax() > 0.0)
        h *= 1.0 + (GetPropertyHpMax() - propertyHpNow) / GetPropertyHpMax();
      dealt = base = h;
      break;
    case 2: {
      const float m = RandomHundredths(random, 1.0f, 10.0f);
      ShowHurt(enemyAt, "<color=#FFFFFF><size=24>X" + FormatHundredths(m) + " </size></color>",
               0.2f);
      h *= static_cast<double>(m);
      dealt = base = h;
      break;
    }
    case 3:
      dealt = h + enemy->GetEnemyHpMax() * static_cast<double>(0.15f);
      base = h;
      break;
    case 5:
      if (enemy->GetEnemyStunTimeLeft() >= 1) h *= 2.0;
      dealt = base = h;
      break;
    case 6: {
      const double hpMax = enemy->GetEnemyHpMax();
      const float lost = hpMax > 0.0 ? static_cast<float>(hpMax - enemy->GetEnemyHpNow()) /
                                           static_cast<float>(hpMax)
                                     : 0.0f;
      h *= static_cast<double>(1.0f + std::max(0.2f, lost));
      dealt = base = h;
      break;
    }
    default:
      break;
  }

  // The main hit.
  ShowHurt(enemyAt, critPrefix + White30("-" + ChangeLongNumToStringK(dealt)) + "\n" + rating);
  enemy->UpdateEnemyHp(-dealt);
  enemy->PlayHitedAnim();

  // Life steal.
  auto lifeSteal = [&](double damage) {
    double heal = damage * heroProperty.propertyVampiric / 10000.0;
    if (axeUsedId == 4) heal *= static_cast<double>(1.2f);
    return std::max(heal, 1.0);
  };
  if (heroProperty.propertyVampiric != 0) {
    const double heal = lifeSteal(dealt);
    UpdateHeroHp(heal);
    ShowHurt(heroAt, Green(30, "+" + ChangeLongNumToStringK(heal)));
  }

  if (d < kPerfectHit) return;

  // Lightning, on every perfect hit once learnt.
  if (gameControl->GetSkillLevel(kSkillLightning) != 0) {
    CreatSkillLightEffect(enemyAt.x, enemyAt.y + 150.0f);
    const double damage = std::max(
        base * static_cast<double>(static_cast<float>(SkillValue(kSkillLightning)) * 0.01f), 1.0);
    ShowHurt(
        {enemyAt.x + 50.0f, enemyAt.y - 110.0f},
        White24(language->GetLanguageText("SkillName1") + "-" + ChangeLongNumToStringK(damage)));
    enemy->UpdateEnemyHp(-damage);
  }

  // Tornado, by chance.
  if (gameControl->GetSkillLevel(kSkillTornado) != 0) {
    const int32_t r3 = random.Range(0, 100);
    if (r3 < SkillValue(kSkillTornado)) {
      CreatSkillWindEffect(enemyAt.x, enemyAt.y);
      const double damage = std::max(base, 1.0);
      ShowHurt(
          {enemyAt.x + 50.0f, enemyAt.y - 140.0f},
          White24(language->GetLanguageText("SkillName4") + "-" + ChangeLongNumToStringK(damage)));
      enemy->UpdateEnemyHp(-damage);
    }
  }

  // Wildfire, by chance; its damage steals life too.
  if (gameControl->GetSkillLevel(kSkillWildfire) != 0) {
    const int32_t r4 = random.Range(0, 100);
    if (r4 >= SkillValue(kSkillWildfire)) return;
    CreatSkillFireEffect(enemyAt.x, enemyAt.y);
    const double damage = std::max(base * 1.5, 1.0);
    ShowHurt(
        {enemyAt.x + 50.0f, enemyAt.y - 170.0f},
        White24(language->GetLanguageText("SkillName7") + "-" + ChangeLongNumToStringK(damage)));
    enemy->UpdateEnemyHp(-damage);
    if (heroProperty.propertyVampiric != 0) {
      const double heal = lifeSteal(damage);
      UpdateHeroHp(heal);
      ShowHurt({heroAt.x, heroAt.y - 30.0f}, Green(24, language->GetLanguageText("SkillName7") +
                                                           "+" + ChangeLongNumToStringK(heal)));
    }
  }
}

}  // namespace quorvel
