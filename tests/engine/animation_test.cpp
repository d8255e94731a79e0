// Sprite animation playback: frame selection, looping and holding, sprite names per state, and
// the walk over a scene subtree.
#include "engine/animation.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene.hpp"

namespace quorvel {
namespace {

// Each frame lasts the clip's length divided by its frame count: 0.2 s in the loop, 0.1 s in the
// one-shot. A loop first wraps its time, so 80.5 s is 100 whole rounds plus 0.5 s and falls in
// frame 2. A one-shot stays on frame 2 from 0.2 s on, and a negative time gives frame 0.
TEST(ClipFrame, LoopsWrapAndOneShotsHoldTheirLastFrame) {
  const AnimationClip loop{"Idle", 4, 0.8f, true};
  const AnimationClip once{"Attack", 3, 0.3f, false};
  const struct {
    const AnimationClip* clip;
    float time;
    int frame;
  } cases[] = {
      {&loop, 0.0f, 0},  {&loop, 0.19f, 0}, {&loop, 0.21f, 1}, {&loop, 0.79f, 3}, {&loop, 0.81f, 0},
      {&loop, 1.05f, 1}, {&loop, 80.5f, 2}, {&once, 0.0f, 0},  {&once, 0.11f, 1}, {&once, 0.29f, 2},
      {&once, 0.3f, 2},  {&once, 12.0f, 2}, {&once, -1.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip->state + " at " + std::to_string(c.time));
    EXPECT_EQ(ClipFrame(*c.clip, c.time), c.frame);
  }
  // A single frame has nothing to advance to, and a clip of zero length has no frame duration to
  // divide by; both give frame 0.
  EXPECT_EQ(ClipFrame({"Still", 1, 0.5f, true}, 0.3f), 0);
  EXPECT_EQ(ClipFrame({"Empty", 5, 0.0f, false}, 0.3f), 0);
}

// A one-shot has no next change as soon as its last frame begins, not just once the clip has run
// out: at 0.25 s of 0.3 s the answer is already empty.
TEST(SecondsToNextClipFrame, UntilTheFrameChangesAndNeverOnAHeldLastFrame) {
  const AnimationClip loop{"Idle", 4, 0.8f, true};
  const AnimationClip once{"Attack", 3, 0.3f, false};
  const struct {
    const AnimationClip* clip;
    float time;
    std::optional<float> left;
  } cases[] = {
      {&loop, 0.0f, 0.2f},   {&loop, 0.15f, 0.05f},        {&loop, 0.7f, 0.1f},
      {&loop, 80.5f, 0.1f},  // 80.5 wraps to 0.5: frame 2 until 0.6
      {&once, 0.05f, 0.05f}, {&once, 0.25f, std::nullopt}, {&once, 9.0f, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip->state + " at " + std::to_string(c.time));
    const std::optional<float> left = SecondsToNextClipFrame(*c.clip, c.time);
    // Must stop the test on a mismatch, because the expected value is dereferenced below whenever
    // the result has one.
    ASSERT_EQ(left.has_value(), c.left.has_value());
    if (left) {
      EXPECT_NEAR(*left, *c.left, 1e-4);
      // Just past that, the clip shows another frame.
      EXPECT_NE(ClipFrame(*c.clip, c.time + *left + 1e-4f), ClipFrame(*c.clip, c.time));
    }
  }
  EXPECT_FALSE(SecondsToNextClipFrame({"Still", 1, 0.5f, true}, 0.3f));
  EXPECT_FALSE(SecondsToNextClipFrame({"Empty", 5, 0.0f, false}, 0.3f));
}

TEST(AppendSnakeCase, LowersStateNamesAndSplitsWords) {
  const struct {
    const char* state;
    const char* snake;
  } cases[] = {{"Idle", "idle"},
               {"Hited", "hited"},
               {"DoubleBlock", "double_block"},
               {"already_snake", "already_snake"},
               {"Double_Block", "double_block"}};
  for (const auto& c : cases) {
    // Starting from text that is already there shows that the name is appended, and that a leading
    // capital adds no underscore of its own: Idle gives x_idle, not x__idle.
    std::string out = "x_";
    AppendSnakeCase(out, c.state);
    EXPECT_EQ(out, std::string("x_") + c.snake);
  }
}

class SpriteAnimationTest : public ::testing::Test {
 protected:
  // No state is set here, so the tests that expect idle sprites rely on the animator starting in
  // Idle. Idle frames last 0.2 s, Attack frames 0.1 s.
  void SetUp() override {
    animator.spriteBase = "hero";
    animator.clips = {{"Idle", 4, 0.8f, true}, {"Attack", 4, 0.4f, false}};
  }

