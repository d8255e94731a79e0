// The fight view: one stage from opening to result. It owns the state machine (charge, swing,
// walk, over), the touch input, the scenery walk, the spawning of enemies, the hero's hit points,
// the floating combat texts and effect bursts, and quitting. The swing's resolution lives in
// hero_attack.cpp, the enemies' answer and the hero's defence in enemy.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/hurt_show.hpp"
#include "core/game_facts.hpp"
#include "core/game_parts.hpp"
#include "engine/scene.hpp"
#include "growth/hero_property.hpp"
#include "ui/view.hpp"

namespace quorvel {

class Enemy;
class FightResult;

enum class FightState : int32_t { PlayerTime = 0, HeroAtkTime = 1, MoveTime = 2, FightOver = 3 };

// Name of a state as the runner prints it.
const char* FightStateName(FightState state);

// Enemies of a stage: 2 on stages 1 and 2, 3 from stage 3 on.
int32_t FightEnemyNum(int32_t nowStage);

// Scenery index 0..4 of a stage. `skillJumpValue` is the stage-skip talent's value: at 4 (or 9)
// the tenth (or twentieth) stages show scenery 4 and every other stage scenery 0, as those are
// the only stages such a player fights; otherwise the five sceneries take turns.
int32_t FightSceneryIndex(int32_t nowStage, int32_t skillJumpValue);

// Overlap of the blade [reach - blade, reach] with the hit zone [distance - zone / 2,
// distance + zone / 2], in single precision.
float BladeOverlap(float reach, float blade, float distance, float zone);
// Hit percentage 0..100 of an overlap: rounded up, raised by the aim talent's bonus when it hit.
int32_t HitPercent(float overlap, float blade, float zone, int32_t rangeAdd);

// A random factor from `lo` to `hi` in steps of 0.01, truncated toward zero (single precision);
// FormatHundredths (text/formats.hpp) writes it.
float RandomHundredths(Random& random, float lo, float hi);

// Layout of the fight, in battlefield units (the battlefield, the effect layer and the
// floating-text layer share one transform: kBattleScale about kBattleOffset on the canvas, so
// that the hero and the farthest enemy both fit on screen).
//
// The swing reaches R = axe length / 3 past the hero's fists at x = kHeroPosX + kHeroHandAnchor.x =
// -300; enemies spawn at x in [-25, 275], so their distance D from the fists is 275 to 575. R grows
// 200 units per second of hold from 200, a bare tap. A hit is perfect (85 % or more) with the
// blade's end near the zone's far end, R = D + zone / 2: the first perfect hold is 0.50 s for
// the nearest ordinary enemy (zone 70, blade 70) and 2.00 s for the farthest, 0.42 s to 1.92 s
// for a boss (zone 105), 0.33 s to 2.03 s over every blade. A tap reaches 200 while the
// nearest zone begins at 275 - 52.5, so a tap never hits; the farthest zone ends at 627.5,
// within the longest reach, 650.
inline constexpr float kHeroPosX = -370.0f;
inline constexpr float kEnemyPosY = -194.3f;
// Hero (300 tall) and enemies (240 tall) stand on the same ground line.
inline constexpr float kHeroPosY = kEnemyPosY + 30.0f;
// The axe: image height at rest and at most, growth while held (image units per second), and
// the ratio of image height to reach.
inline constexpr float kAxeLengthMin = 600.0f;
inline constexpr float kAxeLengthMax = 1950.0f;
inline constexpr float kAxeGrowSpeed = 600.0f;
inline constexpr float kAxeTextureScaleMul = 3.0f;
// Enemies spawn at x in [pivot - range, pivot + range].
inline constexpr float kEnemyBirthPosXPivot = 125.0f;
inline constexpr float kEnemyBirthPosXRange = 150.0f;
inline constexpr float kHeroHpBarY = 170.0f;  // the hero's bar, above his centre
inline constexpr float kBattleScale = 0.85f;
inline constexpr Vec2 kBattleOffset{40.0f, 25.0f};

class Fight final : public View {
 public:
  // The fight keeps its own copy of the hero's attributes, taken as it opens.
  void Init(const GameParts* _parts, NodeHandle _fightResultViewArea, NodeHandle _effectArea,
            NodeHandle _hurtArea, const HeroProperty& _heroProperty);
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // Input and buttons.
  void TouchScreenBegin();
  void TouchScreenEnd();
  void ClickFightQuitBtn();
  void ClickQuitSureVieCancelBtn();
  void ClickQuitSureViewOkBtn();

