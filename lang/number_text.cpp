#include "lang/number_text.h"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/real6.h"

namespace kvn {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

// The parts of a number text: sign, integer digits, fraction digits and
// the exponent (its magnitude kept below 100000 + 10).
struct NumberParts {
  bool negative = false;
  std::size_t numberStart = 0;  // where the unsigned number begins
  std::string_view intPart;
  std::string_view fracPart;
  long exponent = 0;
};

// Reads the digits from `i` on; the position after them.
std::size_t skipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && isDigit(text[i])) ++i;
  return i;
}

// Splits `text` into its parts; false with `bad` at the first character
// that does not fit (the end when the number stops short).
bool splitNumberText(std::string_view text, bool allowSign, NumberParts& parts, std::size_t& bad) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  if (allowSign && i < n && (text[i] == '+' || text[i] == '-')) {
    parts.negative = text[i] == '-';
    ++i;
  }
  parts.numberStart = i;
  i = skipDigits(text, i);
  if (i == parts.numberStart) return bad = i, false;
  parts.intPart = text.substr(parts.numberStart, i - parts.numberStart);
  if (i < n && text[i] == '.') {
    const std::size_t fracStart = ++i;
    i = skipDigits(text, i);
    if (i == fracStart) return bad = i, false;
    parts.fracPart = text.substr(fracStart, i - fracStart);
  }
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    const std::size_t expStart = i;
    while (i < n && isDigit(text[i])) {
      if (parts.exponent < 100000) parts.exponent = parts.exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (i == expStart) return bad = i, false;
    if (negativeExponent) parts.exponent = -parts.exponent;
  }
  if (i != n) return bad = i, false;
  return true;
}

// The nearest double to a number of at most 15 digits and a power of ten
// within 10^22 either way, exactly as integer arithmetic gives it; false
// for any other number.
bool exactSmallDouble(const NumberParts& parts, double& nearest) {
  if (parts.intPart.size() + parts.fracPart.size() > 15 || parts.exponent < -22 || parts.exponent > 22) {
    return false;
  }
  std::uint64_t mantissa = 0;
  for (char c : parts.intPart) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
  for (char c : parts.fracPart) mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
  const long scale = parts.exponent - static_cast<long>(parts.fracPart.size());
  if (scale < -22 || scale > 22) return false;
  const double m = static_cast<double>(mantissa);
  nearest = scale >= 0 ? m * kPowersOfTen[scale] : m / kPowersOfTen[-scale];
  return true;
}

// The nearest double to the unsigned number of `text`: exact integer
// arithmetic where it is exact, the library's correctly rounded conversion
// otherwise. False for a number beyond the doubles.
bool nearestDouble(std::string_view text, const NumberParts& parts, double& nearest) {
  if (exactSmallDouble(parts, nearest)) return true;
  // The text is checked to be plain decimal digits; the C library reads
  // it in the "C" locale the programs keep.
  const std::string digits(text.substr(parts.numberStart));
  char* end = nullptr;
  errno = 0;
  nearest = std::strtod(digits.c_str(), &end);
  if (end != digits.c_str() + digits.size()) return false;
  if (errno == ERANGE) {
    if (textDecimal(parts.intPart, parts.fracPart, parts.exponent).order > 0) return false;
    nearest = 0.0;  // far below the smallest 6-byte real
  }
  return true;
}

// The double may sit exactly halfway between two 6-byte reals although
// the text lies below that point; the text then rounds toward zero.
double settleHalfway(const NumberParts& parts, double nearest) {
  const std::uint64_t bits = bitsOfDouble(nearest);
  const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  if ((bits & kReal6DroppedMask) == kReal6DroppedHalf && binaryExponent >= -128 && binaryExponent <= 126) {
    if (compareDecimals(textDecimal(parts.intPart, parts.fracPart, parts.exponent), exactDecimal(nearest)) < 0) {
      return doubleOfBits(bits & ~kReal6DroppedMask);
    }
  }
  return nearest;
}

}  // namespace

bool parseNumberText(std::string_view text, bool allowSign, double& value, std::size_t& badPosition) {
  NumberParts parts;
  std::size_t bad = text.size();
  double nearest = 0.0;
  double rounded = 0.0;
  if (!splitNumberText(text, allowSign, parts, bad) || !nearestDouble(text, parts, nearest) ||
      roundToReal6(settleHalfway(parts, nearest), rounded) != Real6Status::ok) {
    badPosition = bad + 1;
    return false;
  }
  value = parts.negative ? -rounded : rounded;
  if (value == 0.0) value = 0.0;  // no negative zero
  return true;
}