  Animator animator;
  Image image;
};

TEST_F(SpriteAnimationTest, ShowsTheFrameOfTheCurrentStateAndWrapsLoops) {
  // A step of zero seconds still writes the sprite, so an image is right before any time has
  // passed.
  StepSpriteAnimation(animator, image, 0.0f);
  EXPECT_EQ(image.sprite, "hero_idle_0");
  StepSpriteAnimation(animator, image, 0.45f);
  EXPECT_EQ(image.sprite, "hero_idle_2");
  StepSpriteAnimation(animator, image, 0.45f);  // 0.9 s into a 0.8 s loop
  EXPECT_EQ(image.sprite, "hero_idle_0");
  // The stored time of a loop is itself wrapped, 0.9 - 0.8, and does not keep growing.
  EXPECT_NEAR(animator.stateTime, 0.1f, 1e-5f);
}

TEST_F(SpriteAnimationTest, PlayRestartsAndOneShotHoldsItsLastFrame) {
  // Leaves 0.5 s on the clock, so that Play has to clear it: carried over, Attack would be at 0.55
  // s, past its 0.4 s, and show frame 3 instead of 0.
  StepSpriteAnimation(animator, image, 0.5f);
  animator.Play("Attack");
  StepSpriteAnimation(animator, image, 0.05f);
  EXPECT_EQ(image.sprite, "hero_attack_0");
  StepSpriteAnimation(animator, image, 0.3f);
  EXPECT_EQ(image.sprite, "hero_attack_3");
  StepSpriteAnimation(animator, image, 10.0f);
  EXPECT_EQ(image.sprite, "hero_attack_3");
  EXPECT_NEAR(animator.stateTime, 10.35f, 1e-4f);  // one-shot time is not wrapped
  // Playing the same state again starts it over.
  animator.Play("Attack");
  StepSpriteAnimation(animator, image, 0.0f);
  EXPECT_EQ(image.sprite, "hero_attack_0");
}

TEST_F(SpriteAnimationTest, LeavesTheSpriteAloneWithoutAClipOrABase) {
  image.sprite = "custom";
  // The time still advances in a state without a clip; only the sprite is left as it was.
  animator.Play("Walk");  // no clip for Walk
  StepSpriteAnimation(animator, image, 0.25f);
  EXPECT_EQ(image.sprite, "custom");
  EXPECT_FLOAT_EQ(animator.stateTime, 0.25f);

  // Here the clip matches but no sprite base is set, so no name can be built, although 0.6 s would
  // be frame 1.
  Animator plain;
  plain.clips = {{"Idle", 2, 1.0f, true}};
  StepSpriteAnimation(plain, image, 0.6f);
  EXPECT_EQ(image.sprite, "custom");
  EXPECT_FLOAT_EQ(plain.stateTime, 0.6f);
}

// An entry in clipLengths is used before the sprite clip's own length, 0.5 over 0.7 for Lightning,
// and a state found in neither has length 0.
TEST(Animator, ClipLengthFallsBackOnSpriteClips) {
  Animator animator;
  animator.clipLengths = {{"Lightning", 0.5f}};
  animator.clips = {{"Lightning", 6, 0.7f, false}, {"Tornado", 8, 0.8f, false}};
  EXPECT_FLOAT_EQ(animator.ClipLength("Lightning"), 0.5f);  // the explicit length wins
  EXPECT_FLOAT_EQ(animator.ClipLength("Tornado"), 0.8f);
  EXPECT_FLOAT_EQ(animator.ClipLength("Wildfire"), 0.0f);
  ASSERT_NE(animator.FindClip("Tornado"), nullptr);
  EXPECT_EQ(animator.FindClip("Tornado")->frames, 8);
}

TEST(StepSpriteAnimations, AdvancesActiveAnimatedImagesOfTheSubtreeOnly) {
  Scene scene;
  const NodeHandle fight = scene.Create("Fight");
  auto animated = [&](const char* name, NodeHandle parent) {
    const NodeHandle h = scene.Create(name, parent);
    Node& n = scene.At(h);
    n.image = Image{};
    n.animator = Animator{};
    n.animator->spriteBase = "enemy3";
    n.animator->clips = {{"Idle", 4, 0.8f, true}};
    return h;
  };
  const NodeHandle enemy = animated("enemy", fight);
  // The node itself stays active and only its parent is switched off, so the walk has to skip
  // whole inactive branches.
  const NodeHandle hidden = animated("hidden", scene.Create("HiddenArea", fight));
  scene.At(scene.At(hidden).parent()).active = false;
  const NodeHandle outside = animated("outside", {});
  const NodeHandle noImage = scene.Create("noImage", fight);
  scene.At(noImage).animator = Animator{};

  StepSpriteAnimations(scene, fight, 0.5f);
  EXPECT_EQ(scene.At(enemy).image->sprite, "enemy3_idle_2");
  EXPECT_EQ(scene.At(hidden).image->sprite, "");
  // A hidden animation is paused, not just undrawn: its time does not move.
  EXPECT_FLOAT_EQ(scene.At(hidden).animator->stateTime, 0.0f);
  EXPECT_EQ(scene.At(outside).image->sprite, "");
  // Without an image the animator is not stepped at all, unlike one that merely lacks a clip.
  EXPECT_FLOAT_EQ(scene.At(noImage).animator->stateTime, 0.0f);
}

TEST(SecondsToNextSpriteFrame, TheSoonestOfTheAnimatedImagesThatStepWouldChange) {
  Scene scene;
  const NodeHandle main = scene.Create("Main");
  // Adds an image that is already the given time into its clip, with the state set to match so
  // that the clip is found.
  auto animated = [&](NodeHandle parent, AnimationClip clip, float time) {
    const NodeHandle h = scene.Create("animated", parent);
    Node& n = scene.At(h);
    n.image = Image{};
    n.animator = Animator{};
    n.animator->spriteBase = "hero";
    n.animator->state = clip.state;
    n.animator->clips = {clip};
    n.animator->stateTime = time;
    return h;
  };
  EXPECT_FALSE(SecondsToNextSpriteFrame(scene, main));
  animated(main, {"Attack", 3, 0.3f, false}, 5.0f);  // held on its last frame
  EXPECT_FALSE(SecondsToNextSpriteFrame(scene, main));
  animated(main, {"Idle", 5, 1.0f, true}, 0.1f);  // next frame in 0.1 s
  // Due in 0.05 s, sooner than the visible 0.1 s, so it would win if inactive nodes were counted.
  // The one outside the subtree is set up the same way.
  const NodeHandle hidden = animated(main, {"Idle", 10, 1.0f, true}, 0.05f);
  scene.At(hidden).active = false;
  animated({}, {"Idle", 10, 1.0f, true}, 0.05f);  // outside the subtree
  ASSERT_TRUE(SecondsToNextSpriteFrame(scene, main));
  EXPECT_NEAR(*SecondsToNextSpriteFrame(scene, main), 0.1f, 1e-4);
  // Once active, the same node sets the minimum.
  scene.At(hidden).active = true;
  EXPECT_NEAR(*SecondsToNextSpriteFrame(scene, main), 0.05f, 1e-4);
}

}  // namespace
}  // namespace quorvel
