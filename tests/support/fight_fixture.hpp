// A game with a fight open, and a probe into the fight for setting up exact situations: the
// hero's numbers, the axe's length, where the enemy stands.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art/art.hpp"
#include "battle/enemy.hpp"
#include "battle/fight.hpp"
#include "battle/fight_control.hpp"
#include "battle/fight_result.hpp"
#include "battle/hurt_show.hpp"
#include "core/game_facts.hpp"
#include "support/game_fixture.hpp"

namespace quorvel {

struct FightProbe {
  Fight& f;
  double& hpNow() { return f.propertyHpNow; }
  double& hpMax() { return f.heroProperty.propertyHp; }
  double& atk() { return f.heroProperty.propertyAtk; }
  int32_t& crit() { return f.heroProperty.propertyCrit; }
  int32_t& critHurt() { return f.heroProperty.propertyCritHurt; }
  int32_t& vampiric() { return f.heroProperty.propertyVampiric; }
  int32_t& dodge() { return f.heroProperty.propertyDodge; }
  int32_t& dmgReduce() { return f.heroProperty.propertyDmgReduce; }
  int32_t& finalHurt() { return f.heroProperty.propertyFinalHurt; }
  int32_t& stun() { return f.heroProperty.propertyStun; }
  // Fights on with axe `id` and its rule.
  void UseAxe(int32_t id) {
    f.axeUsedId = id;
    f.axeSignature = AxeSignatureOf(id);
  }
  int32_t& rangeAdd() { return f.skillAttackRangeAdd; }
  int32_t& shieldType() { return f.skillShieldType; }
  int32_t& attackTimes() { return f.heroAlreadyAttackTimes; }
  int32_t& lastEnemyTypeId() { return f.lastEnemyTypeId; }
  int32_t& leftEnemyNum() { return f.leftEnemyNum; }
  float& moveDistanceNow() { return f.moveDistanceNow; }
  float& moveDistanceNeed() { return f.moveDistanceNeed; }
  void SetAxeLength(float length) { f.SetAxeLength(length); }
  void HeroAttack() { f.HeroAttack(); }
  void CreatAEnemy(bool isFirstEnemy) { f.CreatAEnemy(isFirstEnemy); }
  const std::array<Vec2, 6>& bgStartPos() const { return f.bgStartPos; }
};

namespace testing {

class FightFixture : public GameFixture {
 protected:
  // Opens a fight from the main screen and runs its first frame.
  void OpenFight() {
    Tap("ClickToShowFightView");
    ASSERT_NE(fight(), nullptr);
  }
  // The talents that each add a floating text of their own to a hit.
  static constexpr std::array<int32_t, 3> kAttackTalents{kSkillLightning, kSkillTornado,
                                                         kSkillWildfire};
  // A fight at stage 30 with every attack talent at level 30, and a hero that outlasts the
  // enemy's answers: every kind of floating text, with numbers an hour of play gives.
  void OpenFightWithEveryAttackTalent() {
    Set("nowStage", "30");
    for (const int32_t skill : kAttackTalents) Set("skillLevel", "30", skill);
    Restart();
    OpenFight();
    probe().hpMax() = probe().hpNow() = 1e9;
    probe().vampiric() = 500;
  }
  Fight* fight() { return gc().battle().GetFightViewObj(); }
  FightProbe probe() { return FightProbe{*fight()}; }
  Enemy* enemy() { return fight()->GetEnemy(); }
  // Moves the current enemy to x (its hit zone is centred there).
  void PlaceEnemy(float x) { enemy()->self().position.x = x; }
  // The texts of the floating texts on screen, oldest first.
  std::vector<std::string> HurtTexts() {
    std::vector<std::string> texts;
    for (NodeHandle h : scene().FindAll("HurtShow")) texts.push_back(scene().At(h).label->text);
    return texts;
  }
  bool HasHurtText(const std::string& text) {
    for (const std::string& t : HurtTexts()) {
      if (t == text) return true;
    }
    return false;
  }
  // Drops every floating text, so that a step's texts can be read alone.
  void ClearHurtTexts() {
    for (NodeHandle h : scene().FindAll("HurtShow")) scene().Destroy(h);
  }
  // Holds the finger for `frames` frames and lifts it: the axe grows for that many frames.
  void Swing(int frames) {
    const Vec2 at = scene().WorldCenter(Find("Fight/TouchScreen"));
    scene().PointerDown(at);
    Frames(frames);
    scene().PointerUp(at);
    Frames(1);
  }
  // Frames to hold so that the blade's end lies 5 units inside the far end of the enemy's zone
  // (a perfect hit for every blade and zone): the axe grows 10 image units a frame at 60 fps.
  int PerfectFrames() {
    const float distance = enemy()->self().position.x - (kHeroPosX + kHeroHandAnchor.x);
    const float reach = distance + enemy()->GetEnemyHurtLength() / 2.0f - 5.0f;
    return static_cast<int>(std::lround((reach * kAxeTextureScaleMul - kAxeLengthMin) / 10.0f));
  }
  // Runs frames while the swing is being animated and resolved.
  void UntilSwingEnds(int limit = 600) {
    for (int i = 0; i < limit && fight()->GetFightState() == FightState::HeroAtkTime; ++i) {
      Frames(1);
    }
  }
  // Runs frames until the fight is back waiting for the player (or over), at most `limit`.
  void UntilPlayerTime(int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      const FightState s = fight()->GetFightState();
      if (s == FightState::PlayerTime || s == FightState::FightOver) return;
      Frames(1);
    }
  }
};

}  // namespace testing
}  // namespace quorvel
