// Toasts: a short message that rises from the middle of the screen for 1.5 s, and the waiting
// indicator shown while an ad reward is being processed.
#pragma once

#include "ui/view.hpp"

namespace quorvel {

class MsgShow final : public Behaviour {
 public:
  void Update(float dt) override;

  NodeHandle textObj;     // the child label that draws the toast's text
  float showTime = 1.5f;  // seconds
  float nowTime = 0.0f;   // seconds shown so far
  float speed = 150.0f;   // units per second upward
};

class HoldingOn final : public View {
 public:
  void Update(float dt) override;

  NodeHandle blackBgObj;  // dark full-screen backdrop, shown after a second
  NodeHandle circleObj;   // the spinner
  float nowTime = 0.0f;
  float angleSpeed = 200.0f;  // degrees per second
};

MsgShow& CreateMsgShow(Scene& scene, NodeHandle parent, const std::string& text);
HoldingOn& CreateHoldingOn(Scene& scene, NodeHandle parent);

}  // namespace quorvel
