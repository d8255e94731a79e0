// Colour parsing, affine transform operations and the portable transcendental functions of the 2D
// engine.
#include "engine/math.hpp"

#include <cmath>
#include <limits>

namespace quorvel {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// pi/2 in three parts; the first two have at most 32 significant bits, so k * part is exact for
// |k| < 2^21 and x - k * pi/2 loses nothing to cancellation there.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// ln 2 in two parts; the first has 32 significant bits, so k * part is exact for any exponent.
constexpr double kLn2High = 6.93147180369123816490e-01;
constexpr double kLn2Low = 1.90821492927058770002e-10;
constexpr double kInverseLn2 = 1.44269504088896338700e+00;

// Taylor series on |r| <= pi/4: the first omitted terms are below 2^-60 of the result.
double SinKernel(double r) {
  const double z = r * r;
  const double tail =
      -1.0 / 6 +
      z * (1.0 / 120 +
           z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800 +
                                                       z * (1.0 / 6227020800 +
                                                            z * (-1.0 / 1307674368000 +
                                                                 z * (1.0 / 355687428096000)))))));
  return r + r * z * tail;
}

double CosKernel(double r) {
  const double z = r * r;
  const double tail =
      1.0 / 24 +
      z * (-1.0 / 720 +
           z * (1.0 / 40320 +
                z * (-1.0 / 3628800 + z * (1.0 / 479001600 + z * (-1.0 / 87178291200 +
                                                                  z * (1.0 / 20922789888000))))));
  return (1.0 - 0.5 * z) + z * z * tail;
}

// atan on [0, 1]: above tan(pi/12), atan(t) = pi/6 + atan((t*sqrt3 - 1) / (t + sqrt3)) brings the
// argument to |t| <= tan(pi/12), where 15 terms of the series reach full precision.
double AtanUnit(double t) {
  constexpr double kTanTwelfthPi = 0.2679491924311227;
  constexpr double kSqrt3 = 1.7320508075688772;
  constexpr double kSixthPi = 0.5235987755982989;
  double offset = 0.0;
  if (t > kTanTwelfthPi) {
    t = (t * kSqrt3 - 1.0) / (t + kSqrt3);
    offset = kSixthPi;
  }
  const double z = t * t;
  double series = 0.0;
  for (int n = 14; n >= 1; --n) series = z * ((n % 2 ? -1.0 : 1.0) / (2 * n + 1) + series);
  return offset + (t + t * series);
}

// Cosine and sine of an angle in degrees; exact at multiples of 90 so that quarter turns keep
// axis-aligned rectangles pixel-exact.
void CosSin(float degrees, float& cosOut, float& sinOut) {
  if (degrees == 0.0f) {  // nearly every node: skips the remainder below
    cosOut = 1.0f, sinOut = 0.0f;
    return;
  }
  double turn = std::fmod(static_cast<double>(degrees), 360.0);
  if (turn < 0.0) turn += 360.0;
  if (turn == 0.0) {
    cosOut = 1.0f, sinOut = 0.0f;
  } else if (turn == 90.0) {
    cosOut = 0.0f, sinOut = 1.0f;
  } else if (turn == 180.0) {
    cosOut = -1.0f, sinOut = 0.0f;
  } else if (turn == 270.0) {
    cosOut = 0.0f, sinOut = -1.0f;
  } else {
    double sinA = 0.0, cosA = 1.0;
    SinCos(turn * (kPi / 180.0), sinA, cosA);
    cosOut = static_cast<float>(cosA);
    sinOut = static_cast<float>(sinA);
  }
}

}  // namespace

