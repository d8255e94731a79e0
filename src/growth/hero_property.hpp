// The hero attribute block: what the axes (their levels and properties, the axe in use) and the
// shop buff give the hero. AxeControl::InitHeroProperty recomputes it; a fight copies it when it
// opens and fights with that copy.
#pragma once

#include <cstdint>

namespace quorvel {

struct HeroProperty {
  int64_t axeLevelTotal = 0;  // levels of the unlocked axes
  double propertyHp = 0.0;    // hit points, a fight's maximum
  double propertyAtk = 0.0;
  int32_t propertyCrit = 0;       // percent chance of a critical hit
  int32_t propertyCritHurt = 0;   // percent added to a critical hit's factor of 1.5
  int32_t propertyVampiric = 0;   // life steal, hundredths of a percent of the damage dealt
  int32_t propertyDodge = 0;      // percent chance
  int32_t propertyDmgReduce = 0;  // percent off every shot
  int32_t propertyFinalHurt = 0;  // percent added to every swing's damage
  int32_t propertyStun = 0;       // percent chance
  // Help totals from the help properties of every unlocked axe; hit points and attack add this
  // percent of their base values.
  int32_t propertyHpHelp = 0;
  int32_t propertyAtkHelp = 0;
  int32_t propertyCritHelp = 0;
  int32_t propertyCritHurtHelp = 0;
};

// Calls visit(name, value) for every field of the block, in declaration order, named as above
// (the runner's `state` prints the block this way).
template <class Visitor>
void VisitHeroProperty(const HeroProperty& h, Visitor&& visit) {
  visit("axeLevelTotal", h.axeLevelTotal);
  visit("propertyHp", h.propertyHp);
  visit("propertyAtk", h.propertyAtk);
  visit("propertyCrit", h.propertyCrit);
  visit("propertyCritHurt", h.propertyCritHurt);
  visit("propertyVampiric", h.propertyVampiric);
  visit("propertyDodge", h.propertyDodge);
  visit("propertyDmgReduce", h.propertyDmgReduce);
  visit("propertyFinalHurt", h.propertyFinalHurt);
  visit("propertyStun", h.propertyStun);
  visit("propertyHpHelp", h.propertyHpHelp);
  visit("propertyAtkHelp", h.propertyAtkHelp);
  visit("propertyCritHelp", h.propertyCritHelp);
  visit("propertyCritHurtHelp", h.propertyCritHurtHelp);
}

}  // namespace quorvel
