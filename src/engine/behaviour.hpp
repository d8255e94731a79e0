// Behaviours: game code attached to a node (views, the controller). The scene calls Start once
// before the first Update, Update every frame while the node is active in the hierarchy, and
// OnDestroy when the node is destroyed. Timers belong to their behaviour and die with it.
//
// Start runs at the start step of the first frame in which the node is active in the hierarchy
// (a view built hidden starts when it is first shown). OnDestroy runs for every attached
// behaviour, started or not. Timers keep running while the node is inactive.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/node.hpp"

namespace quorvel {

class Scene;

enum class TimeKind : uint8_t { Scaled, Unscaled };

using TimerId = uint64_t;

class Behaviour {
 public:
  virtual ~Behaviour() = default;
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  virtual void Start() {}
  virtual void Update(float /*dt*/) {}  // dt: the frame's scaled duration in seconds
  virtual void OnDestroy() {}

  Scene& scene() const { return *scene_; }
  NodeHandle node() const { return node_; }
  Node& self() const;  // the node this behaviour is attached to

  // Runs fn once `seconds` of scaled (or unscaled) time from now, at the timer step of a frame.
  // Cancelled when this behaviour's node is destroyed.
  TimerId After(float seconds, std::function<void()> fn, TimeKind kind = TimeKind::Scaled);
  void CancelTimer(TimerId id);

 protected:
  Behaviour() = default;

 private:
  friend class Scene;
  Scene* scene_ = nullptr;
  NodeHandle node_;
  bool started_ = false;
};

}  // namespace quorvel
