// Floating combat text: rises for a second, drifting sideways away from the screen's edges. A
// perfect hit's text pops in large and gold; a miss's is smaller and grey.
#pragma once

#include <string>

#include "engine/scene.hpp"
#include "platform/random.hpp"

namespace quorvel {

enum class HurtStyle : uint8_t { Plain, Perfect, Miss };

class HurtShow final : public Behaviour {
 public:
  // Picks the sideways drift from the text's x position.
  void Init(Random& random, HurtStyle style);
  void Update(float dt) override;

  float GetXDir() const { return xDir; }

 private:
  float xDir = 0.0f;      // sideways share of the rise
  float showTime = 1.0f;  // seconds
  float nowTime = 0.0f;
  float speed = 200.0f;  // units per second
  HurtStyle style = HurtStyle::Plain;
};

// How much larger than its text's sizes a floating text of each style is drawn: the layer it
// floats in is scaled down with the battlefield, and a text on a phone needs 22 pixels.
float HurtTextScale(HurtStyle style);

// The height of a floating text with rich-text `text`, in the units of its layer, at its largest
// (a perfect hit's as it pops in): its lines at the largest size it names (30 when none).
float HurtTextHeight(const std::string& text, HurtStyle style);

// A floating text with rich-text `text` at `pos` inside `parent` (the floating-text layer).
HurtShow& CreateHurtShow(Scene& scene, NodeHandle parent, Vec2 pos, const std::string& text,
                         Random& random, HurtStyle style = HurtStyle::Plain);

}  // namespace quorvel
