// The sprite atlas: replacing a sprite in place, and sprites named on demand (drawn once, when
// first found).
#include <gtest/gtest.h>

#include "engine/sprite.hpp"

namespace quorvel {
namespace {

Sprite Filled(int w, int h, uint8_t alpha) {
  Sprite s(w, h);
  for (size_t i = 3; i < s.rgba.size(); i += 4) s.rgba[i] = alpha;
  return s;
}

TEST(SpriteAtlas, ReplacingKeepsTheAddressAndStampsANewRevision) {
  SpriteAtlas atlas;
  const Sprite& first = atlas.Add("a", Filled(2, 2, 255));
  const uint64_t revision = first.revision;
  EXPECT_TRUE(first.opaque);
  const Sprite& second = atlas.Add("a", Filled(3, 1, 100));
  EXPECT_EQ(&first, &second);
  EXPECT_GT(second.revision, revision);
  EXPECT_FALSE(second.opaque);
  EXPECT_EQ(atlas.size(), 1u);
  EXPECT_EQ(atlas.Find("b"), nullptr);
}

TEST(SpriteAtlas, OnDemandSpritesAreDrawnOnceWhenFirstFound) {
  SpriteAtlas atlas;
  int drawn = 0;
  atlas.AddOnDemand("big", [&drawn] {
    ++drawn;
    return Filled(4, 3, 255);
  });
  EXPECT_EQ(atlas.size(), 1u);
  EXPECT_FALSE(atlas.Holds("big"));
  EXPECT_EQ(drawn, 0);
  const Sprite* big = atlas.Find("big");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(big->width, 4);
  EXPECT_TRUE(big->opaque);
  EXPECT_GT(big->revision, 0u);
  EXPECT_TRUE(atlas.Holds("big"));
  EXPECT_EQ(atlas.Find("big"), big);
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(atlas.size(), 1u);
}

TEST(SpriteAtlas, AddAndOnDemandReplaceEachOther) {
  SpriteAtlas atlas;
  // A plain sprite over a pending one: the pending one is never drawn.
  int pendingDrawn = 0;
  atlas.AddOnDemand("x", [&pendingDrawn] {
    ++pendingDrawn;
    return Filled(1, 1, 255);
  });
  atlas.Add("x", Filled(2, 2, 50));
  ASSERT_NE(atlas.Find("x"), nullptr);
  EXPECT_EQ(atlas.Find("x")->width, 2);
  EXPECT_EQ(pendingDrawn, 0);
  EXPECT_EQ(atlas.size(), 1u);
  // On demand over a stored sprite: redrawn at once, at the same address.
  const Sprite* stored = atlas.Find("x");
  const uint64_t revision = stored->revision;
  atlas.AddOnDemand("x", [] { return Filled(5, 5, 255); });
  EXPECT_EQ(atlas.Find("x"), stored);
  EXPECT_EQ(stored->width, 5);
  EXPECT_GT(stored->revision, revision);
  EXPECT_EQ(atlas.size(), 1u);
}

}  // namespace
}  // namespace quorvel
