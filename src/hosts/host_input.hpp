// Input rules every host shares, whatever delivers the events (SDL, the browser, a test):
//   - one pointer at a time: the mouse, a touch or Space holds the finger from its press until
//     that same pointer lifts; presses of other pointers meanwhile are ignored;
//   - Space is a finger held on the fight's full-screen touch area, where there is one;
//   - Escape presses the topmost close button (or a fight's quit button, or a question's cancel)
//     a finger could reach, the video panel's while a video plays;
//   - the arrow keys move the keyboard's focus over the buttons of the topmost view and Enter
//     presses the focused one. The focus shows (the engine rings it) from the first arrow or
//     Enter until the next press of the mouse or a finger.
// Positions are canvas coordinates; the host maps its window or page onto the canvas first.
#pragma once

#include <cstdint>
#include <vector>

#include "app/game.hpp"
#include "engine/math.hpp"
#include "engine/scene.hpp"

namespace quorvel {

// The views are the active nodes with a behaviour other than the controller, and the video panel
// (hosts/ad_video_panel.hpp); each view owns the buttons below it that no nearer view owns, and
// the buttons outside every view (the main screen's) lie below all views.

// The button Escape presses: of the topmost view that owns an active, interactable escape button
// and of the escape buttons outside every view (a question the main screen lays over a view), the
// topmost that a finger at its centre would press (nothing covers it). Empty otherwise.
NodeHandle FindEscapeTarget(const Scene& scene, NodeHandle controller);

// The buttons the keyboard's focus moves over: the active, interactable buttons a finger can
// reach (Scene::PressPoint) that the topmost view owning any such button owns, in draw order;
// never the video's close, which only Escape presses.
std::vector<NodeHandle> FocusableButtons(const Scene& scene, NodeHandle controller);

enum class FocusDirection : uint8_t { Up, Down, Left, Right };

// The candidate an arrow moves the focus to from `from`: of those whose centre lies that way
// (more that way than across), the nearest, a step across counting double. Empty when none.
NodeHandle NextFocus(const Scene& scene, const std::vector<NodeHandle>& candidates, NodeHandle from,
                     FocusDirection direction);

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
  // An arrow key: shows the focus, or moves it that way.
  void ArrowDown(FocusDirection direction);
  // Enter: presses the focused button; shows the focus first when it is not showing.
  void EnterDown();
  // Lets go of whatever holds the finger, where it was pressed: the window lost the focus or the
  // page was hidden, so its release will never be reported.
  void ReleaseHeld();
  // After each frame: while the focus shows, it stays on a button of the topmost view. When its
  // button went or was covered, it returns to the last button focused there before, else to the
  // view's largest button (its main action).
  void FollowFocus();

  bool IsHeld() const { return held_; }
  // The focused button, empty while the focus does not show.
  NodeHandle Focused() const;

 private:
  void Press(Pointer kind, int64_t id, Vec2 canvas);
  void Release(Vec2 canvas);
  void Focus(NodeHandle button);
  void HideFocus();
  // Puts the focus on a button of the topmost view unless it is on one; false when there is none.
  bool SettleFocus();

  Scene& scene() { return game_.scene(); }

  Game& game_;
  bool held_ = false;
  Pointer heldKind_ = Pointer::Mouse;
  int64_t heldId_ = 0;
  Vec2 heldAt_;
  bool focusShown_ = false;
  const Scene* focusScene_ = nullptr;     // the scene the history's handles belong to
  std::vector<NodeHandle> focusHistory_;  // buttons focused before, the latest last
};

}  // namespace quorvel
