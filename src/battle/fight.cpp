// The fight view's flow: opening and initialising a fight, the state machine and its frame
// work, touch input, the scenery walk, enemy spawning and counting, the hero's hit points,
// floating texts, effect bursts, the result sequence, quitting, the revive and teardown.
#include "battle/fight.hpp"

#include <algorithm>
#include <cmath>

#include "art/art.hpp"
#include "battle/bullet.hpp"
#include "battle/enemy.hpp"
#include "battle/fight_control.hpp"
#include "battle/fight_result.hpp"
#include "battle/hurt_show.hpp"
#include "core/game_facts.hpp"
#include "core/game_parts.hpp"
#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "economy/shop_control.hpp"
#include "engine/animation.hpp"
#include "engine/builder.hpp"
#include "growth/axe_control.hpp"
#include "growth/skill_control.hpp"
#include "text/formats.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/sound.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

// Enemies per stage: rows of (lowest stage, enemies), the last row not above the stage counts.
constexpr int32_t kEnemyNumTable[][2] = {{0, 2}, {3, 3}, {5, 3}, {10, 3}};

constexpr float kSwingSpeed = 360.0f;   // degrees per second, on top of the 1.25 per frame
constexpr float kSwingAccel = 1.25f;    // the swing speeds up by this factor every frame
constexpr float kSwingAngle = 90.0f;    // degrees, a chop from upright to level
constexpr float kSwingEndStop = 0.25f;  // seconds the end pose is held
// A piece whose left edge reaches -2000 ends at -500, where its partner begins. Moving it on by
// 3000 puts it at 1000, exactly where the partner ends, so the two stay one width of 1500 apart.
constexpr float kSceneryWrapAt = -2000.0f;
constexpr float kSceneryWrapBy = 3000.0f;  // two pieces of 1500 laid end to end
constexpr float kResultDelay = 1.5f;       // seconds from the decision to the result view
constexpr float kHeroTextDelay = 0.35f;
constexpr float kEnemyDieTextDelay = 0.1f;
constexpr float kBossHurtLength = 105.0f;
// Scenery textures as drawn: near, middle, far.
constexpr Vec2 kScenerySize[3] = {{1500, 300}, {1500, 500}, {1500, 700}};
constexpr float kEnemyHurtLength = 70.0f;
constexpr float kHurtTextSpeed = 200.0f;  // units per second a floating text rises
constexpr float kHurtTextGap = 8.0f;      // between a bar and a text, and between two texts
constexpr double kHurtTextLife = 1.0;     // seconds a floating text is shown
constexpr uint8_t kFlashAlpha = 150;      // a perfect hit's flash at its brightest
constexpr float kFlashTime = 0.18f;       // seconds it takes to fade

std::string Red24(const std::string& text) {
  return "<color=#EA6359><size=24>" + text + "</size></color>";
}

// A burst that plays its clip once and goes when the clip has run.
class EffectBurst final : public Behaviour {
 public:
  explicit EffectBurst(float length) : left_(length) {}
  // The burst lives as long as the clip length given to the constructor, counted down here and not
  // read from the animator.
  void Update(float dt) override {
    Node& node = self();
    if (node.animator && node.image) StepSpriteAnimation(*node.animator, *node.image, dt);
    left_ -= dt;
    // This stays the last statement, because it destroys the node that this behaviour is attached
    // to.
    if (left_ <= 0.0f) scene().Destroy(this->node());
  }

 private:
  float left_;
};

}  // namespace

const char* FightStateName(FightState state) {
  switch (state) {
    case FightState::PlayerTime:
      return "PlayerTime";
    case FightState::HeroAtkTime:
      return "HeroAtkTime";
    case FightState::MoveTime:
      return "MoveTime";
    case FightState::FightOver:
      return "FightOver";
  }
  // Reached just for a value outside the four states. With no default case above, a compiler can
  // warn when a new state is left out.
  return "";
}

// Searches from the last row down, so the first row not above the stage is the highest one that
// fits. Stage 4 skips the rows of 10 and 5 and takes row 3, giving 3 enemies; stage 2 falls to row
// 0 and gets 2. The rows must stay sorted by stage.
int32_t FightEnemyNum(int32_t stage) {
  for (int i = static_cast<int>(std::size(kEnemyNumTable)) - 1; i >= 0; --i) {
    if (kEnemyNumTable[i][0] <= stage) return kEnemyNumTable[i][1];
  }
  // A negative stage matches no row and gets the count of the first one.
  return kEnemyNumTable[0][1];
}

// The result is 0 to 4. By default the sceneries take turns every five stages: stage 1 gives 0,
// stage 5 gives 4, stage 6 gives 0 again. A jump value of 4 or 9 replaces this turn with scenery 4
// on multiples of 10 or 20 and scenery 0 elsewhere.
int32_t FightSceneryIndex(int32_t stage, int32_t skillJumpValue) {
  if (skillJumpValue == 4) return stage % 10 == 0 ? 4 : 0;
  if (skillJumpValue == 9) return stage % 20 == 0 ? 4 : 0;
  // In 64 bits: an edited save can hold the lowest stage there is.
  const int64_t i = (int64_t{stage} - 1) % 5;
  // The remainder takes the sign of the stage, so it is lifted back into range: stage 0 gives -1
  // and becomes 4, stage -3 gives -4 and becomes 1.
  return static_cast<int32_t>(i < 0 ? i + 5 : i);
}

// --- Opening ---

