/*
 * Tests the conversions between decimal text and 6-byte reals, which are held in doubles. Tables
 * of chosen cases cover the grammar, the error positions, the halves and the range limits. A sweep
 * then formats powers of ten and random values, compares each with a reference taken from an exact
 * print, and parses a 17-digit print back to the same value. Expected values that a 6-byte real
 * cannot hold are rounded first, so that results can be compared exactly.
 */
#include "lang/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/real6.h"

namespace kvn {
namespace {

// Gives the expected value for a literal such as 0.1, whose double has more mantissa bits than a
// 6-byte real keeps. EXPECT is used because ASSERT cannot stand in a function that returns a
// value.
double real6(double v) {
  double r = 0;
  EXPECT_EQ(roundToReal6(v, r), Real6Status::ok);
  return r;
}

struct ParseCase {
  const char* text;
  bool allowSign;
  bool ok;
  double value;          // when ok
  // Counted from 1: the first character that cannot continue the number, or one past the end when
  // the text stops too early. "12a" gives 3 and "1e+" gives 4.
  std::size_t position;  // when not ok
};

TEST(NumberText, ParsesTheNumberGrammar) {
  const ParseCase cases[] = {
      {"12", false, true, 12, 0},
      {"12.5", false, true, 12.5, 0},
      {"0.1", false, true, real6(0.1), 0},
      {"1e3", false, true, 1000, 0},
      {"2E+5", false, true, 200000, 0},
      {"15e-1", false, true, 1.5, 0},
      {"007", false, true, 7, 0},
      {"3.14159265358979323846", false, true, real6Pi(), 0},
      {"+7", true, true, 7, 0},
      {"-2.5", true, true, -2.5, 0},
      {"-0", true, true, 0, 0},
      {"1e38", false, true, real6(1e38), 0},
      {"1e-50", false, true, 0, 0},
      {"1e-99999999999", false, true, 0, 0},
      {"", false, false, 0, 1},
      {"", true, false, 0, 1},
      {"-7", false, false, 0, 1},
      {"+", true, false, 0, 2},
      {"--1", true, false, 0, 2},
      {"12a", true, false, 0, 3},
      {"1.", false, false, 0, 3},
      {".5", false, false, 0, 1},
      {"1.e5", false, false, 0, 3},
      {"1e", false, false, 0, 3},
      {"1e+", false, false, 0, 4},
      {"1e5.0", false, false, 0, 4},
      {"1.2.3", false, false, 0, 4},
      {" 1", true, false, 0, 1},
      {"1 ", true, false, 0, 2},
      // Beyond the 6-byte range: the position after the text.
      {"1e39", false, false, 0, 5},
      {"-1e39", true, false, 0, 6},
      {"1e99999999999", false, false, 0, 14},
  };
  for (const auto& c : cases) {
    double value = -99;
    std::size_t position = 0;
    const bool ok = parseNumberText(c.text, c.allowSign, value, position);
    EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    if (ok && c.ok) {
      EXPECT_EQ(value, c.value) << '"' << c.text << '"';
      // 0 and -0 compare equal, so the sign needs its own check for the row "-0".
      EXPECT_FALSE(value == 0 && std::signbit(value)) << '"' << c.text << "\" gave -0";
    } else if (!ok && !c.ok) {
      EXPECT_EQ(position, c.position) << '"' << c.text << '"';
      EXPECT_EQ(value, -99) << "value changed on failure";
    }
  }
}

// The texts differ by 1e-40, far less than the spacing of doubles near 1. Going through a double
// first would make all three equal and round the last one up.
TEST(NumberText, RoundsTheDecimalValueNotTheNearestDouble) {
  // 1 + 2^-40 lies halfway between the 6-byte reals 1 and 1 + 2^-39.
  const double up = 1.0 + std::ldexp(1.0, -39);
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"1.0000000000009094947017729282379150390625", up},  // the halfway point: away
      {"1.0000000000009094947017729282379150390626", up},
      // Below the halfway point although the nearest double is on it.
      {"1.0000000000009094947017729282379150390624", 1.0},
  };
  for (const auto& c : cases) {
    double value = 0;
    std::size_t position = 0;
    ASSERT_TRUE(parseNumberText(c.text, false, value, position)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// The first column holds a minus sign or a blank, and -0 takes the blank. 999999999995 shows the
// carry: rounding twelve digits to eleven raises the exponent from 11 to 12.
TEST(NumberText, FormatsTheDefaultRealFormat) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {real6Pi(), " 3.1415926536E+00"},
      {real6(3.14159), " 3.1415900000E+00"},
      {0.0, " 0.0000000000E+00"},
      {-0.0, " 0.0000000000E+00"},
      {-1.5, "-1.5000000000E+00"},
      {100, " 1.0000000000E+02"},
      {real6(0.1), " 1.0000000000E-01"},
      {real6(1e-5), " 1.0000000000E-05"},
      {kReal6Max, " 1.7014118346E+38"},
      {-kReal6Max, "-1.7014118346E+38"},
      {kReal6Min, " 2.9387358771E-39"},
      {1e100, " 1.0000000000E+100"},  // beyond the 6-byte range: three digits
      // Halves of the last digit round away from zero.
      {100000000005.0, " 1.0000000001E+11"},
      {-100000000005.0, "-1.0000000001E+11"},
      {999999999995.0, " 1.0000000000E+12"},
      {100000000004.0, " 1.0000000000E+11"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatReal(c.value), c.text) << c.value;
}

// The first eleven digits of the exact decimal expansion, rounded half up
// by hand from a print long enough to be exact.
std::string referenceFormat(double v) {
  // No double has more than 767 significant digits, so 1150 decimals print it exactly and still
  // fit the buffer.
  static char buf[1300];
  std::snprintf(buf, sizeof buf, "%.1150e", std::fabs(v));
  // buf[1] is the decimal point. Skipping it leaves twelve digits: eleven to keep and one that
  // decides the rounding.
  std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 11);
  int exponent = std::atoi(std::strchr(buf, 'e') + 1);
  long long kept = std::stoll(digits.substr(0, 11));
  if (digits[11] >= '5') ++kept;
  // Rounding 99999999999 up gives twelve digits, so one is dropped and the exponent grows by one.
  if (kept == 100000000000LL) {
    kept /= 10;
    ++exponent;
  }
  char out[40];
  std::snprintf(out, sizeof out, "%c%lld.%010lldE%c%02d", v < 0 ? '-' : ' ', kept / 10000000000LL,
                kept % 10000000000LL, exponent < 0 ? '-' : '+', std::abs(exponent));
  return out;
}

TEST(NumberText, FormatAndParseAgreeWithExactArithmeticOverTheWholeRange) {
  // The fixed seed makes a failing run repeatable with the same standard library.
  std::mt19937_64 gen(12345);
  std::uniform_real_distribution<double> fraction(1.0, 2.0);
  // 2^-128 is about 2.94E-39 and 2^127 about 1.70E+38, the two ends of the 6-byte range, so a
  // fraction below 2 times 2^126 stays inside it.
  std::uniform_int_distribution<int> exponent(-128, 126);
  std::vector<double> values;
  for (int e = -38; e <= 38; ++e) {  // powers of ten and their 6-byte neighbours
    const double p = real6(std::pow(10.0, e));
    // This is one to two steps of the 6-byte reals near p, so adding it reaches a different value,
    // and half of it is enough to step down.
    const double ulp = std::ldexp(p, -39);
    values.insert(values.end(), {p, real6(p + ulp), real6(p - ulp / 2)});
  }
  for (int i = 0; i < 3000; ++i) values.push_back(real6(std::ldexp(fraction(gen), exponent(gen))));
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = i % 2 ? -values[i] : values[i];
    ASSERT_EQ(formatReal(v), referenceFormat(v)) << v;
    char text[40];
    // Seventeen digits identify a double, and v is already a 6-byte real, so rounding the text
    // must return v itself.
    std::snprintf(text, sizeof text, "%.17g", v);
    double back = 0;
    std::size_t position = 0;
    ASSERT_TRUE(parseNumberText(text, true, back, position)) << text;
    ASSERT_EQ(back, v) << text;
  }
}

// The width is a minimum: 7 in 5 columns gets four blanks, 12345 in 3 is not cut, and a negative
// width adds nothing. Halves round away from zero, and -0.4 loses its sign.
TEST(NumberText, FormatsWholeNumbersInFull) {
  struct Case {
    double value;
    int width;
    const char* text;
  } cases[] = {
      {2.5, 0, "3"},          {-2.5, 0, "-3"},      {2.4999, 0, "2"},
      {0.4, 3, "  0"},        {-0.4, 0, "0"},       {7, 5, "    7"},
      {-7, 3, " -7"},         {12345, 3, "12345"},  {12345, -4, "12345"},
      {1e20, 0, "100000000000000000000"},
      {kReal6Max, 0, "170141183460314489226776631181521715200"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatWhole(c.value, c.width), c.text) << c.value;
}

}  // namespace
}  // namespace kvn
