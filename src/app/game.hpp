// The game as a host runs it: the game scene ("FightScene": main screen and controller) on a set
// of services, stepped frame by frame, reloaded after an erased save, closed as a player closes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/game_parts.hpp"
#include "core/services.hpp"
#include "engine/scene.hpp"

namespace quorvel {

// What a host tells the player about the save it opened, on screen once the game has started.
enum class HostNotice : uint8_t {
  SaveRestored,        // the save could not be read; the last good copy was restored
  SaveStartedFresh,    // the save could not be read and there was no good copy: a new game
  SettingsUnreadable,  // the settings file could not be read: the built-in settings are used
};

class GameControl;

// The game is also the way to its parts, as they stand after the last (re)load.
class Game final : public SceneLoader, public GameAccess {
 public:
  explicit Game(Services services);
  ~Game() override;
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // One frame: finished web requests are delivered, then the scene runs; a scene load requested
  // during the frame happens after it.
  void Frame(float dt);
  // Ends the game as a player closing it would: nothing written is lost. False when the save
  // refused the final commit (the store has logged why).
  bool Close();
  // Shows `notice` as a toast after the next frame, below those given before it.
  void ShowNotice(HostNotice notice) { notices_.push_back(notice); }

  Scene& scene() { return *scene_; }
  const Scene& scene() const { return *scene_; }
  GameControl& control() { return *control_; }
  const GameControl& control() const { return *control_; }
  const Services& services() const { return services_; }

  void LoadScene(std::string_view name) override;

 private:
  void BuildScene();

  Services services_;
  std::unique_ptr<Scene> scene_;
  GameControl* control_ = nullptr;
  bool loadPending_ = false;
  std::vector<HostNotice> notices_;
};

}  // namespace quorvel
