// Flying rewards: FightControl::DropShow splits an amount over a number of icons; each icon
// bursts out, flies to its counter and credits its share on arrival. Icons still in flight when
// the game closes are credited at once.
#include "battle/drop.hpp"

#include <algorithm>
#include <cmath>

#include "battle/fight_control.hpp"
#include "core/game_parts.hpp"
#include "core/saturating.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "engine/builder.hpp"
#include "ui/main_screen.hpp"
#include "ui/sound.hpp"

namespace quorvel {

namespace {

constexpr float kLandDistance = 10.0f;
constexpr float kIconSize = 44.0f;

Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

void Drop::Init(const GameParts* _parts, DropType _dropType, int64_t _realDropNum, float _r) {
  SetParts(_parts);
  dropType = _dropType;
  realDropNum = _realDropNum;
  r = _r;
  Node& node = self();
  node.image->sprite = dropType == DropType::Coin ? "icon_coin" : "icon_diamond";
  targetPos = dropType == DropType::Coin ? kCoinIconPos : kDiamondIconPos;
  Random& random = services().random;
  const float dx = random.Range(-r, r);
  const float dy = random.Range(-r, r);
  boomPos = {node.position.x + dx, node.position.y + dy};
  existTime = random.Range(0.2f, 0.6f);
  startPos = node.position;
}

void Drop::Update(float dt) {
  Node& node = self();
  nowTime += dt;
  if (nowTime <= boomTime)
    node.position = Lerp(startPos, boomPos, std::min(nowTime / boomTime, 1.0f));
  if (nowTime >= existTime) {
    node.position = Lerp(boomPos, targetPos, std::min((nowTime - existTime) / flyTime, 1.0f));
  }
  const float dx = node.position.x - targetPos.x;
  const float dy = node.position.y - targetPos.y;
  if (!isAlive || std::sqrt(dx * dx + dy * dy) > kLandDistance) return;
  const GameParts& owner = *parts();
  const DropType type = dropType;
  const int64_t amount = Land();
  if (type == DropType::Coin) {
    owner.save->UpdateCoinNum(amount);
  } else {
    owner.save->UpdateDiamondNum(amount);
  }
}

int64_t Drop::Land() {
  if (!isAlive) return 0;
  isAlive = false;
  const int64_t amount = realDropNum;
  scene().Destroy(node());  // outside a frame the icon is gone from here on
  return amount;
}

Drop& CreateDrop(Scene& scene, NodeHandle parent, Vec2 pos) {
  NodeBuilder root = Build(scene, "Drop", parent);
  root.At(pos.x, pos.y).Size(kIconSize, kIconSize).Sprite("icon_coin");
  return scene.Attach<Drop>(root.handle());
}

void FightControl::DropShow(DropType dropType, int64_t dropNum, int32_t objNum, Vec2 pos, float r,
                            NodeHandle area) {
  sound().PlayEffectMusic(EffectMusicType::Coin);
  if (objNum <= 0) return;
  // The share of each icon, as the game has always formed it (through single precision).
  const float share = std::max(static_cast<float>(dropNum / objNum), 1.0f);
  const int64_t per = share >= 9.2e18f ? INT64_MAX : static_cast<int64_t>(share);
  const NodeHandle layer = area ? area : mainScreen().dropArea;
  int64_t remaining = dropNum;
  for (int32_t i = 0; i < objNum; ++i) {
    if (remaining <= 0) break;
    const int64_t amount = i == objNum - 1 ? remaining : per;
    CreateDrop(scene(), layer, pos).Init(parts(), dropType, amount, r);
    remaining -= amount;
  }
}

void FightControl::CreditFlyingRewards() {
  std::vector<Drop*> flying;
  scene().Walk(scene().root(), [&](Node& node) {
    if (auto* drop = dynamic_cast<Drop*>(node.behaviour()); drop && drop->GetIsAlive()) {
      flying.push_back(drop);
    }
  });
  // One credit per counter and one commit for both, not one per icon.
  const SaveLedger::CommitBatch batch(save());
  int64_t coins = 0;
  int64_t diamonds = 0;
  for (Drop* drop : flying) {
    const DropType type = drop->GetDropType();
    int64_t& sum = type == DropType::Coin ? coins : diamonds;
    sum = SaturatingAdd(sum, drop->Land());
  }
  if (coins != 0) save().UpdateCoinNum(coins);
  if (diamonds != 0) save().UpdateDiamondNum(diamonds);
}

}  // namespace quorvel
