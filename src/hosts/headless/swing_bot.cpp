// The bot's swings: the hold judged from the hit percentage a release would give, frame by frame.
#include "hosts/headless/swing_bot.hpp"

#include <algorithm>

#include "battle/fight.hpp"
#include "battle/fight_control.hpp"
#include "battle/fight_result.hpp"
#include "hosts/headless/headless_game.hpp"

namespace quorvel {

namespace {

// Longer than any swing, walk and enemy answer take: the bot gives up waiting after this.
constexpr double kLongestTurnSeconds = 30.0;
// Swings in one fight before the bot gives up (an enemy it can never hurt).
constexpr int32_t kMostSwings = 500;

bool AwaitsSwing(const Fight* fight) {
  return fight != nullptr && fight->GetFightState() == FightState::PlayerTime &&
         fight->GetFightResultViewObj() == nullptr;
}

}  // namespace

int32_t SwingPerfectly(HeadlessGame& game) {
  Fight* fight = game.game().battle().GetFightViewObj();
  if (!AwaitsSwing(fight)) return -1;
  const std::optional<Vec2> at = game.scene().PressPoint(game.scene().Find("Fight/TouchScreen"));
  if (!at) return -1;
  const float step = kAxeGrowSpeed / static_cast<float>(game.fps());
  game.scene().PointerDown(*at);
  game.Frames(1);
  // Let go at the best length: a perfect hit, or the last length before the hit would worsen.
  int32_t percent = 0;
  while ((fight = game.game().battle().GetFightViewObj()) != nullptr &&
         fight->GetFightState() == FightState::PlayerTime) {
    const float length = fight->GetAxeLengthNow();
    percent = fight->HitPercentAt(length);
    const int32_t next = fight->HitPercentAt(std::min(length + step, fight->GetAxeLengthMax()));
    if (percent >= 100 || (percent > 0 && next < percent) || length >= fight->GetAxeLengthMax()) {
      break;
    }
    game.Frames(1);
  }
  game.scene().PointerUp(*at);
  game.Frames(1);
  // The swing, the walk and the enemy's answer, until the next turn or the end of the fight.
  const int64_t longest = static_cast<int64_t>(kLongestTurnSeconds * game.fps());
  for (int64_t frame = 0; frame < longest; ++frame) {
    fight = game.game().battle().GetFightViewObj();
    if (fight == nullptr || fight->GetFightResultViewObj() != nullptr || AwaitsSwing(fight)) break;
    game.Frames(1);
  }
  return percent;
}

int32_t SwingUntilFightOver(HeadlessGame& game) {
  int32_t swings = 0;
  while (swings < kMostSwings && SwingPerfectly(game) >= 0) ++swings;
  return swings;
}

}  // namespace quorvel
