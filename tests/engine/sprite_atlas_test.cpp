// The sprite atlas: replacing a sprite in place, and sprites named on demand (drawn when first
// found, alone or in groups, and let go over a budget).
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

// A group is drawn whole at the first find of any name; a name added plainly leaves its group
// and is never let go; the rest of the group is let go and drawn again together.
TEST(SpriteAtlas, GroupsAreDrawnAndLetGoTogetherAndAPlainSpriteLeavesItsGroup) {
  SpriteAtlas atlas;
  int drawn = 0;
  atlas.AddOnDemand({"a", "b", "c"}, [&drawn] {
    ++drawn;
    std::vector<Sprite> out;
    for (int i = 1; i <= 3; ++i) out.push_back(Filled(i, 1, 255));
    return out;
  });
  atlas.Add("c", Filled(7, 7, 10));
  EXPECT_EQ(atlas.size(), 3u);
  ASSERT_NE(atlas.Find("b"), nullptr);
  EXPECT_EQ(drawn, 1);
  EXPECT_TRUE(atlas.Holds("a"));
  EXPECT_EQ(atlas.Find("a")->width, 1);
  EXPECT_EQ(atlas.Find("c")->width, 7) << "the plain sprite is not drawn over";
  EXPECT_EQ(atlas.onDemandBytes(), (1u + 2u) * 4u);
  atlas.SetOnDemandBudget(0);
  atlas.Trim();  // found since the last trim: kept
  EXPECT_TRUE(atlas.Holds("a"));
  atlas.Trim();
  EXPECT_FALSE(atlas.Holds("a"));
  EXPECT_FALSE(atlas.Holds("b"));
  EXPECT_TRUE(atlas.Holds("c"));
  EXPECT_EQ(atlas.onDemandBytes(), 0u);
  EXPECT_EQ(atlas.size(), 3u);
  EXPECT_EQ(atlas.Find("a")->width, 1);
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(atlas.Find("c")->width, 7);
}

}  // namespace
}  // namespace quorvel
