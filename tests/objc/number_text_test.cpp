/*
 * Tests how qel reads numbers from its source and prints them in its echo. Integers may be decimal
 * or hexadecimal, reals are rounded to 6-byte precision, and both echo formats round halves away
 * from zero.
 */
#include "objc/number_text.h"

#include <gtest/gtest.h>

#include "objc/echo_format.h"
#include "platform/real6.h"

namespace kvn::qel {
namespace {

// One sign may come before the digits or before the $ of a hexadecimal number, so "-$10" is -16.
// The result variable has 64 bits, yet 2147483648 is refused: the limit is that of a signed 32-bit
// number.
TEST(QelNumbers, Integers) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t value;
  };
  const Case cases[] = {
      {"12", true, 12},      {"+7", true, 7},        {"-3", true, -3},     {"$ff", true, 255},
      {"$FFFF", true, 65535}, {"-$10", true, -16},   {"007", true, 7},     {"$", false, 0},
      {"", false, 0},        {"-", false, 0},        {"1.0", false, 0},    {"12a", false, 0},
      {"$G", false, 0},      {"+-1", false, 0},      {"99999999999999999999", false, 0},
      {"2147483647", true, 2147483647},              {"2147483648", false, 0},
  };
  for (const Case& c : cases) {
    std::int64_t v = 0;
    EXPECT_EQ(parseInteger(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(QelNumbers, RealsAreRoundedToSixByteReals) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"10", true, 10},      {"-2.5", true, -2.5},  {"+1.5e2", true, 150}, {"1E-1", true, 0.1},
      {"2e+3", true, 2000},  {"1e-300", true, 0},   {".5", false, 0},      {"5.", false, 0},
      {"1e", false, 0},      {"1e+", false, 0},     {"1.5.2", false, 0},   {"$10", false, 0},
      {"1e39", false, 0},    {"-1e39", false, 0},   {"", false, 0},        {"nan", false, 0},
      {"1.7e38", true, 1.7e38},
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(parseReal(c.text, v), c.ok) << c.text;
    if (c.ok) {
      // The expected value takes the same rounding, since 0.1 as a double differs from 0.1 as a
      // 6-byte real.
      EXPECT_EQ(v, decodeReal6(encodeReal6(c.value))) << c.text;
    }
  }
}

TEST(QelEcho, FixedTwoDecimalsRoundHalvesAwayFromZero) {
  EXPECT_EQ(formatFixed2(10), "10.00");
  EXPECT_EQ(formatFixed2(-2.5), "-2.50");
  // 0.125 is exact in binary and therefore a true half.
  EXPECT_EQ(formatFixed2(0.125), "0.13");
  EXPECT_EQ(formatFixed2(-0.125), "-0.13");
  EXPECT_EQ(formatFixed2(2.675), "2.67");  // stored just below 2.675
  // A value that rounds to zero loses its minus sign.
  EXPECT_EQ(formatFixed2(-0.001), "0.00");
  EXPECT_EQ(formatFixed2(1e20), "100000000000000000000.00");
}

// Two significant digits are kept: 165 is 1.65E+02 and becomes 1.7. 996 rounds to 10.0, which
// carries into the exponent and gives 1.0E+03.
TEST(QelEcho, OrdinalsInExponentNotation) {
  EXPECT_EQ(formatOrdinal(1), " 1.0E+00");
  EXPECT_EQ(formatOrdinal(12), " 1.2E+01");
  EXPECT_EQ(formatOrdinal(99), " 9.9E+01");
  EXPECT_EQ(formatOrdinal(100), " 1.0E+02");
  EXPECT_EQ(formatOrdinal(165), " 1.7E+02");  // half away from zero
  EXPECT_EQ(formatOrdinal(255), " 2.6E+02");
  EXPECT_EQ(formatOrdinal(996), " 1.0E+03");
}

}  // namespace
}  // namespace kvn::qel
