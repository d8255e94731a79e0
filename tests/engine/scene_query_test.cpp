// Scene queries: paths and Find, walks, and world transforms through pivots and rotation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/builder.hpp"
#include "engine/scene.hpp"

namespace quorvel {
namespace {

// Builds a tree with two Panel/Btn branches, under Main and Shop, so that short paths are
// ambiguous. MyBtn is there to catch matching on part of a name, and Hidden to catch results from
// inactive branches.
class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const NodeHandle main = scene.Create("Main");
    mainBtn = scene.Create("Btn", scene.Create("Panel", main));
    scene.Create("MyBtn", main);
    const NodeHandle shop = scene.Create("Shop");
    shopBtn = scene.Create("Btn", scene.Create("Panel", shop));
    const NodeHandle hidden = scene.Create("Hidden");
    scene.Create("Only", hidden);
    // Only the parent is switched off. Its child keeps its own flag, so it must be left out
    // because of its ancestor.
    scene.At(hidden).active = false;
  }

  Scene scene;
  NodeHandle mainBtn, shopBtn;
};

TEST_F(FindTest, MatchesTheEndOfThePathOnWholeNames) {
  const struct {
    const char* path;
    size_t matches;
  } cases[] = {
      {"Main/Panel/Btn", 1}, {"Panel/Btn", 2},   {"Btn", 2},   {"yBtn", 0}, {"Main/Btn", 0},
      {"Shop", 1},           {"Hidden/Only", 0}, {"Only", 0},  {"", 0},     {"/Btn", 0},
      {"Panel/Btn/", 0},     {"Root/Main", 0},   {"MyBtn", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(scene.FindAll(c.path).size(), c.matches);
    // Find gives a handle only when exactly one node matches. Two matches for Btn give an empty
    // handle, not the first one.
    EXPECT_EQ(static_cast<bool>(scene.Find(c.path)), c.matches == 1);
  }
  EXPECT_EQ(scene.Find("Main/Panel/Btn"), mainBtn);
  EXPECT_EQ(scene.FindAll("Btn"), (std::vector<NodeHandle>{mainBtn, shopBtn}));
  // With Shop inactive its Btn drops out, which leaves one match and makes the short path usable.
  scene.At(scene.Find("Shop")).active = false;
  EXPECT_EQ(scene.Find("Btn"), mainBtn);
}

TEST_F(FindTest, PathOfChildAndWalk) {
  EXPECT_EQ(scene.PathOf(shopBtn), "Shop/Panel/Btn");
  EXPECT_EQ(scene.PathOf(scene.root()), "");
  EXPECT_EQ(scene.PathOf(NodeHandle{}), "");
  const NodeHandle main = scene.Find("Main");
  EXPECT_EQ(scene.Child(main, "MyBtn"), scene.Find("MyBtn"));
  EXPECT_EQ(scene.Child(main, "Btn"), NodeHandle{});  // grandchildren do not count

  std::string order;
  // The walk includes its starting node and goes depth first, parents before children, with
  // siblings in creation order.
  scene.Walk(main, [&](Node& n) { order += n.name + ","; });
  EXPECT_EQ(order, "Main,Panel,Btn,MyBtn,");
  order.clear();
  scene.WalkActive(scene.root(), [&](Node& n, const Affine&) { order += n.name + ","; });
  EXPECT_EQ(order, "Root,Main,Panel,Btn,MyBtn,Shop,Panel,Btn,");
  EXPECT_FALSE(scene.ActiveInHierarchy(scene.Find("Hidden")));
  // Find passes over inactive nodes, so this one is reached through Child, which does not.
  EXPECT_FALSE(scene.ActiveInHierarchy(scene.Child(scene.Child(scene.root(), "Hidden"), "Only")));
}

TEST(WorldTransform, ParentChainWithRotationScaleAndPivot) {
  Scene scene;
  NodeBuilder parent = Build(scene, "Parent", {}).At(100, 50).Rotate(90).Scale(2, 1);
  const NodeHandle child = parent.Child("Child").At(10, 0).Size(20, 10).Pivot(0, 0);
  // (10, 0) doubled, turned a quarter, moved: the pivot lands at (100, 70).
  const Vec2 pivot = scene.WorldPosition(child);
  EXPECT_EQ(pivot.x, 100.0f);
  EXPECT_EQ(pivot.y, 70.0f);
  // The rectangle's centre (10, 5) from the pivot: (20, 5) -> (40, 5) -> (-5, 40) -> (95, 90).
  const Vec2 centre = scene.WorldCenter(child);
  EXPECT_EQ(centre.x, 95.0f);
  EXPECT_EQ(centre.y, 90.0f);

  Affine walked;
  // Starting at the child, the walk must still begin from the transforms of its ancestors. The
  // child is a leaf, so the callback runs once and the value kept is the child's own.
  scene.WalkActive(child, [&](Node&, const Affine& world) { walked = world; });
  const Affine direct = scene.WorldTransform(child);
  EXPECT_EQ(walked.Apply({3, 4}).x, direct.Apply({3, 4}).x);
  EXPECT_EQ(walked.Apply({3, 4}).y, direct.Apply({3, 4}).y);
}

}  // namespace
}  // namespace quorvel
