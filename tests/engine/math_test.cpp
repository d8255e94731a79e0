// Colour parsing, affine transforms, animator clip lengths and the portable transcendental
// functions, checked against the C library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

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

// Distance in units of the last place between two values of the same type; 0 for two NaNs.
template <typename Bits, typename Real>
int64_t UlpDistance(Real a, Real b) {
  if (std::isnan(a) && std::isnan(b)) return 0;
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<int64_t>::max();
  // Map the bit patterns onto a line where adjacent values differ by one, -0 and +0 alike.
  auto line = [](Real x) {
    Bits bits;
    std::memcpy(&bits, &x, sizeof x);
    const Bits sign = Bits{1} << (8 * sizeof(Bits) - 1);
    return (bits & sign) ? -static_cast<int64_t>(bits & ~sign) : static_cast<int64_t>(bits);
  };
  const int64_t d = line(a) - line(b);
  return d < 0 ? -d : d;
}
int64_t Ulps(double a, double b) {
  return UlpDistance<uint64_t>(a, b);
}
int64_t Ulps(float a, float b) {
  return UlpDistance<uint32_t>(a, b);
}

// Uniform arguments from a fixed seed: the sweeps are the same on every run.
class Sweep {
 public:
  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(engine_);
  }

 private:
  std::mt19937_64 engine_{20240611};
};

constexpr int kSweep = 400000;

TEST(PortableMath, SinAndCosStayWithinTwoUlpOfTheCLibrary) {
  Sweep sweep;
  int64_t worst = 0;
  for (int i = 0; i < kSweep; ++i) {
    // Small angles, a few turns, and large ones up to where the reduction stays exact.
    const double limit = i % 3 == 0 ? 1e-3 : i % 3 == 1 ? 20.0 : 3e6;
    const double x = sweep.Uniform(-limit, limit);
    double s = 0.0, c = 0.0;
    SinCos(x, s, c);
    worst = std::max({worst, Ulps(Sin(x), std::sin(x)), Ulps(Cos(x), std::cos(x))});
    ASSERT_EQ(Ulps(s, Sin(x)), 0) << x;  // SinCos is Sin and Cos at once
    ASSERT_EQ(Ulps(c, Cos(x)), 0) << x;
  }
  EXPECT_LE(worst, 2);
}

TEST(PortableMath, Atan2AndAcosStayWithinThreeUlpOfTheCLibrary) {
  Sweep sweep;
  int64_t worst = 0;
  for (int i = 0; i < kSweep; ++i) {
    // Every quadrant, and points close to the axes where one coordinate is tiny.
    const double y = sweep.Uniform(-100, 100);
    const double x = i % 4 == 0 ? sweep.Uniform(-1e-4, 1e-4) : sweep.Uniform(-100, 100);
    worst = std::max(worst, Ulps(Atan2(y, x), std::atan2(y, x)));
    worst = std::max(worst, Ulps(Atan2(x, y), std::atan2(x, y)));
    const double c = i % 4 == 1 ? 1.0 - sweep.Uniform(0, 1e-6) : sweep.Uniform(-1, 1);
    worst = std::max({worst, Ulps(Acos(c), std::acos(c)), Ulps(Acos(-c), std::acos(-c))});
  }
  EXPECT_LE(worst, 3);
}

TEST(PortableMath, ExpAndLogStayWithinOneUlpOfTheCLibrary) {
  Sweep sweep;
  int64_t worst = 0;
  for (int i = 0; i < kSweep; ++i) {
    // The whole range including subnormal results, and near zero where exp is close to 1.
    const double x = i % 2 ? sweep.Uniform(-745, 709.7) : sweep.Uniform(-1, 1);
    worst = std::max(worst, Ulps(Exp(x), std::exp(x)));
    // Subnormal to huge arguments, and near 1 where log is close to 0.
    const double v = i % 2 ? std::exp(sweep.Uniform(-744, 709)) : sweep.Uniform(0.5, 2);
    worst = std::max(worst, Ulps(Log(v), std::log(v)));
  }
  EXPECT_LE(worst, 1);
}

