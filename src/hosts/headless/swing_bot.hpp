// The bot's swings: it holds the fight's touch screen until a release would hit the enemy best,
// as a skilled player judges the axe's length by eye, lets go, and waits for its next turn. The
// runner's `swing` and the balance simulation play fights with it.
#pragma once

#include <cstdint>

namespace quorvel {

class HeadlessGame;

// One swing: the hit percentage it was let go at; -1 when no fight waits for a swing.
int32_t SwingPerfectly(HeadlessGame& game);
// Swings until the fight is over (its result shows, or it closed); the number of swings.
int32_t SwingUntilFightOver(HeadlessGame& game);

}  // namespace quorvel
