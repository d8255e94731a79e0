// GameControl: the game scene's controller and the composition of the game. It owns every
// subsystem's state and the controller over it, wires what their changes mean for one another,
// and runs the start-up sequence and the frame loop. Hosts, the runner and tests reach the
// subsystems through its accessors (core/game_parts.hpp), including the headers of those they use.
#pragma once

#include <memory>

#include "core/game_parts.hpp"
#include "core/services.hpp"
#include "engine/behaviour.hpp"
#include "ui/main_screen.hpp"

namespace quorvel {

class GameControl final : public Behaviour, public GameAccess {
 public:
  // Creation: the subsystems over their state, the whole save loaded, the ad service set up.
  GameControl(Scene& scene, Services services, SceneLoader& loader, MainScreenRefs screen);
  ~GameControl() override;

  void Start() override;           // the start-up sequence
  void Update(float dt) override;  // the frame loop
  void OnDestroy() override;

  // Every guarded value's tamper test, as at start.
  void CheatCheck();
  // The host's screen wiring stops and restarts the frame loop.
  void UpdateIsGamePause(bool paused) { pause().UpdateGamePause(GamePause::Reason::Host, paused); }

 private:
  struct Subsystems;

  // Gives the main buttons their click handlers.
  void WireMainButtons();
  // What a change in one subsystem means for the others.
  void WireEvents();

  Services services_;
  MainScreenRefs screen_;
  GamePause pause_;
  GameParts parts_;
  std::unique_ptr<Subsystems> subsystems_;
};

}  // namespace quorvel
