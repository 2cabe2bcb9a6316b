/*
 * Formats numbers for the parse echo with halves rounded away from zero, where printf alone would
 * round exact halves to even.
 */
#include "objc/echo_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kvn::qel {

std::string formatFixed2(double value) {
  char text[400];
  const double hundredths = value * 100.0;
  const double whole = std::floor(std::fabs(hundredths));
  // The fma yields the rounding error of the product, so a value whose product merely rounds to a
  // half is left to printf. For 0.125 the product is exactly 12.5, whole is 12, n is 13 and the
  // text is "0.13".
  const bool exactProduct = std::fma(value, 100.0, -hundredths) == 0.0;
  if (exactProduct && std::fabs(hundredths) - whole == 0.5 && std::fabs(hundredths) < 0x1p52) {
    // An exact half: printf would round it to even.
    const long long n = static_cast<long long>(whole) + 1;
    std::snprintf(text, sizeof text, "%s%lld.%02lld", value < 0 ? "-" : "", n / 100, n % 100);
  } else {
    std::snprintf(text, sizeof text, "%.2f", value);
  }
  std::string out = text;
  if (out == "-0.00") out = "0.00";
  return out;
}

std::string formatOrdinal(double value) {
  const char* sign = value < 0 ? "-" : " ";
  double magnitude = std::fabs(value);
  // Zero and non-finite values have no usable logarithm.
  if (magnitude == 0.0 || !std::isfinite(magnitude)) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%.1E", sign, magnitude);
    return text;
  }
  // Two significant digits, rounded half away from zero.
  int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  double digits = std::floor(magnitude / std::pow(10.0, exponent - 1) + 0.5);
  // Rounding can carry into a third digit: 99.6 gives 100, which becomes 10 with exponent 2, "
  // 1.0E+02".
  if (digits >= 100) {
    digits /= 10;
    ++exponent;
  } else if (digits < 10) {
    digits *= 10;
    --exponent;
  }
  const int d = static_cast<int>(digits);
  char text[64];
  std::snprintf(text, sizeof text, "%s%d.%dE%c%02d", sign, d / 10, d % 10, exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return text;
}

}  // namespace kvn::qel
