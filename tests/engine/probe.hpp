// Test behaviour that records its lifecycle calls into a shared log, with optional hooks.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene.hpp"

namespace quorvel::test {

class Probe : public Behaviour {
 public:
  Probe(std::vector<std::string>& log, std::string name) : log_(&log), name_(std::move(name)) {}

  void Start() override {
    log_->push_back(name_ + ".Start");
    if (onStart) onStart();
  }
  void Update(float dt) override {
    log_->push_back(name_ + ".Update");
    lastDt = dt;
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override {
    log_->push_back(name_ + ".OnDestroy");
    if (onDestroy) onDestroy();
  }

  std::function<void()> onStart, onUpdate, onDestroy;
  float lastDt = -1.0f;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

// Creates a node under `parent` with a Probe of the same name.
inline Probe& AddProbe(Scene& scene, std::vector<std::string>& log, const std::string& name,
                       NodeHandle parent = {}) {
  return scene.Attach<Probe>(scene.Create(name, parent), log, name);
}

}  // namespace quorvel::test
