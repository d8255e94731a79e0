// Geometry for layout tests: a node's rectangle on the canvas, how two rectangles relate, and
// the readability check every view's layout passes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/scene.hpp"

namespace quorvel::testing {

inline Rect WorldRect(const Scene& scene, NodeHandle node) {
  const Affine t = scene.WorldTransform(node);
  const Rect r = scene.At(node).LocalRect();
  const Vec2 lo = t.Apply({r.left, r.bottom});
  const Vec2 hi = t.Apply({r.right, r.top});
  return {lo.x, lo.y, hi.x, hi.y};
}

inline bool Overlaps(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Inside with half a unit of slack for rounding.
inline bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left - 0.5f && inner.right <= outer.right + 0.5f &&
         inner.bottom >= outer.bottom - 0.5f && inner.top <= outer.top + 0.5f;
}

// Every shown button is big enough to press (88 units high), every shown label readable (20
// units), nothing shown leaves its parent, and no two shown siblings overlap. Nodes without a
// size only group their children; `overlays` names nodes drawn over their siblings on purpose
// (a marker behind a cell, a panel covering the view).
inline void ExpectReadableLayout(const Scene& scene, NodeHandle view,
                                 std::initializer_list<std::string_view> overlays = {}) {
  auto sized = [](const Node& node) { return node.size.x > 0 && node.size.y > 0; };
  scene.Walk(view, [&](Node& node) {
    if (!scene.ActiveInHierarchy(node.handle())) return;
    if (node.button) {
      EXPECT_GE(node.size.y, 88.0f) << node.name;
    }
    if (node.label) {
      EXPECT_GE(node.label->fontSize, 20.0f) << node.name;
    }
    if (node.handle() != view && node.parent() != view && sized(node) &&
        sized(scene.At(node.parent()))) {
      EXPECT_TRUE(Inside(WorldRect(scene, node.handle()), WorldRect(scene, node.parent())))
          << node.name;
    }
    std::vector<NodeHandle> shown;
    for (NodeHandle child : node.children()) {
      const Node& c = scene.At(child);
      const bool overlay = std::find(overlays.begin(), overlays.end(), c.name) != overlays.end();
      if (c.active && sized(c) && !overlay) shown.push_back(child);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      for (size_t j = i + 1; j < shown.size(); ++j) {
        EXPECT_FALSE(Overlaps(WorldRect(scene, shown[i]), WorldRect(scene, shown[j])))
            << scene.At(shown[i]).name << " / " << scene.At(shown[j]).name;
      }
    }
  });
}

}  // namespace quorvel::testing