void FightControl::ClickToShowFightView() {
  sound().PlayEffectMusic(EffectMusicType::ClickBtn);
  // A second click while a fight is open still makes the sound but builds nothing and leaves the
  // running fight's property alone.
  if (fightViewObj) return;
  shop().UpdateShopBuffLevel(0);
  // Has to come before GetHeroProperty below, whose result the new fight starts from.
  axes().InitHeroProperty();
  // Effects and floating texts are placed in battlefield units.
  for (NodeHandle layer : {mainScreen().effectArea, mainScreen().hurtArea}) {
    if (Node* node = scene().Get(layer)) {
      node->position = kBattleOffset;
      node->scale = {kBattleScale, kBattleScale};
    }
  }
  Fight& fight =
      CreateFightView(scene(), mainScreen().fightViewArea, mainScreen().fightResultViewArea);
  // The reference is stored before Init, so GetFightViewObj already finds the fight while it is
  // being initialised.
  fightViewObj = Ref<Fight>(&scene(), fight.node());
  fight.Init(parts(), mainScreen().fightResultViewArea, mainScreen().effectArea,
             mainScreen().hurtArea, axes().GetHeroProperty());
}

Fight* FightControl::GetFightViewObj() const {
  return fightViewObj.get();
}

void Fight::Init(const GameParts* _parts, NodeHandle _fightResultViewArea, NodeHandle _effectArea,
                 NodeHandle _hurtArea, const HeroProperty& _heroProperty) {
  // Init fills in what Start relies on: the enemy count, the hero's hit points and the enemies'
  // strength. It has to run before Start, which spawns the first enemy from these values.
  View::Init(_parts);
  fightResultViewArea = _fightResultViewArea;
  effectArea = _effectArea;
  hurtArea = _hurtArea;
  heroProperty = _heroProperty;
  propertyHpNow = heroProperty.propertyHp;
  // The id goes on to choose the signature, sprite, blade length and trail colour, so one outside
  // the range is moved to the first or last axe.
  axeUsedId = std::clamp(axes().GetAxeUsedId(), 0, kAxeCount - 1);
  axeSignature = AxeSignatureOf(axeUsedId);
  nowStage = save().GetNowStage();
  // The count includes the enemy now standing, so the boss is the one that spawns when it reads 1.
  leftEnemyNum = FightEnemyNum(nowStage);

  sceneryIndex = FightSceneryIndex(nowStage, SkillValue(kSkillStageJump));
  const NodeHandle pieces[6] = {bgNear1, bgNear2, bgMiddle1, bgMiddle2, bgFar1, bgFar2};
  const std::vector<std::string>* lists[3] = {&bgNearSprite, &bgMiddleSprite, &bgFarSprite};
  for (int i = 0; i < 6; ++i) {
    // Halving the index pairs the pieces with their layer: 0 and 1 are near, 2 and 3 middle, 4 and
    // 5 far.
    const std::vector<std::string>& list = *lists[i / 2];
    Node* piece = scene().Get(pieces[i]);
    if (!piece || list.empty()) continue;
    // The scenery index is 0 to 4, so the conversion to an unsigned size is harmless, and a
    // shorter list repeats its last sprite.
    piece->image->sprite = list[std::min<size_t>(sceneryIndex, list.size() - 1)];
    piece->size = kScenerySize[i / 2];
  }

  // Sets axeLengthNow, which the trail's position below is worked out from.
  SetAxeLength(axeLengthMin);
  if (Node* axe = scene().Get(axeObj)) axe->image->sprite = MainAxeSpriteName(axeUsedId);
  if (Node* trail = scene().Get(axeTrailObj)) {
    const float blade = AxeBladeLength(axeUsedId);
    // The axe node is drawn scaled down, so the blade length is multiplied up to the node's own
    // units. A blade of 60 with a multiplier of 3 puts the trail 90 below the tip, the middle of
    // the blade.
    trail->position = {0.0f, axeLengthNow - 0.5f * blade * axeTextureScaleMul};
    // The trail is as wide as the blade is long, in canvas units.
    trail->trail->startWidth = trail->trail->endWidth = blade;
    trail->trail->startColor = AxeTrailColor(axeUsedId);
  }

  const EnemyStrength strength = StageEnemyStrength(nowStage);
  enemyHp = strength.hp;
  enemyAtk = strength.atk;
  enemyBossHp = strength.bossHp;
  enemyBossAtk = strength.bossAtk;

  skillAttackRangeAdd = skills().GetSkillValue(kSkillAim);
}

void Fight::Start() {
  scene().SetText(guideText1, Text("FightGuide1"));
  scene().SetText(guideText2, Text("FightGuide2"));
  scene().SetText(quitDesText, Text("FightQuitDes"));
  scene().SetText(quitCancelBtnText, Text("FightQuitCancelBtn"));
  scene().SetText(quitOkBtnText, Text("FightQuitOkBtn"));
  UpdateLeftEnemyNum();
  // Adding 0 changes no hit points and just draws the bar for the value that Init set.
  UpdateHeroHp(0);
  // The first enemy stands within reach at once, as no walk comes before it.
  CreatAEnemy(true);
  sound().PlayBgMusic(BgMusicType::Fight);
}

int32_t Fight::SkillValue(int32_t skillId) const {
  return SkillControl::GetSkillValueAtLevel(skillId, skills().GetSkillLevel(skillId));
}

// --- State machine ---

