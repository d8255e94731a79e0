// Colour parsing, affine transforms and animator clip lengths.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/math.hpp"
#include "engine/node.hpp"

namespace quorvel {
namespace {

TEST(ParseHexColor, AcceptsOnlyHashAndSixOrEightHexDigits) {
  struct Case {
    const char* text;
    int length;  // -1: the whole string
    bool ok;
    Color color;
  };
  const Case cases[] = {
      {"#FF8000", -1, true, {255, 128, 0, 255}},
      {"#ff80007f", -1, true, {255, 128, 0, 127}},
      {"#1a2B3c", -1, true, {26, 43, 60, 255}},
      {"#FF8000zz", 7, true, {255, 128, 0, 255}},  // only `length` characters count
      {"#FF800", -1, false, {}},
      {"#FF80001", -1, false, {}},
      {"FF8000", -1, false, {}},
      {"#GG8000", -1, false, {}},
      {"#FF80 0", -1, false, {}},
      {"", -1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Color untouched{1, 2, 3, 4};
    Color out = untouched;
    const int length = c.length < 0 ? static_cast<int>(std::strlen(c.text)) : c.length;
    EXPECT_EQ(ParseHexColor(c.text, length, out), c.ok);
    EXPECT_EQ(out, c.ok ? c.color : untouched);
  }
  Color out;
  EXPECT_FALSE(ParseHexColor(nullptr, 7, out));
}

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(Affine, TrsScalesThenRotatesCounterClockwiseThenTranslates) {
  // (1, 0) scaled by 2 -> (2, 0), turned a quarter -> (0, 2), moved -> (10, 22).
  const Affine quarter = Affine::Trs({10, 20}, 90, {2, 3});
  EXPECT_EQ(quarter.Apply({1, 0}).x, 10.0f);  // quarter turns are exact
  EXPECT_EQ(quarter.Apply({1, 0}).y, 22.0f);
  ExpectNear(quarter.Apply({0, 1}), {7, 20});
  // -90 and 270 are the same turn, exactly.
  const Affine minus = Affine::Trs({}, -90, {1, 1});
  const Affine threeQuarters = Affine::Trs({}, 270, {1, 1});
  EXPECT_EQ(minus.Apply({3, 4}).x, threeQuarters.Apply({3, 4}).x);
  EXPECT_EQ(minus.Apply({3, 4}).y, threeQuarters.Apply({3, 4}).y);
  ExpectNear(Affine::Trs({}, 30, {1, 1}).Apply({2, 0}), {1.7320508f, 1.0f});
}

TEST(Affine, ProductAppliesRightOperandFirstAndInverseUndoesIt) {
  const Affine outer = Affine::Trs({5, -3}, 30, {2, 0.5f});
  const Affine inner = Affine::Trs({-7, 11}, -75, {1.5f, 3});
  const Vec2 p{4, -9};
  ExpectNear((outer * inner).Apply(p), outer.Apply(inner.Apply(p)));
  ExpectNear((outer * inner).Inverse().Apply((outer * inner).Apply(p)), p);
  // A singular transform has no inverse: identity.
  ExpectNear(Affine::Trs({3, 4}, 0, {0, 1}).Inverse().Apply(p), p);
}

TEST(Animator, ClipLengthOfKnownAndUnknownClips) {
  Animator animator;
  animator.clipLengths = {{"Attack", 0.5f}, {"Hited", 0.25f}};
  EXPECT_EQ(animator.ClipLength("Hited"), 0.25f);
  EXPECT_EQ(animator.ClipLength("Walk"), 0.0f);
}

}  // namespace
}  // namespace quorvel
