// The hero attribute block: recomputed from the axes, their levels and random properties, the axe
// in use and the shop buff. Also the balance tables it reads.
#include "growth/hero_property.hpp"

#include <algorithm>
#include <array>

#include "core/save_ledger.hpp"
#include "economy/shop_control.hpp"
#include "growth/axe_control.hpp"
#include "growth/axe_facts.hpp"
#include "growth/axes_state.hpp"

namespace quorvel {

namespace {

// Indexed by quality 0..12 (0 is never produced). Percent, except life steal in hundredths of a
// percent.
constexpr std::array<int32_t, kQualityCount + 1> kPropertyHpTable = {
    0, 6, 12, 20, 40, 80, 150, 300, 500, 1000, 2000, 4000, 8000};
constexpr std::array<int32_t, kQualityCount + 1> kPropertyVampiricTable = {
    0, 60, 80, 100, 120, 130, 140, 150, 160, 170, 180, 190, 200};
constexpr std::array<int32_t, kQualityCount + 1> kPropertySmallTable = {0, 2,  3,  4,  6,  7, 8,
                                                                        9, 10, 11, 12, 13, 14};
constexpr std::array<int32_t, kQualityCount + 1> kPropertyHelpTable = {
    0, 3, 6, 10, 20, 40, 75, 150, 250, 500, 1000, 2000, 4000};
// Signature bonuses: what an axe adds to an attribute while it is in use (units as above).
struct SignatureBonus {
  int32_t axeId;
  int32_t HeroProperty::*attribute;
  int32_t amount;
};
constexpr SignatureBonus kSignatureBonuses[] = {
    {kAxeShock, &HeroProperty::propertyStun, 5},
    {kAxeObsidian, &HeroProperty::propertyDmgReduce, 5},
    {kAxeWhirlwind, &HeroProperty::propertyVampiric, 100},
    {kAxeDemon, &HeroProperty::propertyDodge, 5},
};
// The property types that add their table's entry at the entry's quality to one attribute.
struct AttributeProperty {
  PropertyType type;
  int32_t HeroProperty::*attribute;
  int32_t (*table)(int32_t quality);
};
constexpr AttributeProperty kAttributeProperties[] = {
    {PropertyType::Vampiric, &HeroProperty::propertyVampiric,
     &AxeControl::GetPropertyVampiricTable},
    {PropertyType::Dodge, &HeroProperty::propertyDodge, &AxeControl::GetPropertyDodgeTable},
    {PropertyType::DmgReduce, &HeroProperty::propertyDmgReduce,
     &AxeControl::GetPropertyDmgReduceTable},
    {PropertyType::FinalHurt, &HeroProperty::propertyFinalHurt,
     &AxeControl::GetPropertyFinalHurtTable},
    {PropertyType::Stun, &HeroProperty::propertyStun, &AxeControl::GetPropertyStunTable},
};

int32_t QualityEntry(const std::array<int32_t, kQualityCount + 1>& table, int32_t quality) {
  return quality >= 0 && quality <= kQualityCount ? table[quality] : 0;
}
float Percent(int32_t value) {
  return static_cast<float>(value) / 100.0f;
}

}  // namespace

int32_t AxeControl::GetAxeUnlockStageTable(int32_t propertyStage, int32_t axeId) {
  return AxeUnlockStage(propertyStage, axeId);
}
int32_t AxeControl::GetPropertyHpTable(int32_t q) {
  return QualityEntry(kPropertyHpTable, q);
}
int32_t AxeControl::GetPropertyAtkTable(int32_t q) {
  return QualityEntry(kPropertyHpTable, q);
}
int32_t AxeControl::GetPropertyVampiricTable(int32_t q) {
  return QualityEntry(kPropertyVampiricTable, q);
}
int32_t AxeControl::GetPropertyDodgeTable(int32_t q) {
  return QualityEntry(kPropertySmallTable, q);
}
int32_t AxeControl::GetPropertyDmgReduceTable(int32_t q) {
  return QualityEntry(kPropertySmallTable, q);
}
int32_t AxeControl::GetPropertyFinalHurtTable(int32_t q) {
  return QualityEntry(kPropertySmallTable, q);
}
int32_t AxeControl::GetPropertyStunTable(int32_t q) {
  return QualityEntry(kPropertySmallTable, q);
}
int32_t AxeControl::GetPropertyHpHelpTable(int32_t q) {
  return QualityEntry(kPropertyHelpTable, q);
}
int32_t AxeControl::GetPropertyAtkHelpTable(int32_t q) {
  return QualityEntry(kPropertyHelpTable, q);
}
float AxeControl::GetPropertyHpFactorTable(int32_t axeId) {
  const AxeRow* row = AxeRowOf(axeId);
  return row ? row->hpFactor : 0.0f;
}
float AxeControl::GetPropertyAtkFactorTable(int32_t axeId) {
  const AxeRow* row = AxeRowOf(axeId);
  return row ? row->atkFactor : 0.0f;
}

void AxeControl::InitHeroProperty() {
  HeroProperty h;

  // Levels of unlocked axes, and help properties wherever they sit.
  for (int32_t id = 0; id < kAxeCount; ++id) {
    if (!IsAxeUnlocked(save().GetNowStage(), id)) continue;
    h.axeLevelTotal += state.axeLevel[id];
    const int32_t cap = AxeQualityCap(save().GetNowStage(), id);
    for (int32_t i = 0; i < CountedPropertyEntries(state.axeProperty[id]); ++i) {
      const PropertyEntry entry = PropertyEntryAt(state.axeProperty[id], i);
      if (entry.type() != PropertyType::HpAndAtkHelp) continue;
      const int32_t q = std::min(entry.quality, cap);
      h.propertyHpHelp += GetPropertyHpHelpTable(q);
      h.propertyAtkHelp += GetPropertyAtkHelpTable(q);
    }
  }

  // Base values of the axe in use, each product in single precision.
  const int32_t u = std::clamp(state.axeUsedId, 0, kAxeCount - 1);
  const float levels = static_cast<float>(h.axeLevelTotal);
  const double baseHp = GetPropertyHpFactorTable(u) * levels;
  const double baseAtk = GetPropertyAtkFactorTable(u) * levels;
  h.propertyHp = baseHp;
  h.propertyAtk = baseAtk;

  // The axe's signature bonus.
  for (const SignatureBonus& bonus : kSignatureBonuses) {
    if (bonus.axeId == u) h.*bonus.attribute += bonus.amount;
  }

  // The in-use axe's own properties (its help properties were counted above).
  const int32_t cap = AxeQualityCap(save().GetNowStage(), u);
  for (int32_t i = 0; i < CountedPropertyEntries(state.axeProperty[u]); ++i) {
    const PropertyEntry entry = PropertyEntryAt(state.axeProperty[u], i);
    const int32_t q = std::min(entry.quality, cap);
    if (entry.type() == PropertyType::HpAndAtk) {
      h.propertyHp += baseHp * Percent(GetPropertyHpTable(q));
      h.propertyAtk += baseAtk * Percent(GetPropertyAtkTable(q));
    }
    for (const AttributeProperty& property : kAttributeProperties) {
      if (property.type == entry.type()) h.*property.attribute += property.table(q);
    }
  }

  // Help totals, then the shop buff multiplies everything.
  const float m = 1.0f + 0.05f * static_cast<float>(shop().GetShopBuffLevel());
  h.propertyHp = (h.propertyHp + baseHp * Percent(h.propertyHpHelp)) * m;
  h.propertyAtk = (h.propertyAtk + baseAtk * Percent(h.propertyAtkHelp)) * m;
  heroProperty = h;
}

}  // namespace quorvel