void Fight::ChangeFightState(FightState _fightState) {
  // The new state is stored first, then its entry work runs once. The per-frame work is in Update,
  // which picks it by this value.
  fightState = _fightState;
  switch (fightState) {
    case FightState::PlayerTime:
      PlayHeroIdleAnim();
      break;
    case FightState::HeroAtkTime:
      if (Node* trail = scene().Get(axeTrailObj)) trail->active = true;
      // These two flags make the blow and the end of the swing happen once per swing. The angles
      // and the hold time must already be set, as TouchScreenEnd does before it changes the state.
      canHeroAttack = true;
      isHeroAttackFinished = false;
      // Counts the swings at the current enemy; EnemyDie sets it back to 0.
      ++heroAlreadyAttackTimes;
      sound().PlayEffectMusic(EffectMusicType::Attack);
      break;
    case FightState::MoveTime:
      // Starts the walk from distance 0, so entering this state again in the middle of a walk
      // would begin the whole length anew.
      BgMove(moveLength);
      if (Node* guide = scene().Get(guideText1)) guide->active = false;
      PlayHeroWalkAnim();
      break;
    case FightState::FightOver:
      break;
  }
}

void Fight::Update(float dt) {
  // The state's own work comes first and may change the state. The animations and the flash below
  // run in every state, also after the fight is decided.
  switch (fightState) {
    case FightState::PlayerTime:
      UpdatePlayerTime(dt);
      break;
    case FightState::HeroAtkTime:
      UpdateHeroAtkTime(dt);
      break;
    case FightState::MoveTime:
      UpdateMoveTime(dt);
      break;
    case FightState::FightOver:
      break;
  }
  StepSpriteAnimations(scene(), node(), dt);
  if (Node* flash = scene().Get(flashObj); flash && flash->active) {
    // At 60 frames a second this is about 13.9 a frame. With the cut to whole numbers the alpha
    // runs 150, 136, 122 and so on, and reaches 0 in the eleventh frame.
    const float fade = static_cast<float>(kFlashAlpha) * dt / kFlashTime;
    // At least 1 is taken off each frame, even when dt is 0, so the fade cannot stall.
    const float alpha = static_cast<float>(flash->image->tint.a) - std::max(fade, 1.0f);
    // The alpha is held at 0 before the cast, since converting a negative float to an unsigned
    // byte is undefined.
    flash->image->tint.a = static_cast<uint8_t>(std::max(alpha, 0.0f));
    if (flash->image->tint.a == 0) flash->active = false;
  }
  // The hero's hit clip plays once, then he idles or walks on.
  if (Node* body = scene().Get(heroSpriteObj); body && body->animator) {
    Animator& animator = *body->animator;
    const AnimationClip* clip = animator.FindClip(animator.state);
    if (clip && !clip->loops && animator.stateTime >= clip->length) {
      // In the other three states, a decided fight included, the hero goes back to idling.
      animator.Play(fightState == FightState::MoveTime ? "Walk" : "Idle");
    }
  }
}

void Fight::UpdatePlayerTime(float dt) {
  // The axe grows while the finger is down. At full length it stops and waits there; the swing
  // starts on release, not at the maximum.
  if (!isChangingAxeLength || axeLengthNow >= axeLengthMax) return;
  SetAxeLength(std::min(axeLengthNow + kAxeGrowSpeed * dt, axeLengthMax));
}

void Fight::UpdateHeroAtkTime(float dt) {
  // A swing has three parts: the axe turns to the needed angle, the blow falls once, and the end
  // pose is held before the turn passes on. The return below puts the blow in the frame after the
  // one that reaches the full angle.
  if (heroAtkAngleNow < heroAtkAngleNeed) {
    // The growth is per frame and the added speed per second. At 60 frames a second the angle goes
    // 6, 13.5, 22.9, 34.6, 49.2, 67.6 and then 90, held by the limit: seven frames, about 0.12
    // seconds. At 30 frames a second it takes five frames, about 0.17 seconds.
    heroAtkAngleNow = std::min(heroAtkAngleNow * kSwingAccel + kSwingSpeed * dt, heroAtkAngleNeed);
    if (Node* axe = scene().Get(axeObj)) axe->rotation = -heroAtkAngleNow;
    return;
  }
  if (canHeroAttack) {
    // Cleared before the call, so the blow cannot fall again during the frames of the hold.
    canHeroAttack = false;
    HeroAttack();
  }
  if (heroAtkEndStopTimeNow < heroAtkEndStopTimeNeed) {
    heroAtkEndStopTimeNow += dt;
  } else if (!isHeroAttackFinished) {
    // Set before HeroAttackFinished for the same reason as above. The axe keeps its length and
    // angle through the hold and is put back here, ready for the next touch.
    isHeroAttackFinished = true;
    if (Node* trail = scene().Get(axeTrailObj)) trail->active = false;
    SetAxeLength(axeLengthMin);
    if (Node* axe = scene().Get(axeObj)) axe->rotation = 0.0f;
    HeroAttackFinished();
  }
}

void Fight::UpdateMoveTime(float dt) {
  // Checked at the start of the frame, so the last step of the walk is shown before the player's
  // turn begins.
  if (moveDistanceNow >= moveDistanceNeed) {
    ChangeFightState(FightState::PlayerTime);
    return;
  }
  // The limit makes the walk end at exactly the needed distance whatever the frame time, so the
  // enemy stops where its spawn position intended.
  moveDistanceNow = std::min(moveDistanceNow + moveSpeedNear * dt, moveDistanceNeed);
  const NodeHandle pieces[6] = {bgNear1, bgNear2, bgMiddle1, bgMiddle2, bgFar1, bgFar2};
  const float factors[3] = {1.0f, moveSpeedMiddleFactor, moveSpeedFarFactor};
  for (int i = 0; i < 6; ++i) {
    Node* piece = scene().Get(pieces[i]);
    if (!piece) continue;
    // Each place is worked out from the start of the walk and not from the last frame, so rounding
    // does not add up. A near piece that starts at -1000 stands at -2200 after 1200 and wraps to
    // 800, where its partner from 500, now at -700, ends.
    float x = bgStartPos[i].x - moveDistanceNow * factors[i / 2];
    while (x <= kSceneryWrapAt) x += kSceneryWrapBy;
    piece->position = {x, bgStartPos[i].y};
    piece->z = 0.0f;
  }
  // The enemy moves at the near layer's full speed, so it seems to stand on that ground.
  if (Enemy* enemy = GetEnemy()) {
    Node& body = enemy->self();
    body.position = {enemyPos.x - moveDistanceNow, enemyPos.y};
    body.z = 0.0f;
  }
}

