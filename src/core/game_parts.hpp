// The game's parts: one controller per subsystem, each over the state it owns, found through one
// table that the game's composition fills (app/game_control.hpp). A controller or a view reaches
// another part through these accessors and includes only the headers of the parts it calls, so a
// change to one subsystem rebuilds that subsystem and its callers, not the game.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/behaviour.hpp"
#include "engine/scene.hpp"

namespace quorvel {

struct Services;
struct MainScreenRefs;
class SaveLedger;
class ClockCheck;
class Screen;
class Sound;
class AdsControl;
class IdleIncome;
class ShopControl;
class TimeFlyControl;
class AxeControl;
class SkillControl;
class FightControl;
class ExtrasControl;

// What reloads the game scene: the composition that built it.
class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  // Loads the named scene anew after the current frame.
  virtual void LoadScene(std::string_view name) = 0;
};

// Why the frame loop stands still. Each reason has one owner, who sets and clears only it: the
// host's screen wiring, the punishment's erase mode, the open privacy agreement.
class GamePause {
 public:
  enum class Reason : uint8_t { Host, CheatErase, PrivacyAgree };
  void UpdateGamePause(Reason reason, bool paused) {
    if (paused) {
      reasons_ |= Bit(reason);
    } else {
      reasons_ &= static_cast<uint8_t>(~Bit(reason));
    }
  }
  bool GetIsGamePause() const { return reasons_ != 0; }
  bool GetIsGamePause(Reason reason) const { return (reasons_ & Bit(reason)) != 0; }

 private:
  static constexpr uint8_t Bit(Reason reason) {
    return static_cast<uint8_t>(1u << static_cast<uint8_t>(reason));
  }
  uint8_t reasons_ = 0;  // one bit per reason
};

struct GameParts {
  Scene* scene;
  // The behaviour the controllers' timers belong to: the game controller's.
  Behaviour* timers;
  const Services* services;
  SceneLoader* loader;
  GamePause* pause;
  const MainScreenRefs* mainScreen;
  // core
  SaveLedger* save;
  ClockCheck* clockCheck;
  // ui
  Screen* screen;
  Sound* sound;
  // features
  AdsControl* ads;
  IdleIncome* idle;
  ShopControl* shop;
  TimeFlyControl* timeFly;
  AxeControl* axes;
  SkillControl* skills;
  FightControl* fight;
  ExtrasControl* extras;
};

// The accessors every controller and view shares; each is valid once the game is composed.
class GameAccess {
 public:
  const GameParts* parts() const { return parts_; }
  const Services& services() const { return *parts_->services; }
  const MainScreenRefs& mainScreen() const { return *parts_->mainScreen; }
  SceneLoader& loader() const { return *parts_->loader; }
  GamePause& pause() const { return *parts_->pause; }
  SaveLedger& save() const { return *parts_->save; }
  ClockCheck& clockCheck() const { return *parts_->clockCheck; }
  Screen& screen() const { return *parts_->screen; }
  Sound& sound() const { return *parts_->sound; }
  AdsControl& ads() const { return *parts_->ads; }
  IdleIncome& idle() const { return *parts_->idle; }
  ShopControl& shop() const { return *parts_->shop; }
  TimeFlyControl& timeFly() const { return *parts_->timeFly; }
  AxeControl& axes() const { return *parts_->axes; }
  SkillControl& skills() const { return *parts_->skills; }
  FightControl& battle() const { return *parts_->fight; }
  ExtrasControl& extras() const { return *parts_->extras; }

 protected:
  GameAccess() = default;
  explicit GameAccess(const GameParts* parts) : parts_(parts) {}
  void SetParts(const GameParts* parts) { parts_ = parts; }

 private:
  const GameParts* parts_ = nullptr;
};

// A subsystem's controller: the parts, and the game scene its views live in.
class GamePart : public GameAccess {
 public:
  explicit GamePart(const GameParts* parts) : GameAccess(parts) {}
  GamePart(const GamePart&) = delete;
  GamePart& operator=(const GamePart&) = delete;
  Scene& scene() const { return *parts()->scene; }
  // A delayed call, cancelled with the game scene.
  TimerId After(float seconds, std::function<void()> fn, TimeKind kind = TimeKind::Scaled) const {
    return parts()->timers->After(seconds, std::move(fn), kind);
  }
};

}  // namespace quorvel
