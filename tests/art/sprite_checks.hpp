// Checks on sprites shared by the art tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/sprite.hpp"

namespace quorvel::testing {

// Byte for byte the same sprite: size, trim offsets, frame size and pixels.
inline void ExpectSameSprite(const Sprite& actual, const Sprite& expected) {
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  EXPECT_EQ(actual.offsetX, expected.offsetX);
  EXPECT_EQ(actual.offsetY, expected.offsetY);
  EXPECT_EQ(actual.FrameWidth(), expected.FrameWidth());
  EXPECT_EQ(actual.FrameHeight(), expected.FrameHeight());
  EXPECT_TRUE(actual.rgba == expected.rgba);
}

}  // namespace quorvel::testing