void Fight::BgMove(float length) {
  // Only notes the distance and the pieces' present places; UpdateMoveTime does the moving.
  // Starting from the present places lets each walk go on where the last one left the scenery.
  moveDistanceNeed = length;
  moveDistanceNow = 0.0f;
  const NodeHandle pieces[6] = {bgNear1, bgNear2, bgMiddle1, bgMiddle2, bgFar1, bgFar2};
  for (int i = 0; i < 6; ++i) {
    if (Node* piece = scene().Get(pieces[i])) bgStartPos[i] = piece->position;
  }
}

// --- Touch ---

void Fight::TouchScreenBegin() {
  // A touch that begins outside the player's turn is dropped and does not count later, because
  // TouchScreenEnd also wants the flag set here.
  if (fightState != FightState::PlayerTime) return;
  isChangingAxeLength = true;
  SetAxeLength(axeLengthMin);
}

void Fight::TouchScreenEnd() {
  if (fightState != FightState::PlayerTime || !isChangingAxeLength) return;
  // The swing's values are reset before the state changes, since UpdateHeroAtkTime reads them from
  // its first frame. The axe length is left as it was at release.
  heroAtkAngleNow = 0.0f;
  heroAtkAngleNeed = kSwingAngle;
  heroAtkEndStopTimeNow = 0.0f;
  heroAtkEndStopTimeNeed = kSwingEndStop;
  isChangingAxeLength = false;
  ChangeFightState(FightState::HeroAtkTime);
}

void Fight::SetAxeLength(float length) {
  // The axe node is anchored at its bottom, so a new height moves the tip and leaves the grip in
  // place. The trail has to follow on each change.
  axeLengthNow = length;
  if (Node* axe = scene().Get(axeObj)) axe->size.y = axeLengthNow;
  // The trail rides on the blade's middle.
  if (Node* trail = scene().Get(axeTrailObj)) {
    trail->position.y = axeLengthNow - 0.5f * AxeBladeLength(axeUsedId) * axeTextureScaleMul;
  }
}

// --- The end of a swing, deaths and spawns ---

void Fight::HeroAttackFinished() {
  Enemy* enemy = GetEnemy();
  if (!enemy) return;
  // A surviving enemy strikes back and the player gets the next turn; a dead one is replaced, or
  // the fight ends, through EnemyDie.
  if (enemy->GetEnemyIsAlive()) {
    EnemyAttack();
    ChangeFightState(FightState::PlayerTime);
    return;
  }
  // Queued while the enemy still exists, because EnemyPosNow gives the origin once it is gone.
  ShowHurt(EnemyPosNow(), Red24(Text("fightEnemyDie")), kEnemyDieTextDelay);
  // Must come before EnemyDie, which can point enemyObj at the next enemy; the wrong one would be
  // destroyed otherwise.
  scene().Destroy(enemyObj.node());
  EnemyDie();
  if (axeSignature == AxeSignature::Bloodthirst) {
    // With a maximum of 1000 the heal is about 150. UpdateHeroHp caps what is gained, while the
    // text shows the full amount.
    const double heal = GetPropertyHpMax() * static_cast<double>(0.15f);
    UpdateHeroHp(heal);
    ShowHurt(HeroPos(),
             "<color=#83F259><size=30>+" + ChangeLongNumToStringK(heal) + "</size></color>");
  }
}

void Fight::EnemyDie() {
  // Lowered before the spawn, because CreatAEnemy recognises the boss by a count of 1. A stage
  // with 3 enemies goes 3, 2, then 1 for the boss, and the win comes at 0.
  --leftEnemyNum;
  UpdateLeftEnemyNum();
  heroAlreadyAttackTimes = 0;
  if (leftEnemyNum > 0) {
    // The next enemy is placed before the walk starts, and UpdateMoveTime then brings it in.
    CreatAEnemy(false);
    ChangeFightState(FightState::MoveTime);
  } else {
    StartFightResult(true, false);
    ChangeFightState(FightState::FightOver);
  }
}

void Fight::CreatAEnemy(bool isFirstEnemy) {
  heroLeastPercentHpLeftTimes = 2;
  Random& random = services().random;
  float x = random.Range(enemyBirthPosXPivot - enemyBirthPosXRange,
                         enemyBirthPosXPivot + enemyBirthPosXRange);
  // A later enemy starts one walk further off, and the walk takes that same length away again, so
  // it ends at the position rolled above.
  if (!isFirstEnemy) x += moveLength;
  const int32_t n = static_cast<int32_t>(enemySprite.size());
  int32_t t = random.Range(0, n);
  // Avoids the same type twice running by taking the next one, wrapping at the end: with 4 types,
  // a second 3 becomes 0. With a single type the repeat stays. The test of n keeps an empty list
  // from dividing by zero.
  if (t == lastEnemyTypeId && n > 0) t = (t + 1) % n;
  lastEnemyTypeId = t;
  const bool isBoss = leftEnemyNum == 1;
  const double hp = isBoss ? enemyBossHp : enemyHp;
  const double atk = isBoss ? enemyBossAtk : enemyAtk;
  const float hurtLength = isBoss ? kBossHurtLength : kEnemyHurtLength;
  enemyPos = {x, kEnemyPosY};
  // Stage 1 has fixed looks, type 0 for the ordinary enemy and type 1 for the boss, whatever was
  // rolled.
  if (nowStage == 1) t = isBoss ? 1 : 0;
  Enemy& enemy = CreateEnemy(scene(), enemyArea, enemyPos);
  // Stored before the enemy's Init, so GetEnemy already returns the new enemy while that runs.
  enemyObj = Ref<Enemy>(&scene(), enemy.node());
  enemy.Init(parts(), this, effectArea, t, hp, atk, hurtLength);
}