  void ChangeFightState(FightState _fightState);
  // Changes the hero's hit points (negative for damage); 0 only refreshes the bar.
  void UpdateHeroHp(double hpAdd);
  // A floating text for the fighter nearest `pos` in the floating-text layer, now or after
  // `delay` seconds. It keeps the x of `pos` and rises from above that fighter's hit-point bar,
  // over the texts of the same fighter still near it, so that no text ever covers a bar.
  void ShowHurt(Vec2 pos, const std::string& _str, HurtStyle style = HurtStyle::Plain);
  void ShowHurt(Vec2 pos, const std::string& _str, float delay);
  void CreatSkillShiedEffect(float posX, float posY);
  void CreatSkillShied2Effect(float posX, float posY);
  void CreatSkillLightEffect(float posX, float posY);
  void CreatSkillWindEffect(float posX, float posY);
  void CreatSkillFireEffect(float posX, float posY);
  void UpdateCanAdsContinueTimes(int32_t addNum);
  FightResult* GetFightResultViewObj() const;
  void PlayHeroIdleAnim();
  void PlayHeroWalkAnim();
  void PlayHeroHitedAnim();
  void UpdateLeftEnemyNum();

  // The swing's resolution (hero_attack.cpp).
  void HeroAttack();
  // The enemy's answer and the hero's defence (enemy.cpp).
  void EnemyAttack();
  void ActiveSkillShield();
  void HurtedByEnemy(double _hurt);
  // The revive after a lost fight.
  void AdsSucessToFightLoseContinue();

  // Readers for the result view, the runner and the tests.
  FightState GetFightState() const { return fightState; }
  bool GetIsHeroAlive() const { return isHeroAlive; }
  double GetPropertyHpNow() const { return propertyHpNow; }
  double GetPropertyHpMax() const { return heroProperty.propertyHp; }
  int32_t GetLeftEnemyNum() const { return leftEnemyNum; }
  float GetAxeLengthNow() const { return axeLengthNow; }
  float GetAxeLengthMax() const { return axeLengthMax; }
  int32_t GetCanAdsContinueTimes() const { return canAdsContinueTimes; }
  int32_t GetSkillAttackRangeAdd() const { return skillAttackRangeAdd; }
  int32_t GetSkillShieldType() const { return skillShieldType; }
  int32_t GetSceneryIndex() const { return sceneryIndex; }
  Enemy* GetEnemy() const;
  // The hit percentage a swing released at `axeLength` would give the current enemy (0 without
  // one): what a player judges by eye, and what the runner's bot swings by.
  int32_t HitPercentAt(float axeLength) const;
  // What a swing at the current enemy measures, in battle units from the hero's fists: the hit
  // zone's near and far ends, the blade's length, the blade's reach now and what a second of
  // holding adds to it. A hit covers the zone with the blade's stretch [reach - blade, reach].
  struct SwingGeometry {
    float hitZoneNear, hitZoneFar, blade, reach, reachPerSecond;
  };
  std::optional<SwingGeometry> GetSwingGeometry() const;
  Vec2 HeroPos() const;
  Vec2 EnemyPosNow() const;  // the current enemy's local position, (0, 0) without one
  const std::string& BulletSprite(int32_t enemyTypeId) const;
  const std::string& EnemySprite(int32_t enemyTypeId) const;

  // Widgets and sprite lists, set by the template.
  NodeHandle fightLeftEnemyNumText;
  NodeHandle bgNear1, bgNear2, bgMiddle1, bgMiddle2, bgFar1, bgFar2;
  std::vector<std::string> bgNearSprite, bgMiddleSprite, bgFarSprite;
  NodeHandle battlefield;  // scenery, enemies and hero
  NodeHandle heroObj, axeObj, axeTrailObj, heroSpriteObj, heroHpBar;
  NodeHandle enemyArea;
  std::vector<std::string> enemySprite;   // body sprite prefix per look
  std::vector<std::string> bulletSprite;  // shot sprite per look
  NodeHandle quitSureView;
  // Effect templates: block, double block, lightning, tornado, wildfire. Each plays its clip
  // of the "fx" sprites once and goes after the clip's length.
  struct EffectClip {
    std::string name;    // of the burst's node
    AnimationClip clip;  // state, frames, length in seconds
    Vec2 size;
  };
  EffectClip skillShieldAnimClip, skillShield2AnimClip, skillLightAnimClip, skillWindAnimClip,
      skillFireAnimClip;
  NodeHandle guideText1, guideText2, quitDesText, quitCancelBtnText, quitOkBtnText;
  NodeHandle flashObj;  // a pale veil over the field, fading after a perfect hit
  // Revives offered per fight.
  int32_t canAdsContinueTimes = 1;

 private:
  friend struct FightProbe;  // tests set up exact situations through it