bool ParseHexColor(const char* text, int length, Color& out) {
  if (text == nullptr || (length != 7 && length != 9) || text[0] != '#') return false;
  uint8_t channels[4] = {0, 0, 0, 255};
  for (int i = 0; i < (length - 1) / 2; ++i) {
    const int high = HexDigit(text[1 + 2 * i]);
    const int low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return false;
    channels[i] = static_cast<uint8_t>(high * 16 + low);
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
  const float det = a * d - b * c;
  if (det == 0.0f || !std::isfinite(det)) return {};
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Trs(Vec2 translate, float degrees, Vec2 scale) {
  float cosA = 1.0f, sinA = 0.0f;
  CosSin(degrees, cosA, sinA);
  return {cosA * scale.x, sinA * scale.x, -sinA * scale.y,
          cosA * scale.y, translate.x,    translate.y};
}

void SinCos(double x, double& sinOut, double& cosOut) {
  if (!std::isfinite(x)) {
    sinOut = cosOut = kNaN;
    return;
  }
  const double k = std::round(x * kTwoOverPi);
  const double r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const double s = SinKernel(r), c = CosKernel(r);
  switch (static_cast<int>(std::fmod(k, 4.0)) & 3) {  // the quadrant; & 3 folds negative k
    case 0:
      sinOut = s, cosOut = c;
      break;
    case 1:
      sinOut = c, cosOut = -s;
      break;
    case 2:
      sinOut = -s, cosOut = -c;
      break;
    default:
      sinOut = -c, cosOut = s;
      break;
  }
}

double Sin(double x) {
  double s = 0.0, c = 0.0;
  SinCos(x, s, c);
  return s;
}

double Cos(double x) {
  double s = 0.0, c = 0.0;
  SinCos(x, s, c);
  return c;
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  const double ay = std::fabs(y), ax = std::fabs(x);
  double angle = 0.0;  // in [0, pi/2], the angle of (|x|, |y|)
  if (std::isinf(ax) && std::isinf(ay)) {
    angle = kHalfPi / 2;
  } else if (ay == 0.0 || std::isinf(ax)) {
    angle = 0.0;
  } else if (ax == 0.0 || std::isinf(ay)) {
    angle = kHalfPi;
  } else if (ay <= ax) {
    angle = AtanUnit(ay / ax);
  } else {
    angle = kHalfPi - AtanUnit(ax / ay);
  }
  if (std::signbit(x)) angle = kPi - angle;
  return std::signbit(y) ? -angle : angle;
}

double Acos(double x) {
  if (!(std::fabs(x) <= 1.0)) return kNaN;
  // (1 - x)(1 + x) keeps the precision of 1 - x^2 near |x| = 1.
  return Atan2(std::sqrt((1.0 - x) * (1.0 + x)), x);
}

double Exp(double x) {
  if (std::isnan(x)) return x;
  if (x > 709.782712893384) return kInfinity;  // above log(DBL_MAX)
  if (x < -745.1332191019412) return 0.0;      // below log of half the least subnormal
  const double k = std::round(x * kInverseLn2);
  const double r = (x - k * kLn2High) - k * kLn2Low;  // |r| <= ln2 / 2
  double series = 1.0;  // Taylor to r^13: the next term is below 2^-57 of the result
  for (int n = 13; n >= 1; --n) series = 1.0 + series * r / n;
  return std::ldexp(series, static_cast<int>(k));
}

double Log(double x) {
  if (std::isnan(x) || x < 0.0) return kNaN;
  if (x == 0.0) return -kInfinity;
  if (std::isinf(x)) return x;
  constexpr double kSqrtHalf = 0.7071067811865476;
  int exponent = 0;
  double m = std::frexp(x, &exponent);  // x = m * 2^exponent, m in [0.5, 1)
  if (m < kSqrtHalf) {
    m *= 2.0;
    --exponent;
  }
  // log(1 + f) = 2 atanh(s) with s = f / (2 + f), |s| <= 0.172, written as f - s (f - R) so that
  // the exact f carries the result and the rounding of s only touches a small correction.
  const double f = m - 1.0;  // exact
  const double s = f / (2.0 + f);
  const double z = s * s;
  double r = 0.0;
  for (int n = 11; n >= 1; --n) r = z * (2.0 / (2 * n + 1) + r);
  const double e = exponent;
  return e * kLn2High + (f - (s * (f - r) - e * kLn2Low));
}

double Pow(double x, double y) {
  if (y == 0.0 || x == 1.0) return 1.0;
  if (std::isnan(x) || std::isnan(y)) return kNaN;
  if (x < 0.0) {
    if (std::trunc(y) != y) return kNaN;
    const double magnitude = Pow(-x, y);
    return std::isfinite(y) && std::fmod(y, 2.0) != 0.0 ? -magnitude : magnitude;
  }
  if (x == 0.0) return y > 0.0 ? 0.0 : kInfinity;
  return Exp(y * Log(x));
}

float Hypot(float x, float y) {
  // The squares of floats are exact in double and their sum is rounded once.
  const double dx = x, dy = y;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace quorvel