TEST(PortableMath, PowErrorGrowsOnlyWithTheExponentsMagnitude) {
  Sweep sweep;
  double worst = 0.0;  // relative error over (2 + |y log x|) * 2^-51
  for (int i = 0; i < kSweep; ++i) {
    // Pitches and ratios, and envelope decays: a base close to 1 raised to a sample count.
    const bool decay = i % 2;
    const double x = decay ? sweep.Uniform(0.999, 1.0) : sweep.Uniform(1e-3, 20);
    const double y = decay ? sweep.Uniform(0, 2e5) : sweep.Uniform(-60, 60);
    const double expected = std::pow(x, y);
    if (!(expected > 1e-300) || std::isinf(expected)) continue;  // no subnormal results
    const double bound = (2 + std::fabs(y * std::log(x))) * std::ldexp(1.0, -51);
    worst = std::max(worst, std::fabs(Pow(x, y) - expected) / expected / bound);
  }
  EXPECT_LE(worst, 1.0);
}

TEST(PortableMath, FloatOverloadsAndHypotStayWithinOneFloatUlp) {
  Sweep sweep;
  int64_t worst = 0;
  for (int i = 0; i < kSweep; ++i) {
    const float x = static_cast<float>(sweep.Uniform(-100, 100));
    const float y = static_cast<float>(i % 4 ? sweep.Uniform(-100, 100) : sweep.Uniform(-1, 1));
    const float c = static_cast<float>(sweep.Uniform(-1, 1));
    worst = std::max({worst, Ulps(Sin(x), std::sin(x)), Ulps(Cos(x), std::cos(x)),
                      Ulps(Atan2(y, x), std::atan2(y, x)), Ulps(Acos(c), std::acos(c)),
                      Ulps(Hypot(x, y), std::hypot(x, y))});
  }
  EXPECT_LE(worst, 1);
}

TEST(PortableMath, SpecialPointsMatchTheCLibraryExactly) {
  constexpr double kPi = 3.141592653589793;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double actual;
    double expected;
  };
  const Case cases[] = {
      {"sin +0", Sin(0.0), std::sin(0.0)},
      {"sin -0", Sin(-0.0), std::sin(-0.0)},
      {"cos 0", Cos(0.0), 1.0},
      {"sin pi/2", Sin(kPi / 2), 1.0},
      {"sin -pi/2", Sin(-kPi / 2), -1.0},
      {"cos pi", Cos(kPi), -1.0},
      {"sin pi", Sin(kPi), std::sin(kPi)},  // the distance from the double pi to pi
      {"cos pi/2", Cos(kPi / 2), std::cos(kPi / 2)},
      {"sin 1e6", Sin(1e6), std::sin(1e6)},
      {"sin 1e-300", Sin(1e-300), 1e-300},
      {"sin inf", Sin(kInf), kNaN},
      {"cos nan", Cos(kNaN), kNaN},
      {"atan2 +0 +0", Atan2(0.0, 0.0), std::atan2(0.0, 0.0)},
      {"atan2 -0 +0", Atan2(-0.0, 0.0), std::atan2(-0.0, 0.0)},
      {"atan2 +0 -0", Atan2(0.0, -0.0), std::atan2(0.0, -0.0)},
      {"atan2 -0 -0", Atan2(-0.0, -0.0), std::atan2(-0.0, -0.0)},
      {"atan2 +0 -1", Atan2(0.0, -1.0), std::atan2(0.0, -1.0)},
      {"atan2 -0 -1", Atan2(-0.0, -1.0), std::atan2(-0.0, -1.0)},
      {"atan2 1 0", Atan2(1.0, 0.0), std::atan2(1.0, 0.0)},
      {"atan2 -1 -0", Atan2(-1.0, -0.0), std::atan2(-1.0, -0.0)},
      {"atan2 1 1", Atan2(1.0, 1.0), std::atan2(1.0, 1.0)},
      {"atan2 1 -1", Atan2(1.0, -1.0), std::atan2(1.0, -1.0)},
      {"atan2 -1 -1", Atan2(-1.0, -1.0), std::atan2(-1.0, -1.0)},
      {"atan2 -1 1", Atan2(-1.0, 1.0), std::atan2(-1.0, 1.0)},
      {"atan2 inf inf", Atan2(kInf, kInf), std::atan2(kInf, kInf)},
      {"atan2 -inf -inf", Atan2(-kInf, -kInf), std::atan2(-kInf, -kInf)},
      {"atan2 1 -inf", Atan2(1.0, -kInf), std::atan2(1.0, -kInf)},
      {"atan2 1e300 1e-300", Atan2(1e300, 1e-300), std::atan2(1e300, 1e-300)},
      {"atan2 nan 1", Atan2(kNaN, 1.0), kNaN},
      {"acos 1", Acos(1.0), 0.0},
      {"acos -1", Acos(-1.0), std::acos(-1.0)},
      {"acos 0", Acos(0.0), std::acos(0.0)},
      {"acos 1.5", Acos(1.5), kNaN},
      {"exp 0", Exp(0.0), 1.0},
      {"exp 710", Exp(710.0), kInf},
      {"exp -inf", Exp(-kInf), 0.0},
      {"exp -745", Exp(-745.0), std::exp(-745.0)},  // the least subnormal
      {"exp -746", Exp(-746.0), 0.0},
      {"log 1", Log(1.0), 0.0},
      {"log 2", Log(2.0), std::log(2.0)},
      {"log 0", Log(0.0), -kInf},
      {"log least subnormal", Log(std::numeric_limits<double>::denorm_min()),
       std::log(std::numeric_limits<double>::denorm_min())},
      {"log inf", Log(kInf), kInf},
      {"log -1", Log(-1.0), kNaN},
      {"pow x 0", Pow(-7.5, 0.0), 1.0},
      {"pow 1 nan", Pow(1.0, kNaN), 1.0},
      {"pow 2 1", Pow(2.0, 1.0), 2.0},
      {"pow 0 2", Pow(0.0, 2.0), 0.0},
      {"pow 0 -1", Pow(0.0, -1.0), kInf},
      {"pow -2 0.5", Pow(-2.0, 0.5), kNaN},
      {"pow 0.5 inf", Pow(0.5, kInf), 0.0},
      {"pow 3 inf", Pow(3.0, kInf), kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ulps(c.actual, c.expected), 0) << c.actual << " != " << c.expected;
  }
  // A negative base takes the sign of an odd integer exponent; the magnitude is |x|^y, to the
  // bound of the sweep.
  EXPECT_NEAR(Pow(-2.0, 3.0), -8.0, 1e-14);
  EXPECT_NEAR(Pow(-2.0, -3.0), -0.125, 1e-16);
  EXPECT_NEAR(Pow(-2.0, 2.0), 4.0, 1e-14);
  EXPECT_EQ(Hypot(3.0f, -4.0f), 5.0f);
  EXPECT_EQ(Hypot(-0.0f, 0.0f), 0.0f);
  // Squares beyond the float range: only a result beyond it overflows.
  EXPECT_EQ(Hypot(3e38f, 1e38f), std::hypot(3e38f, 1e38f));
  EXPECT_EQ(Hypot(3e38f, 3e38f), std::numeric_limits<float>::infinity());
}

