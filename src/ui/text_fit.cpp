// Labels sized to their texts.
#include "ui/text_fit.hpp"

#include "engine/rich_text.hpp"

namespace quorvel {

void SetTextShrunkToFit(Scene& scene, NodeHandle label, std::string_view text, float largest,
                        float smallest) {
  Node* node = scene.Get(label);
  if (!node || !node->label) return;
  Label& l = *node->label;
  float size = largest;
  // For a range of 40 to 38 this measures 40 and 39, then takes 38 unmeasured, so a text too long
  // even there is still set.
  for (; size > smallest; size -= 1.0f) {
    const TextExtent e =
        MeasureText(text, {node->size.x, l.wrap, l.align, {l.color, size, l.bold}, l.tint});
    // Ink may overhang either side by half a unit.
    if (e.lines <= 1 && e.ink.x0 >= -0.5f && e.ink.x1 <= node->size.x + 0.5f) break;
  }
  l.fontSize = size;
  scene.SetText(label, text);
}

}  // namespace quorvel