Enemy* Fight::GetEnemy() const {
  return enemyObj.get();
}

Vec2 Fight::HeroPos() const {
  const Node* hero = scene().Get(heroObj);
  return hero ? hero->position : Vec2{};
}

Vec2 Fight::EnemyPosNow() const {
  const Enemy* enemy = GetEnemy();
  return enemy ? enemy->self().position : Vec2{};
}

const std::string& Fight::BulletSprite(int32_t enemyTypeId) const {
  // Static, because the function returns a reference that has to outlive the call.
  static const std::string kNone;
  if (enemyTypeId < 0 || enemyTypeId >= static_cast<int32_t>(bulletSprite.size())) return kNone;
  return bulletSprite[enemyTypeId];
}

const std::string& Fight::EnemySprite(int32_t enemyTypeId) const {
  static const std::string kNone;
  if (enemyTypeId < 0 || enemyTypeId >= static_cast<int32_t>(enemySprite.size())) return kNone;
  return enemySprite[enemyTypeId];
}

// --- Hit points ---

void Fight::UpdateHeroHp(double hpAdd) {
  if (hpAdd != 0.0) {
    // Damage counts in any case, but a heal does nothing for a dead hero. The revive therefore
    // sets isHeroAlive before it heals.
    if (hpAdd < 0.0 || isHeroAlive) propertyHpNow += hpAdd;
    if (propertyHpNow <= 0.0) {
      propertyHpNow = 0.0;
      isHeroAlive = false;
      // With this signature a deadly hit uses up one of the saves and leaves 1 hit point: 50 less
      // 80 is first set to 0, then to 1, and the death check below does not apply.
      if (axeSignature == AxeSignature::LastStand && heroLeastOneHpLeftTimes > 0) {
        --heroLeastOneHpLeftTimes;
        propertyHpNow = 1.0;
        isHeroAlive = true;
        ShowHurt(HeroPos(), Red24(Text("fightHeroLeastOneHp")), kHeroTextDelay);
      }
    }
    // Capped after the death check, so a large heal ends at the maximum.
    propertyHpNow = std::min(propertyHpNow, GetPropertyHpMax());
  }
  if (Node* bar = scene().Get(heroHpBar)) {
    const double hpMax = GetPropertyHpMax();
    bar->image->fillAmount = hpMax > 0.0 ? static_cast<float>(propertyHpNow / hpMax) : 0.0f;
  }
  // The state test makes a death count once: a further hit after the decision queues no second
  // text or result.
  if (propertyHpNow <= 0.0 && fightState != FightState::FightOver) {
    ShowHurt(HeroPos(), Red24(Text("fightHeroDie")), kHeroTextDelay);
    // Whether a revive is offered is settled now, from the continues left at the moment of death.
    StartFightResult(false, canAdsContinueTimes >= 1);
    ChangeFightState(FightState::FightOver);
  }
}

FightResult* Fight::GetFightResultViewObj() const {
  return fightResultViewObj.get();
}

void Fight::UpdateCanAdsContinueTimes(int32_t addNum) {
  // The sum stops at the ends of the 32-bit range and does not overflow.
  canAdsContinueTimes = SaturatingAdd32(canAdsContinueTimes, addNum);
}

void Fight::UpdateLeftEnemyNum() {
  scene().SetText(fightLeftEnemyNumText, Text("FightLeftEnemy", std::to_string(leftEnemyNum)));
}

// --- Result, revive ---

void Fight::StartFightResult(bool isWin, bool canAdsContinue) {
  // The timer's id is kept so that a revive can cancel it; 0 means that none is waiting.
  resultTimer = After(kResultDelay, [this, isWin, canAdsContinue] {
    resultTimer = 0;
    if (fightResultViewObj) return;
    OpenView(scene(), parts(), fightResultViewObj, &CreateFightResultView, fightResultViewArea,
             this, isWin, canAdsContinue);
  });
}

void FightControl::AdsSucessToFightLoseContinue() {
  // A revive is granted just while a lost result that offers it is on show. Without a fight,
  // without a result view, or after a win, the call does nothing.
  Fight* fight = GetFightViewObj();
  if (!fight) return;
  const FightResult* result = fight->GetFightResultViewObj();
  if (!result || result->GetIsResultWin() || !result->GetCanAdsContinue()) return;
  fight->AdsSucessToFightLoseContinue();
}

void Fight::AdsSucessToFightLoseContinue() {
  UpdateCanAdsContinueTimes(-1);
  // The view is closed and a waiting timer cancelled, as either would leave a result over the
  // resumed fight.
  CloseView(scene(), fightResultViewObj);
  CancelTimer(resultTimer);
  resultTimer = 0;
  // Death can cut a swing or a held touch short, so the trail, axe length, angle and touch flag
  // are all put back as they are between swings.
  if (Node* trail = scene().Get(axeTrailObj)) trail->active = false;
  SetAxeLength(axeLengthMin);
  if (Node* axe = scene().Get(axeObj)) axe->rotation = 0.0f;
  isChangingAxeLength = false;
  // Has to be set before the heal on the next line, which a dead hero would not receive.
  isHeroAlive = true;
  UpdateHeroHp(GetPropertyHpMax());
  ChangeFightState(FightState::PlayerTime);
  // A death during a walk would leave the next enemy out of reach: the walk goes on.
  if (moveDistanceNow < moveDistanceNeed) {
    // The state is set directly because ChangeFightState would call BgMove and restart the
    // distance. With 200 of 600 walked, the remaining 400 are kept and the enemy does not jump
    // back.
    fightState = FightState::MoveTime;
    PlayHeroWalkAnim();
  }
  sound().PlayBgMusic(BgMusicType::Fight);
}

