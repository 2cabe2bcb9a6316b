/*
 * Checks a word against the number syntax by hand before converting it. Both parsers take the
 * whole word or nothing, so trailing characters make it no number.
 */
#include "objc/number_text.h"

#include <cstdlib>
#include <string>

#include "platform/real6.h"

namespace kvn::qel {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Skips a run of digits at `i`; false when there is none.
bool skipDigits(std::string_view s, std::size_t& i) {
  const std::size_t start = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  return i > start;
}

}  // namespace

bool parseInteger(std::string_view word, std::int64_t& value) {
  constexpr std::int64_t kLimit = 0x7FFFFFFF;
  std::size_t i = 0;
  const bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) ++i;
  const bool hex = i < word.size() && word[i] == '$';
  if (hex) ++i;
  // Rejects the empty word, a lone sign and a lone "$".
  if (i == word.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < word.size(); ++i) {
    const int digit = hex ? hexValue(word[i]) : (isDigit(word[i]) ? word[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * (hex ? 16 : 10) + digit;
    // Testing after each digit keeps the product far inside 64 bits however long the word is. The
    // limit applies to the magnitude, so -2147483648 is refused although it would fit 32 bits.
    if (magnitude > kLimit) return false;
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

bool parseReal(std::string_view word, double& value) {
  std::size_t i = 0;
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) ++i;
  // Digits are required before the point, so ".5" is refused, as is "5." by the check below.
  if (!skipDigits(word, i)) return false;
  if (i < word.size() && word[i] == '.') {
    ++i;
    if (!skipDigits(word, i)) return false;
  }
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) ++i;
    if (!skipDigits(word, i)) return false;
  }
  if (i != word.size()) return false;
  // strtod needs a terminated string, which a view does not promise.
  const std::string text(word);
  const double parsed = std::strtod(text.c_str(), nullptr);
  return roundToReal6(parsed, value) == Real6Status::ok;
}

}  // namespace kvn::qel