  void BgMove(float length);
  void HeroAttackFinished();
  void EnemyDie();
  void CreatAEnemy(bool isFirstEnemy);
  // Opens the result view after 1.5 s (a win, or a loss with or without a revive).
  void StartFightResult(bool isWin, bool canAdsContinue);
  void CreatEffect(const EffectClip& clip, float posX, float posY);
  void SetAxeLength(float length);
  void UpdatePlayerTime(float dt);
  void UpdateHeroAtkTime(float dt);
  void UpdateMoveTime(float dt);
  void PlayHeroAnim(const char* state);
  // Talent value at its stored level.
  int32_t SkillValue(int32_t skillId) const;
  // The swing's resolution, in its order (hero_attack.cpp).
  struct SwingDamage {
    double dealt;  // by the swing itself
    double base;   // what the attack talents build on
    bool isCrit = false;
  };
  // Hit percentage 0..100 of the blade over the enemy's hit zone at the axe's length `axeLength`.
  int32_t SwingHitPercent(const Enemy& enemy, float axeLength) const;
  // The enemy's hit zone, its centre's distance from the hero's fists, and the blade's length.
  struct SwingTarget {
    float distance, zone, blade;
  };
  SwingTarget TargetOf(const Enemy& enemy) const;
  std::string RatingText(int32_t d) const;
  // Attack at the hit percentage `d`, the critical roll, the stun roll, final damage, then the
  // rule of the axe in use.
  SwingDamage RollSwingDamage(Enemy& enemy, int32_t d);
  // The stun roll: a stunned enemy skips its next shot.
  void TryStun(Enemy& enemy);
  // The rule of the axe in use on the damage `h` so far.
  SwingDamage AxeRuleDamage(const Enemy& enemy, double h);
  // Heals a share of `damage` when the hero has life steal (at least 1; axe 4 steals a fifth
  // more), its text `label` + "+N" at `textAt`.
  void StealLife(double damage, Vec2 textAt, int textSize, const std::string& label);
  // Lightning, tornado and wildfire after a perfect hit, each building on `base`.
  void CastAttackTalents(Enemy& enemy, double base);
  // An attack talent's damage, its text `textDrop` units below the enemy's position.
  void TalentHit(Enemy& enemy, const char* nameKey, double damage, float textDrop);

  // --- State, in the game's order ---
  FightState fightState = FightState::PlayerTime;
  bool isHeroAlive = true;
  HeroProperty heroProperty;  // its propertyHp is the most hit points the hero can have
  double propertyHpNow = 0.0;
  int32_t axeUsedId = 0;
  AxeSignature axeSignature = AxeSignature::None;  // the axe in use's rule
  int32_t nowStage = 1;
  int32_t leftEnemyNum = 0;
  float moveDistanceNeed = 0.0f;
  float moveDistanceNow = 0.0f;
  float moveSpeedNear = 500.0f;  // units per second
  float moveSpeedMiddleFactor = 0.25f;
  float moveSpeedFarFactor = 0.05f;
  // Scenery positions when the walk began: near, middle, far, two pieces each.
  std::array<Vec2, 6> bgStartPos{};
  Vec2 enemyPos;
  Ref<Enemy> enemyObj;
  float heroAtkAngleNow = 0.0f;
  float heroAtkAngleNeed = 0.0f;
  float heroAtkEndStopTimeNow = 0.0f;
  float heroAtkEndStopTimeNeed = 0.0f;
  float axeTextureScaleMul = kAxeTextureScaleMul;
  float axeLengthMin = kAxeLengthMin;
  float axeLengthNow = kAxeLengthMin;
  float axeLengthMax = kAxeLengthMax;
  bool isChangingAxeLength = false;
  double enemyHp = 0.0;
  double enemyAtk = 0.0;
  double enemyBossHp = 0.0;
  double enemyBossAtk = 0.0;
  float enemyBirthPosXPivot = kEnemyBirthPosXPivot;
  float enemyBirthPosXRange = kEnemyBirthPosXRange;
  float moveLength = 500.0f;
  bool canHeroAttack = false;
  bool isHeroAttackFinished = false;
  int32_t heroAlreadyAttackTimes = 0;
  int32_t heroLeastOneHpLeftTimes = 1;
  int32_t heroLeastPercentHpLeftTimes = 2;
  int32_t skillAttackRangeAdd = 0;
  int32_t skillShieldType = 0;
  int32_t lastEnemyTypeId = 1;
  Ref<FightResult> fightResultViewObj;

  // Where the last floating text of a fighter started, so that the next one starts above it.
  struct TextLane {
    float top = 0.0f;    // its top edge, in floating-text units
    double time = -1e9;  // scene time it started
  };
  TextLane heroTextLane, enemyTextLane;
  // A perfect hit lights the field for a moment.
  void FlashPerfectHit();

  NodeHandle fightResultViewArea, effectArea, hurtArea;
  int32_t sceneryIndex = 0;
  TimerId resultTimer = 0;
};

// Builds the fight view in `parent`; its quit confirmation is built in `resultArea`, above the
// fight (the view destroys it when it goes).
Fight& CreateFightView(Scene& scene, NodeHandle parent, NodeHandle resultArea);

}  // namespace quorvel
