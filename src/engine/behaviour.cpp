// Behaviour helpers that go through the scene the behaviour is attached to.
#include "engine/behaviour.hpp"

#include <cassert>
#include <utility>

#include "engine/scene.hpp"

namespace quorvel {

Node& Behaviour::self() const {
  return scene_->At(node_);
}

TimerId Behaviour::After(float seconds, std::function<void()> fn, TimeKind kind) {
  assert(scene_ != nullptr && "After() needs the behaviour attached to a scene");
  if (scene_ == nullptr) return 0;
  return scene_->AddTimer(node_, seconds, std::move(fn), kind);
}

void Behaviour::CancelTimer(TimerId id) {
  if (scene_ != nullptr) scene_->CancelTimer(id);
}

}  // namespace quorvel
