// NodeBuilder: fluent set-up of a node and its components, used by the view templates.
//   Build(scene, "Shop", area).Size(600, 800).Panel({0, 0, 0, 160}).Blocks();
// Setters on a node that is already destroyed do nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/node.hpp"
#include "engine/scene.hpp"

namespace quorvel {

class NodeBuilder {
 public:
  NodeBuilder(Scene& scene, NodeHandle handle) : scene_(&scene), handle_(handle) {}

  NodeBuilder& At(float x, float y);
  NodeBuilder& Size(float w, float h);
  NodeBuilder& Pivot(float x, float y);
  NodeBuilder& Rotate(float degrees);
  NodeBuilder& Scale(float sx, float sy);
  NodeBuilder& Active(bool active);
  NodeBuilder& Tag(std::string tag);
  NodeBuilder& Blocks(bool blocks = true);
  NodeBuilder& Text(std::string text, float fontSize, Color color = {255, 255, 255, 255},
                    TextAlign align = TextAlign::Center);
  NodeBuilder& Text(std::string text, float fontSize, const LabelColours& colours,
                    TextAlign align = TextAlign::Center);
  NodeBuilder& Outline(Color color);  // of the label set by Text
  NodeBuilder& Sprite(std::string sprite, Color tint = {255, 255, 255, 255});
  NodeBuilder& Panel(Color color, float cornerRadius = 0);  // plain rectangle image
  NodeBuilder& OnClick(std::function<void()> onClick);      // adds a Button
  NodeBuilder& OnTouch(std::function<void(Vec2)> down, std::function<void(Vec2)> up);

  // Creates a child node (the last one) and returns its builder.
  NodeBuilder Child(std::string name);

  NodeHandle handle() const { return handle_; }
  Node& node() const { return scene_->At(handle_); }
  operator NodeHandle() const { return handle_; }

 private:
  Node* Get() const { return scene_->Get(handle_); }

  Scene* scene_;
  NodeHandle handle_;
};

// Creates the node as the last child of `parent` (the root when empty).
NodeBuilder Build(Scene& scene, std::string name, NodeHandle parent);

}  // namespace quorvel
