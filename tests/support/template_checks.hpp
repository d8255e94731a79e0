// The checks every template gets, for the template tests: every node named, labels readable,
// buttons tall enough for a finger, and the pressable nodes counted by full path and by name.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene.hpp"

namespace quorvel::testing {

struct PressableCounts {
  std::map<std::string, int> byPath;
  std::map<std::string, int> byName;
};

inline PressableCounts CheckTemplateNodes(const Scene& scene, NodeHandle root) {
  PressableCounts pressable;
  scene.Walk(root, [&](Node& node) {
    EXPECT_FALSE(node.name.empty());
    if (node.button || node.touchArea) {
      ++pressable.byPath[scene.PathOf(node.handle())];
      ++pressable.byName[node.name];
    }
    if (node.label) {
      EXPECT_GE(node.label->fontSize, 20.0f) << node.name;
    }
    if (node.button) {
      EXPECT_GE(node.size.y, 88.0f) << node.name;
    }
  });
  return pressable;
}

}  // namespace quorvel::testing
