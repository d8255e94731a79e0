// Whether a label holds its text: laid out as the renderer lays it out, no line is wider than the
// label (a text that cannot wrap runs out of it) and there are no more lines than its height
// holds (a wrap or a line break the label has no room for). A label holds at least one line,
// however tight its box; a box 1.75 lines high holds two.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/font.hpp"
#include "engine/rich_text.hpp"
#include "engine/scene.hpp"

namespace quorvel::testing {

struct LabelMisfit {
  NodeHandle node;
  std::string text;
  int lines = 0;
  float blockWidth = 0.0f, blockHeight = 0.0f;  // what the text takes
  float width = 0.0f, height = 0.0f;            // what the label holds
};

// Half a unit of slack for rounding.
inline std::optional<LabelMisfit> FitOf(FontSet& fonts, const Node& node) {
  const Label& label = *node.label;
  TextLayouter layouter(fonts);
  TextLayout layout;
  layouter.Layout(
      label.text,
      {node.size.x, label.wrap, label.align, {label.color, label.fontSize, label.bold}, label.tint},
      layout);
  if (layout.glyphs.empty()) return std::nullopt;
  const bool tooWide = layout.ink.x0 < -0.5f || layout.ink.x1 > node.size.x + 0.5f;
  const float lineHeight = layout.height / static_cast<float>(layout.lines);
  const int holds = std::max(1, static_cast<int>(std::floor(node.size.y / lineHeight + 0.25f)));
  const bool tooHigh = layout.lines > holds;
  if (!tooWide && !tooHigh) return std::nullopt;
  return LabelMisfit{node.handle(), label.text,  layout.lines, layout.ink.width(),
                     layout.height, node.size.x, node.size.y};
}

// Every shown label under `root` that draws something and does not hold its text.
inline std::vector<LabelMisfit> LabelsThatDoNotFit(const Scene& scene, FontSet& fonts,
                                                   NodeHandle root) {
  std::vector<LabelMisfit> out;
  scene.Walk(root, [&](Node& node) {
    if (!node.label || node.label->text.empty() || !scene.ActiveInHierarchy(node.handle())) return;
    const Label& label = *node.label;
    if (label.color.a == 0 && label.outline.a == 0) return;  // holds a text it does not draw
    if (const std::optional<LabelMisfit> misfit = FitOf(fonts, node)) out.push_back(*misfit);
  });
  return out;
}

}  // namespace quorvel::testing
