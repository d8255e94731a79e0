// Floating combat text: rises for a second, drifting sideways away from the screen's edges.
#pragma once

#include <string>

#include "engine/scene.hpp"
#include "platform/random.hpp"

namespace quorvel {

class HurtShow final : public Behaviour {
 public:
  // Picks the sideways drift from the text's x position.
  void Init(Random& random);
  void Update(float dt) override;

  float GetXDir() const { return xDir; }

 private:
  float xDir = 0.0f;      // sideways share of the rise
  float showTime = 1.0f;  // seconds
  float nowTime = 0.0f;
  float speed = 200.0f;  // units per second
};

// A floating text with rich-text `text` at `pos` inside `parent` (the floating-text layer).
HurtShow& CreateHurtShow(Scene& scene, NodeHandle parent, Vec2 pos, const std::string& text,
                         Random& random);

}  // namespace quorvel
