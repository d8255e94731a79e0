// Input rules every host shares, whatever delivers the events (SDL, the browser, a test):
//   - one pointer at a time: the mouse, a touch or Space holds the finger from its press until
//     that same pointer lifts; presses of other pointers meanwhile are ignored;
//   - Space is a finger held on the fight's full-screen touch area, where there is one;
//   - Escape presses the topmost close button (or a fight's quit button) a finger could reach,
//     the video panel's while a video plays.
// Positions are canvas coordinates; the host maps its window or page onto the canvas first.
#pragma once

#include <cstdint>

#include "core/game.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace quorvel {

// The button Escape presses: the views are the active nodes with a behaviour other than the
// controller, and the video panel (hosts/ad_video_panel.hpp); each view owns the active,
// interactable escape buttons below it that no nearer view owns. Of the topmost view (last in draw
// order) that owns one, the topmost of its buttons that a finger at its centre would press (nothing
// covers it). Empty otherwise.
NodeHandle FindEscapeTarget(const Scene& scene, NodeHandle controller);

class HostInput {
 public:
  enum class Pointer : uint8_t { Mouse, Touch, Space };

  // Input goes to the game's current scene (a new one after an erased save).
  explicit HostInput(Game& game) : game_(game) {}

  // A press or release of pointer `id` of the given kind (touches tell fingers apart by id).
  void PointerDown(Pointer kind, int64_t id, Vec2 canvas);
  void PointerUp(Pointer kind, int64_t id, Vec2 canvas);
  void SpaceDown();
  void SpaceUp();
  void EscapeDown();
  // Lets go of whatever holds the finger, where it was pressed: the window lost the focus or the
  // page was hidden, so its release will never be reported.
  void ReleaseHeld();

  bool IsHeld() const { return held_; }

 private:
  void Press(Pointer kind, int64_t id, Vec2 canvas);
  void Release(Vec2 canvas);

  Scene& scene() { return game_.scene(); }

  Game& game_;
  bool held_ = false;
  Pointer heldKind_ = Pointer::Mouse;
  int64_t heldId_ = 0;
  Vec2 heldAt_;
};

}  // namespace quorvel