namespace {

using Wide = unsigned __int128;

constexpr std::uint64_t kTwelveDigits = 1'000'000'000'000ULL;
constexpr std::uint64_t kElevenDigits = 100'000'000'000ULL;

Wide powerOfTen(int n) {
  Wide r = 1;
  while (n-- > 0) r *= 10;
  return r;
}

// floor(a * 10^scale) for a = mantissa * 2^binaryExponent, in exact integer
// arithmetic; false when the numbers would not fit 128 bits.
bool scaledFloor(std::uint64_t mantissa, int binaryExponent, int scale, Wide& out) {
  if (scale >= 0) {
    if (scale > 22) return false;  // mantissa (< 2^53) times 10^scale stays below 2^127
    const Wide product = static_cast<Wide>(mantissa) * powerOfTen(scale);
    if (binaryExponent >= 0) {
      if (binaryExponent > 40) return false;
      out = product << binaryExponent;
    } else {
      out = binaryExponent < -127 ? 0 : product >> -binaryExponent;
    }
    return true;
  }
  if (scale < -38) return false;
  const Wide divisor = powerOfTen(-scale);
  if (binaryExponent >= 0) {
    if (binaryExponent > 74) return false;
    out = (static_cast<Wide>(mantissa) << binaryExponent) / divisor;
  } else {
    if (binaryExponent < -20) return false;
    out = mantissa / (divisor << -binaryExponent);
  }
  return true;
}

// The first twelve significant digits of a positive finite double's exact
// value as an integer, by integer arithmetic where it fits.
bool twelveDigitsByIntegers(double a, std::uint64_t& twelve, int& exponent10) {
  int e2 = 0;
  const double fraction = std::frexp(a, &e2);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int binaryExponent = e2 - 53;
  int e10 = static_cast<int>(std::floor(std::log10(a)));
  for (int attempt = 0; attempt < 3; ++attempt) {  // log10 may be one off
    Wide digits = 0;
    if (!scaledFloor(mantissa, binaryExponent, 11 - e10, digits)) return false;
    if (digits >= kTwelveDigits) {
      ++e10;
    } else if (digits < kElevenDigits) {
      --e10;
    } else {
      twelve = static_cast<std::uint64_t>(digits);
      exponent10 = e10;
      return true;
    }
  }
  return false;
}

// The same from the library's exact decimal printing.
void twelveDigitsByPrinting(double a, std::uint64_t& twelve, int& exponent10) {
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
  twelve = static_cast<unsigned>(buf[0] - '0');
  for (int k = 2; k <= 12; ++k) twelve = twelve * 10 + static_cast<unsigned>(buf[k] - '0');
  exponent10 = static_cast<int>(std::strtol(std::strchr(buf, 'e') + 1, nullptr, 10));
}

}  // namespace

std::string formatReal(double value) {
  if (std::isnan(value)) return " NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : " INF";
  if (value == 0.0) return " 0.0000000000E+00";
  const double a = std::fabs(value);
  // Eleven digits are kept: cut the exact value after twelve and round
  // on the twelfth, which rounds halves away from zero.
  std::uint64_t twelve = 0;
  int exponent10 = 0;
  if (!twelveDigitsByIntegers(a, twelve, exponent10)) twelveDigitsByPrinting(a, twelve, exponent10);
  std::uint64_t kept = twelve / 10;
  if (twelve % 10 >= 5) ++kept;
  if (kept == 100000000000ULL) {
    kept = 10000000000ULL;
    ++exponent10;
  }
  // sign, digit, ".", ten digits, "E", sign, two (or three) digits
  std::string out(exponent10 <= -100 || exponent10 >= 100 ? 18 : 17, '0');
  out[0] = value < 0 ? '-' : ' ';
  for (int k = 12; k >= 3; --k, kept /= 10) out[k] = static_cast<char>('0' + kept % 10);
  out[1] = static_cast<char>('0' + kept);
  out[2] = '.';
  out[13] = 'E';
  out[14] = exponent10 < 0 ? '-' : '+';
  int magnitude = exponent10 < 0 ? -exponent10 : exponent10;
  for (std::size_t k = out.size() - 1; k >= 15; --k, magnitude /= 10) {
    out[k] = static_cast<char>('0' + magnitude % 10);
  }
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
