#include "lang/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/real6.h"

namespace kvn {
namespace {

constexpr int kDroppedBits = 52 - 39;  // double fraction bits a 6-byte real lacks
constexpr std::uint64_t kDroppedMask = (1ULL << kDroppedBits) - 1;
constexpr std::uint64_t kHalf = 1ULL << (kDroppedBits - 1);

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

// A decimal number as a significant-digit string without leading or
// trailing zeros and the power of ten of its first digit's place plus one
// (value = 0.DIGITS * 10^order). Zero has no digits.
struct DecimalDigits {
  std::string digits;
  long order = 0;
};

// Compares two positive decimals: <0, 0, >0.
int compareDecimals(const DecimalDigits& a, const DecimalDigits& b) {
  if (a.order != b.order) return a.order < b.order ? -1 : 1;
  const int c = a.digits.compare(b.digits);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void trimTrailingZeros(std::string& s) {
  while (!s.empty() && s.back() == '0') s.pop_back();
}

// The exact decimal expansion of a positive double.
DecimalDigits exactDecimal(double a) {
  std::vector<char> buf(1200);
  const int n = std::snprintf(buf.data(), buf.size(), "%.1100e", a);
  std::string_view text(buf.data(), static_cast<std::size_t>(n));
  const std::size_t e = text.find('e');
  DecimalDigits out;
  out.digits.push_back(text[0]);
  out.digits.append(text.substr(2, e - 2));
  trimTrailingZeros(out.digits);
  out.order = std::strtol(buf.data() + e + 1, nullptr, 10) + 1;
  return out;
}

// The digits of a well-formed unsigned number text (already checked).
DecimalDigits textDecimal(std::string_view intPart, std::string_view fracPart, long exponent) {
  DecimalDigits out;
  std::string all(intPart);
  all.append(fracPart);
  std::size_t first = 0;
  while (first < all.size() && all[first] == '0') ++first;
  if (first == all.size()) return out;
  out.digits = all.substr(first);
  trimTrailingZeros(out.digits);
  out.order = static_cast<long>(intPart.size()) - static_cast<long>(first) + exponent;
  return out;
}

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

bool parseNumberText(std::string_view text, bool allowSign, double& value,
                     std::size_t& badPosition) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto fail = [&](std::size_t at) {
    badPosition = at + 1;
    return false;
  };

  bool negative = false;
  if (allowSign && i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t numberStart = i;
  while (i < n && isDigit(text[i])) ++i;
  if (i == numberStart) return fail(i);
  const std::string_view intPart = text.substr(numberStart, i - numberStart);
  std::string_view fracPart;
  if (i < n && text[i] == '.') {
    const std::size_t fracStart = ++i;
    while (i < n && isDigit(text[i])) ++i;
    if (i == fracStart) return fail(i);
    fracPart = text.substr(fracStart, i - fracStart);
  }
  long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t expStart = i;
    while (i < n && isDigit(text[i])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (i == expStart) return fail(i);
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return fail(i);

  // Nearest double: exact integer arithmetic where it is exact, the
  // library's correctly rounded conversion otherwise.
  double nearest = 0.0;
  bool done = false;
  if (intPart.size() + fracPart.size() <= 15 && exponent >= -22 && exponent <= 22) {
    std::uint64_t mantissa = 0;
    for (char c : intPart) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    for (char c : fracPart) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
    const long scale = exponent - static_cast<long>(fracPart.size());
    if (scale >= -22 && scale <= 22) {
      const double m = static_cast<double>(mantissa);
      nearest = scale >= 0 ? m * kPowersOfTen[scale] : m / kPowersOfTen[-scale];
      done = true;
    }
  }
  if (!done) {
    const char* begin = text.data() + numberStart;
    const auto result = std::from_chars(begin, text.data() + n, nearest, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
      const DecimalDigits d = textDecimal(intPart, fracPart, exponent);
      if (d.order > 0) return fail(n);
      nearest = 0.0;  // far below the smallest 6-byte real
    } else if (result.ec != std::errc() || result.ptr != text.data() + n) {
      return fail(n);
    }
  }

  // The double may sit exactly halfway between two 6-byte reals although
  // the text lies below that point; the text then rounds toward zero.
  const std::uint64_t bits = bitsOf(nearest);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if ((bits & kDroppedMask) == kHalf && binaryExponent >= -128 && binaryExponent <= 126) {
    if (compareDecimals(textDecimal(intPart, fracPart, exponent), exactDecimal(nearest)) < 0) {
      nearest = std::bit_cast<double>(bits & ~kDroppedMask);
    }
  }

  double rounded = 0.0;
  if (roundToReal6(nearest, rounded) != Real6Status::ok) return fail(n);
  value = negative ? -rounded : rounded;
  if (value == 0.0) value = 0.0;  // no negative zero
  return true;
}

namespace {

// The first twelve significant decimal digits of the exact value of a
// positive finite double, cut (not rounded), and the power of ten of the
// first digit.
void leadingDigits(double a, char digits[12], int& exponent10) {
  int e2 = 0;
  const double fraction = std::frexp(a, &e2);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int binaryExponent = e2 - 53;
  const int zeros = std::countr_zero(mantissa);
  mantissa >>= zeros;
  binaryExponent += zeros;
  // Significant digits of the exact expansion: those of the integer part,
  // plus one per negative power of two.
  const int magnitude = static_cast<int>(std::floor(std::log10(a)));
  int precision = magnitude + 2 + (binaryExponent < 0 ? -binaryExponent : 0);
  if (precision < 12) precision = 12;

  char buf[1200];
  auto print = [&](int p) { std::snprintf(buf, sizeof buf, "%.*e", p, a); };
  if (precision > 40) {
    // Forty digits settle the first twelve unless a carry may have run
    // through all digits after the twelfth.
    print(40);
    bool allZero = true;
    for (int k = 13; k <= 41; ++k) allZero = allZero && buf[k] == '0';
    if (allZero) print(precision);
  } else {
    print(precision);
  }
  digits[0] = buf[0];
  std::memcpy(digits + 1, buf + 2, 11);
  exponent10 = static_cast<int>(std::strtol(std::strchr(buf, 'e') + 1, nullptr, 10));
}

}  // namespace

std::string formatReal(double value) {
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : " INF";
  if (value == 0.0) return " 0.0000000000E+00";
  const double a = std::fabs(value);
  char digits[12];
  int exponent10 = 0;
  leadingDigits(a, digits, exponent10);
  std::uint64_t kept = 0;
  for (int k = 0; k < 11; ++k) kept = kept * 10 + static_cast<unsigned>(digits[k] - '0');
  if (digits[11] >= '5') ++kept;  // halves away from zero
  if (kept == 100000000000ULL) {
    kept = 10000000000ULL;
    ++exponent10;
  }
  char out[40];
  const auto head = static_cast<unsigned>(kept / 10000000000ULL);
  const auto tail = static_cast<unsigned long long>(kept % 10000000000ULL);
  std::snprintf(out, sizeof out, "%c%u.%010lluE%c%02d", value < 0 ? '-' : ' ', head, tail,
                exponent10 < 0 ? '-' : '+', exponent10 < 0 ? -exponent10 : exponent10);
  return out;
}

std::string formatWhole(double value, int width) {
  std::string text;
  const double whole = std::round(value);  // halves away from zero, exactly
  if (std::isnan(whole) || whole == 0.0) {
    text = "0";
  } else if (std::isinf(whole)) {
    text = whole < 0 ? "-INF" : "INF";
  } else {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", whole);
    text = buf;
  }
  if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  }
  return text;
}

}  // namespace kvn