// The bits these give on every host. A change here changes pixels and sounds: recheck the art
// sheet and the clips before recording new values.
TEST(PortableMath, BitsAreFixed) {
  auto bits = [](double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
  };
  auto floatBits = [](float x) {
    uint32_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
  };
  EXPECT_EQ(bits(Sin(0.5)), 0x3fdeaee8744b05f0u);
  EXPECT_EQ(bits(Cos(2.0)), 0xbfdaa22657537205u);
  EXPECT_EQ(bits(Sin(123456.789)), 0xbfeff50e60ab53f9u);
  EXPECT_EQ(bits(Atan2(0.3, -0.7)), 0x4005e4c36ca0118au);
  EXPECT_EQ(bits(Acos(0.25)), 0x3ff51700e0c14b25u);
  EXPECT_EQ(bits(Exp(3.7)), 0x4044394144eeec81u);
  EXPECT_EQ(bits(Log(12.5)), 0x400434b1382efeb8u);
  EXPECT_EQ(bits(Pow(1.0005, 20000.0)), 0x40d574df263ae532u);
  EXPECT_EQ(bits(Pow(2.0, 7.0 / 12)), 0x3ff7f910d768cfb0u);
  EXPECT_EQ(floatBits(Sin(1.3f)), 0x3f76abc0u);
  EXPECT_EQ(floatBits(Atan2(-2.5f, 0.4f)), 0xbfb4c10au);
  EXPECT_EQ(floatBits(Hypot(3.3f, 4.4f)), 0x40b00000u);
}

TEST(Animator, ClipLengthOfKnownAndUnknownClips) {
  Animator animator;
  animator.clipLengths = {{"Attack", 0.5f}, {"Hited", 0.25f}};
  EXPECT_EQ(animator.ClipLength("Hited"), 0.25f);
  EXPECT_EQ(animator.ClipLength("Walk"), 0.0f);
}

}  // namespace
}  // namespace quorvel
