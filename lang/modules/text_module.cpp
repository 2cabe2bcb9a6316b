// The text module: case, trimming, numbers as text with a fixed number of
// decimals, and length, search and copy on PCHAR texts of any length.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "lang/modules/module_arguments.h"
#include "lang/modules/module_tables.h"
#include "lang/number_text.h"
#include "platform/runtime_error.h"

namespace kvn {
namespace {

using namespace module_call;

void upperCaseText(LibraryContext& context) {
  std::string text(stringArgument(context, 0));
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  giveString(context, text);
}

void lowerCaseText(LibraryContext& context) {
  std::string text(stringArgument(context, 0));
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  giveString(context, text);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

void trimmedText(LibraryContext& context) {
  std::string_view text = stringArgument(context, 0);
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  giveString(context, text);
}

// The value with `decimals` digits after the point, rounded on the exact
// stored value with halves away from zero, as the decimal output rounds:
// the exact expansion is printed (a 6-byte real has fewer than 200
// fractional digits) and rounded by hand, so no rounding of the host's
// printing decides a tie. A text longer than a STRING holds is run-time
// error 201.
std::string fixedDecimals(double value, int decimals) {
  char exact[512];
  std::snprintf(exact, sizeof exact, "%.260f", std::fabs(value));
  std::string digits(exact);
  const std::size_t point = digits.find('.');
  std::string whole = digits.substr(0, point);
  std::string fraction = digits.substr(point + 1);
  const bool roundUp = fraction[static_cast<std::size_t>(decimals)] >= '5';
  std::string kept = whole + fraction.substr(0, static_cast<std::size_t>(decimals));
  if (roundUp) {
    std::size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0) {
      kept.insert(kept.begin(), '1');
    } else {
      ++kept[i - 1];
    }
  }
  const std::size_t wholeDigits = kept.size() - static_cast<std::size_t>(decimals);
  std::string text = kept.substr(0, wholeDigits);
  if (decimals > 0) text += "." + kept.substr(wholeDigits);
  const bool zero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
  if (value < 0 && !zero) text.insert(text.begin(), '-');
  return text;
}

void fixedText(LibraryContext& context) {
  const double value = realArgument(context, 0);
  const int decimals = context.callArea.arguments[1].byte();
  const std::string text = fixedDecimals(value, decimals);
  if (text.size() > limits::stringLength) runtimeError(runtime_codes::rangeCheck);
  giveString(context, text);
}

void wholeText(LibraryContext& context) { giveString(context, std::to_string(longintArgument(context, 0))); }

void longTextLength(LibraryContext& context) {
  context.callArea.longResult = static_cast<std::int32_t>(pcharArgument(context, 0).size());
}

// The position (from 1) of the first occurrence of part in whole; 0 when
// part is empty or does not occur.
void longTextPosition(LibraryContext& context) {
  const std::string_view part = pcharArgument(context, 0);
  const std::string_view whole = pcharArgument(context, 1);
  const std::size_t at = part.empty() ? std::string_view::npos : whole.find(part);
  context.callArea.longResult = at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

// At most count characters from position index on (below 1 counts as 1);
// empty beyond the end or for a count below 1.
void longTextCopy(LibraryContext& context) {
  const std::string_view text = pcharArgument(context, 0);
  const std::int64_t index = std::max<std::int64_t>(longintArgument(context, 1), 1);
  const std::int64_t count = longintArgument(context, 2);
  std::string part;
  if (count > 0 && index <= static_cast<std::int64_t>(text.size())) {
    part = std::string(text.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count)));
  }
  givePchar(context, std::move(part));
}

using namespace parameter;

constexpr ModuleFunction kFunctions[] = {
    {{"UPPERCASE", ValueType::string, {string}, upperCaseText}, {"s"}},
    {{"LOWERCASE", ValueType::string, {string}, lowerCaseText}, {"s"}},
    {{"TRIM", ValueType::string, {string}, trimmedText}, {"s"}},
    {{"FIXEDTEXT", ValueType::string, {real, byte}, fixedText}, {"x", "decimals"}},
    {{"WHOLETEXT", ValueType::string, {longint}, wholeText}, {"n"}},
    {{"LONGLENGTH", ValueType::longint, {pchar}, longTextLength}, {"p"}},
    {{"LONGPOS", ValueType::longint, {pchar, pchar}, longTextPosition}, {"part", "p"}},
    {{"LONGCOPY", ValueType::pchar, {pchar, longint, longint}, longTextCopy}, {"p", "index", "count"}},
};

constexpr Module kText{"text", kFunctions};

}  // namespace

const Module& textModule() { return kText; }

}  // namespace kvn