// --- Floating texts and bursts ---

void Fight::ShowHurt(Vec2 pos, const std::string& _str, HurtStyle style) {
  const Vec2 hero = HeroPos();
  const Enemy* enemy = GetEnemy();
  // The text belongs to whichever figure is nearer in x, and to the hero on a tie or without an
  // enemy. That choice sets the bar it starts above and the lane it is stacked in.
  const bool forEnemy =
      enemy != nullptr && std::abs(pos.x - enemy->self().position.x) < std::abs(pos.x - hero.x);
  const float barTop = forEnemy ? enemy->self().position.y + kEnemyHpBarY + kHpBarHeight * 0.5f
                                : hero.y + kHeroHpBarY + kHpBarHeight * 0.5f;
  TextLane& lane = forEnemy ? enemyTextLane : heroTextLane;
  const double now = scene().time();
  // The last text has risen since it started; one still close above the bar is stepped over.
  float bottom = barTop + kHurtTextGap;
  if (now - lane.time < kHurtTextLife) {
    // With the bar's top at 100, a text 30 high spans 108 to 138. Another one 0.1 seconds later
    // finds that top at 158 and starts at 166. After a full second the last text no longer counts
    // and the next starts at 108 again.
    const float lastTop = lane.top + kHurtTextSpeed * static_cast<float>(now - lane.time);
    bottom = std::max(bottom, lastTop + kHurtTextGap);
  }
  const float height = HurtTextHeight(_str, style);
  lane = {bottom + height, now};
  CreateHurtShow(scene(), hurtArea, {pos.x, bottom + height * 0.5f}, _str, services().random,
                 style);
}

void Fight::FlashPerfectHit() {
  if (Node* flash = scene().Get(flashObj)) {
    // A new perfect hit during a fade starts again at full brightness; Update does the fading and
    // switches the node off.
    flash->active = true;
    flash->image->tint.a = kFlashAlpha;
  }
}

void Fight::ShowHurt(Vec2 pos, const std::string& _str, float delay) {
  // The position and text are copied into the callback, so the enemy may be gone by then. The lane
  // is chosen when the text appears, not when it is queued.
  After(delay, [this, pos, _str] { ShowHurt(pos, _str); });
}

void Fight::CreatEffect(const EffectClip& effect, float posX, float posY) {
  NodeBuilder burst = Build(scene(), effect.name, effectArea);
  burst.At(posX, posY).Size(effect.size.x, effect.size.y).Sprite("");
  Node& node = burst.node();
  node.animator = Animator{};
  node.animator->spriteBase = "fx";
  node.animator->clips.push_back(effect.clip);
  node.animator->Play(effect.clip.state);
  // A step of 0 applies the animation at once, without using up any of the clip's time.
  StepSpriteAnimation(*node.animator, *node.image, 0.0f);
  scene().Attach<EffectBurst>(burst.handle(), effect.clip.length);
}

void Fight::CreatSkillShiedEffect(float posX, float posY) {
  // The position is in battlefield units, which the effect layer was given when the fight was
  // opened.
  CreatEffect(skillShieldAnimClip, posX, posY);
}
void Fight::CreatSkillShied2Effect(float posX, float posY) {
  CreatEffect(skillShield2AnimClip, posX, posY);
}
void Fight::CreatSkillLightEffect(float posX, float posY) {
  CreatEffect(skillLightAnimClip, posX, posY);
}
void Fight::CreatSkillWindEffect(float posX, float posY) {
  CreatEffect(skillWindAnimClip, posX, posY);
}
void Fight::CreatSkillFireEffect(float posX, float posY) {
  CreatEffect(skillFireAnimClip, posX, posY);
}

// --- Animations ---

void Fight::PlayHeroAnim(const char* state) {
  if (Node* body = scene().Get(heroSpriteObj); body && body->animator) body->animator->Play(state);
}
void Fight::PlayHeroIdleAnim() {
  PlayHeroAnim("Idle");
}
void Fight::PlayHeroWalkAnim() {
  PlayHeroAnim("Walk");
}
void Fight::PlayHeroHitedAnim() {
  PlayHeroAnim("Hited");
}

// --- Quitting and teardown ---

void Fight::ClickFightQuitBtn() {
  PlayClickSound();
  // Just shows the confirmation; the fight's state is left as it is.
  if (Node* view = scene().Get(quitSureView)) view->active = true;
}

void Fight::ClickQuitSureVieCancelBtn() {
  PlayClickSound();
  if (Node* view = scene().Get(quitSureView)) view->active = false;
}

void Fight::ClickQuitSureViewOkBtn() {
  if (Node* view = scene().Get(quitSureView)) view->active = false;
  // Fetched before Close, because this view may no longer exist afterwards and the music still has
  // to change. Nothing after Close may touch a member.
  const GameParts& owner = *parts();
  Close();  // outside a frame this view is gone from here on
  owner.sound->PlayBgMusic(BgMusicType::Main);
}

