/*
 * Checks the conversion between double and a six-byte real in both directions, and the rounding
 * step that reports ok, overflow or invalid. Values are compared exactly, since every six-byte
 * real fits in a double without loss.
 */
#include "platform/real6.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvn {
namespace {

struct ByteCase {
  double value;
  // Byte 0 is the exponent plus 129, and the top bit of the last byte is the sign. 10.0 is 1.25 *
  // 2^3, so 0x84 and 0x20; -10.0 adds 0x80, giving 0xA0.
  Real6Bytes bytes;
};

TEST(Real6, EncodesAndDecodesTheDocumentedExamples) {
  const ByteCase cases[] = {
      {0.0, {0x00, 0, 0, 0, 0, 0}},       {1.0, {0x81, 0, 0, 0, 0, 0}},
      {2.0, {0x82, 0, 0, 0, 0, 0}},       {8.0, {0x84, 0, 0, 0, 0, 0}},
      {10.0, {0x84, 0, 0, 0, 0, 0x20}},   {-10.0, {0x84, 0, 0, 0, 0, 0xA0}},
      {500.0, {0x89, 0, 0, 0, 0, 0x7A}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(encodeReal6(c.value), c.bytes) << c.value;
    EXPECT_EQ(decodeReal6(c.bytes), c.value) << c.value;
  }
}

TEST(Real6, RoundsToNearestWithTiesAwayFromZero) {
  const double ulp = std::ldexp(1.0, -39);  // one unit of the fraction at 1.0
  double r = 0;
  // An exact tie; rounding ties to even would give 1.0 here.
  ASSERT_EQ(roundToReal6(1.0 + ulp / 2, r), Real6Status::ok);
  EXPECT_EQ(r, 1.0 + ulp);
  ASSERT_EQ(roundToReal6(-(1.0 + ulp / 2), r), Real6Status::ok);
  EXPECT_EQ(r, -(1.0 + ulp));
  ASSERT_EQ(roundToReal6(1.0 + ulp / 2 - ulp / 64, r), Real6Status::ok);
  EXPECT_EQ(r, 1.0);
  // A carry out of the fraction moves into the exponent.
  ASSERT_EQ(roundToReal6(2.0 - ulp / 4, r), Real6Status::ok);
  EXPECT_EQ(r, 2.0);
  ASSERT_EQ(roundToReal6(-(2.0 - ulp / 4), r), Real6Status::ok);
  EXPECT_EQ(r, -2.0);
  // 0.1 stored twice compares equal, and is not the double 0.1.
  double a = 0, b = 0;
  roundToReal6(0.1, a);
  roundToReal6(1.0 / 10.0, b);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, 0.1);
  EXPECT_EQ(decodeReal6(encodeReal6(a)), a);
}

TEST(Real6, RangeRules) {
  double r = 7;
  // Too small a value becomes zero and still counts as ok.
  EXPECT_EQ(roundToReal6(1e-40, r), Real6Status::ok);
  EXPECT_EQ(r, 0.0);
  EXPECT_EQ(roundToReal6(kReal6Min, r), Real6Status::ok);
  EXPECT_EQ(r, kReal6Min);
  EXPECT_EQ(roundToReal6(kReal6Max, r), Real6Status::ok);
  EXPECT_EQ(r, kReal6Max);
  EXPECT_EQ(encodeReal6(kReal6Max)[0], 0xFF);
  EXPECT_EQ(roundToReal6(1e30 * 1e30, r), Real6Status::overflow);
  // 2^127 would need exponent byte 256, one past 0xFF.
  EXPECT_EQ(roundToReal6(std::ldexp(1.0, 127), r), Real6Status::overflow);
  EXPECT_EQ(roundToReal6(-1e30 * 1e30, r), Real6Status::overflow);
  EXPECT_EQ(roundToReal6(-kReal6Max, r), Real6Status::ok);
  EXPECT_EQ(r, -kReal6Max);
  EXPECT_EQ(roundToReal6(std::nan(""), r), Real6Status::invalid);
  EXPECT_EQ(roundToReal6(-std::nan(""), r), Real6Status::invalid);
}

TEST(Real6, PiIsTheNearestSixByteReal) {
  // Neighbouring six-byte reals near pi lie 2^-38 (about 3.6e-12) apart, so this tolerance admits
  // just one.
  EXPECT_NEAR(real6Pi(), 3.1415926535883, 1e-13);
  EXPECT_NE(real6Pi(), M_PI);
}

}  // namespace
}  // namespace kvn
