// NodeBuilder setters.
#include "engine/builder.hpp"

#include <utility>

namespace quorvel {

// Sets up a node through chained calls, each of which looks the node up again by its handle and
// returns the same builder. Plain setters overwrite one field of the node. Setters for a label,
// image, button or touch area put a fresh component in place of any earlier one, so their order
// matters: what refines a component has to follow the call that creates it.
NodeBuilder& NodeBuilder::At(float x, float y) {
  if (Node* n = Get()) n->position = {x, y};
  return *this;
}

NodeBuilder& NodeBuilder::Size(float w, float h) {
  if (Node* n = Get()) n->size = {w, h};
  return *this;
}

NodeBuilder& NodeBuilder::Pivot(float x, float y) {
  if (Node* n = Get()) n->pivot = {x, y};
  return *this;
}

NodeBuilder& NodeBuilder::Rotate(float degrees) {
  if (Node* n = Get()) n->rotation = degrees;
  return *this;
}

NodeBuilder& NodeBuilder::Scale(float sx, float sy) {
  if (Node* n = Get()) n->scale = {sx, sy};
  return *this;
}

NodeBuilder& NodeBuilder::Active(bool active) {
  if (Node* n = Get()) n->active = active;
  return *this;
}

NodeBuilder& NodeBuilder::Tag(std::string tag) {
  if (Node* n = Get()) n->tag = std::move(tag);
  return *this;
}

NodeBuilder& NodeBuilder::Blocks(bool blocks) {
  if (Node* n = Get()) n->blocksPointer = blocks;
  return *this;
}

NodeBuilder& NodeBuilder::Text(std::string text, float fontSize, Color color, TextAlign align) {
  if (Node* n = Get()) {
    Label& label = n->label.emplace();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.align = align;
  }
  return *this;
}

NodeBuilder& NodeBuilder::Text(std::string text, float fontSize, const LabelColours& colours,
                               TextAlign align) {
  // The label has to exist before Outline can colour it. An outline with alpha 0 is not applied,
  // which leaves the new label's default.
  Text(std::move(text), fontSize, colours.color, align);
  if (colours.outline.a != 0) Outline(colours.outline);
  return *this;
}

NodeBuilder& NodeBuilder::Outline(Color color) {
  // Without a label this does nothing, so an Outline placed before Text is lost.
  if (Node* n = Get(); n && n->label) n->label->outline = color;
  return *this;
}

NodeBuilder& NodeBuilder::Sprite(std::string sprite, Color tint) {
  if (Node* n = Get()) {
    // Starts from a default image: a corner radius set by an earlier Panel does not survive.
    Image& image = n->image.emplace();
    image.sprite = std::move(sprite);
    image.tint = tint;
  }
  return *this;
}

NodeBuilder& NodeBuilder::Panel(Color color, float cornerRadius) {
  if (Node* n = Get()) {
    Image& image = n->image.emplace();
    image.tint = color;
    image.cornerRadius = cornerRadius;
  }
  return *this;
}

NodeBuilder& NodeBuilder::OnClick(std::function<void()> onClick) {
  // A second OnClick replaces the first handler; the two do not add up.
  if (Node* n = Get()) n->button.emplace().onClick = std::move(onClick);
  return *this;
}

NodeBuilder& NodeBuilder::OnTouch(std::function<void(Vec2)> down, std::function<void(Vec2)> up) {
  if (Node* n = Get()) {
    TouchArea& area = n->touchArea.emplace();
    area.onDown = std::move(down);
    area.onUp = std::move(up);
  }
  return *this;
}

NodeBuilder NodeBuilder::Child(std::string name) {
  // If this node is gone, no child is created and the returned builder has an empty handle, so the
  // rest of the chain has no effect.
  return {*scene_, Get() ? scene_->Create(std::move(name), handle_) : NodeHandle{}};
}

NodeBuilder Build(Scene& scene, std::string name, NodeHandle parent) {
  return {scene, scene.Create(std::move(name), parent)};
}

}  // namespace quorvel