void Fight::OnDestroy() {
  // The confirmation and the result view sit in the result layer, not under the fight's own node,
  // so they have to be destroyed by hand.
  scene().Destroy(quitSureView);
  if (fightResultViewObj) scene().Destroy(fightResultViewObj.node());
  // Shots in flight go with the fight.
  std::vector<NodeHandle> shots;
  // Shots are gathered first and destroyed afterwards, so the list of children is not changed
  // while it is walked. Other children, such as effect bursts, are left to end by themselves.
  if (scene().Get(effectArea)) {
    for (NodeHandle child : scene().At(effectArea).children()) {
      if (scene().BehaviourOf<Bullet>(child)) shots.push_back(child);
    }
  }
  for (NodeHandle shot : shots) scene().Destroy(shot);
}

// --- Template ---

namespace {

Fight::EffectClip Effect(const char* name, const char* state, Vec2 size) {
  // A fallback clip for a state that the loop does not find among the clips, so the effect still
  // has something to play.
  Fight::EffectClip effect{name, {state, 1, 0.5f, false}, size};
  for (const AnimationClip& clip : AnimatorClips("fx")) {
    if (clip.state == state) effect.clip = clip;
  }
  return effect;
}

NodeBuilder DialogButton(NodeBuilder& parent, const char* name, float x, const char* sprite,
                         std::function<void()> onClick) {
  NodeBuilder button =
      parent.Child(name).At(x, -110).Size(220, 100).Sprite(sprite).OnClick(std::move(onClick));
  button.node().image->sliced = true;
  return button;
}

// Three scenery layers, back to front, each two pieces laid end to end (left pivot, so that the
// wrap at -2000 by 3000 never opens a gap on screen), and the ground under them.
void BuildScenery(NodeBuilder& field, Fight& fight) {
  // The heights build up from the enemies' feet. The near layer's top edge lies kNearGroundRow
  // above them, and the piece is placed by its centre, half its height lower.
  const float feetY = kEnemyPosY - 0.5f * kEnemyBodySize.y + kFootInset;
  const float nearY = feetY + kNearGroundRow - 0.5f * kScenerySize[0].y;
  // The middle layer's bottom edge lies 120 below the near layer's top, and the far layer's 260
  // below the middle one's. With the near centre at 0 the others are at 280 and 620.
  const float middleY = nearY + 0.5f * kScenerySize[0].y + 0.5f * kScenerySize[1].y - 120.0f;
  const float farY = middleY + 0.5f * kScenerySize[1].y + 0.5f * kScenerySize[2].y - 260.0f;
  // Earth below the near layer, down past the screen's bottom edge.
  field.Child("ground")
      .At(0, nearY - 0.5f * kScenerySize[0].y)
      .Size(1000, 1000)
      .Panel(palette::kFightGround);
  auto piece = [&](const char* name, float x, float y, Vec2 size) {
    return field.Child(name).At(x, y).Size(size.x, size.y).Pivot(0.0f, 0.5f).Sprite("").handle();
  };
  fight.bgFar1 = piece("bgFar1", -1000, farY, kScenerySize[2]);
  fight.bgFar2 = piece("bgFar2", 500, farY, kScenerySize[2]);
  fight.bgMiddle1 = piece("bgMiddle1", -1000, middleY, kScenerySize[1]);
  fight.bgMiddle2 = piece("bgMiddle2", 500, middleY, kScenerySize[1]);
  fight.bgNear1 = piece("bgNear1", -1000, nearY, kScenerySize[0]);
  fight.bgNear2 = piece("bgNear2", 500, nearY, kScenerySize[0]);
}

// The sprites the sceneries and the enemies' looks draw from.
void ListSprites(Fight& fight) {
  // The three lists are filled in step, so one scenery index picks a matching set. Enemy and
  // bullet sprites below share their index in the same way, through the enemy's type id.
  for (int s = 0; s < kArtScenerySetCount; ++s) {
    const std::string n = std::to_string(s);
    fight.bgNearSprite.push_back("bg_near" + n);
    fight.bgMiddleSprite.push_back("bg_middle" + n);
    fight.bgFarSprite.push_back("bg_far" + n);
  }
  for (int k = 0; k < kArtEnemyLookCount; ++k) {
    fight.enemySprite.push_back("enemy" + std::to_string(k));
    fight.bulletSprite.push_back("bullet" + std::to_string(k));
  }
}

// The hero with the axe in his fists; it stands upright and chops clockwise to level. The axe
// image is three times its reach (axeTextureScaleMul), hence the scale.
void BuildHero(NodeBuilder& field, Fight& fight) {
  NodeBuilder hero = field.Child("heroObj").At(kHeroPosX, kHeroPosY).Size(240, 300);
  fight.heroObj = hero;
  NodeBuilder body = hero.Child("heroSpriteObj").Size(240, 300).Sprite("hero_idle_0");
  body.node().animator = Animator{};
  body.node().animator->spriteBase = "hero";
  body.node().animator->clips = AnimatorClips("hero");
  fight.heroSpriteObj = body;
  // The bottom pivot sits at the hand, so the axe both grows and turns about the grip. At a third
  // of the scale a height of 600 shows as 200.
  NodeBuilder axe = hero.Child("axeObj")
                        .At(kHeroHandAnchor.x, kHeroHandAnchor.y)
                        .Size(110, 600)
                        .Pivot(0.5f, 0.0f)
                        .Scale(1.0f / 3.0f, 1.0f / 3.0f)
                        .Sprite("axe0");
  axe.node().image->sliced = true;
  fight.axeObj = axe;
  // As a child of the axe the trail turns with it. It stays off until a swing begins, and its
  // Trail must exist by the time Init sets width and colour.
  NodeBuilder trail = axe.Child("axeTrailObj").Active(false);
  trail.node().trail = Trail{};
  fight.axeTrailObj = trail;
  hero.Child("heroHpBarBg").At(0, kHeroHpBarY).Size(160, kHpBarHeight).Sprite("hp_bar_bg");
  NodeBuilder hpBar =
      hero.Child("heroHpBar").At(0, kHeroHpBarY).Size(160, kHpBarHeight).Sprite("hp_bar_fill");
  hpBar.node().image->sliced = true;
  fight.heroHpBar = hpBar;
}

// Texts over the field, the touch area, then the quit button above it.
void BuildFightControls(Scene& scene, NodeBuilder& root, Fight& fight) {
  fight.fightLeftEnemyNumText = root.Child("fightLeftEnemyNumText")
                                    .At(0, 560)
                                    .Size(300, 60)
                                    .Text("", 40, palette::kCounterText)
                                    .Outline(palette::kTextOutline);
  fight.guideText1 = root.Child("guideText1")
                         .At(0, 420)
                         .Size(640, 100)
                         .Text("", 34, palette::kCounterText)
                         .Outline(palette::kTextOutline);
  fight.guideText2 = root.Child("guideText2")
                         .At(0, 320)
                         .Size(640, 100)
                         .Text("", 26, palette::kCounterText)
                         .Outline(palette::kTextOutline);
  for (NodeHandle guide : {fight.guideText1, fight.guideText2}) {
    scene.At(guide).label->outline = palette::kToastShadow;
  }
  // The touch position is ignored; how long the finger stays down decides the axe's length.
  root.Child("TouchScreen")
      .Size(kCanvasWidth, kCanvasHeight)
      .OnTouch([&fight](Vec2) { fight.TouchScreenBegin(); },
               [&fight](Vec2) { fight.TouchScreenEnd(); });
  root.Child("ClickFightQuitBtn").At(-290, 565).Size(100, 100).Sprite("close").OnClick([&fight] {
    fight.ClickFightQuitBtn();
  });
}

// Effect bursts: block and double block at the hero, the attack talents at the enemy.
void SetEffectClips(Fight& fight) {
  // The second name must match a state among the "fx" clips for the drawn clip to be found.
  fight.skillShieldAnimClip = Effect("skillShieldEffect", "Block", {200, 200});
  fight.skillShield2AnimClip = Effect("skillShield2Effect", "DoubleBlock", {240, 240});
  fight.skillLightAnimClip = Effect("skillLightEffect", "Lightning", {200, 400});
  fight.skillWindAnimClip = Effect("skillWindEffect", "Tornado", {220, 300});
  fight.skillFireAnimClip = Effect("skillFireEffect", "Wildfire", {260, 260});
}

// The quit confirmation, in the result layer above the fight.
void BuildQuitSureView(Scene& scene, NodeHandle resultArea, Fight& fight) {
  NodeBuilder quit = Build(scene, "quitSureView", resultArea);
  quit.Size(kCanvasWidth, kCanvasHeight).Panel(palette::kScrim).Blocks().Active(false);
  fight.quitSureView = quit;
  NodeBuilder panel = quit.Child("panel").Size(560, 380).Sprite("panel");
  panel.node().image->sliced = true;
  fight.quitDesText =
      panel.Child("quitDesText").At(0, 70).Size(500, 120).Text("", 38, palette::kBodyText);
  NodeBuilder cancel = DialogButton(panel, "ClickQuitSureVieCancelBtn", -130, "button_gray",
                                    [&fight] { fight.ClickQuitSureVieCancelBtn(); });
  fight.quitCancelBtnText =
      cancel.Child("quitCancelBtnText").Size(200, 90).Text("", 36, palette::kButtonLabel);
  NodeBuilder ok = DialogButton(panel, "ClickQuitSureViewOkBtn", 130, "button",
                                [&fight] { fight.ClickQuitSureViewOkBtn(); });
  fight.quitOkBtnText = ok.Child("quitOkBtnText").Size(200, 90).Text("", 36, palette::kButtonLabel);
}

}  // namespace

