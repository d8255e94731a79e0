// Geometry for layout tests: a node's rectangle on the canvas, and how two rectangles relate.
#pragma once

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

}  // namespace quorvel::testing