Fight& CreateFightView(Scene& scene, NodeHandle parent, NodeHandle resultArea) {
  NodeBuilder root = Build(scene, "Fight", parent);
  root.Size(kCanvasWidth, kCanvasHeight).Panel(palette::kSky).Blocks();
  // Attached before anything is built inside, because the builders store their handles in it and
  // the buttons capture a reference to it. The caller still has to call Init.
  auto& fight = scene.Attach<Fight>(root.handle());
  // The battlefield: the scenery, the enemies and the hero.
  NodeBuilder field = root.Child("battlefield")
                          .At(kBattleOffset.x, kBattleOffset.y)
                          .Scale(kBattleScale, kBattleScale);
  fight.battlefield = field;
  BuildScenery(field, fight);
  ListSprites(fight);
  fight.enemyArea = field.Child("enemyArea");
  BuildHero(field, fight);
  // Built after the battlefield and before the controls, so the flash covers the field but not the
  // texts and the quit button.
  fight.flashObj = root.Child("perfectFlash")
                       .Size(kCanvasWidth, kCanvasHeight)
                       .Panel(palette::kPerfectFlash)
                       .Active(false);
  BuildFightControls(scene, root, fight);
  SetEffectClips(fight);
  BuildQuitSureView(scene, resultArea, fight);
  return fight;
}

namespace {
// The game opens the fight's quit confirmation in the result layer above it; the template tests
// build it beside the fight.
View& BuildFight(Scene& scene, NodeHandle parent) {
  // With one parent for both layers the confirmation is a sibling of the fight, and OnDestroy
  // still removes it through its handle.
  return CreateFightView(scene, parent, parent);
}
const ViewRegistration kRegistration({"Fight", &typeid(Fight), &BuildFight});
}  // namespace

}  // namespace quorvel
