/*
 * Turns input from a text file or the console into a variable's stored value. The target's type
 * picks the reading: a line for strings, one character for CHAR, a word for numbers, which is then
 * parsed. Each read's result code is checked before anything is stored, so a failed read or a
 * malformed number leaves the variable as it was.
 */
#include "interp/value_reading.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "lang/number_text.h"
#include "platform/io_result.h"
#include "platform/limits.h"
#include "platform/runtime_error.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

constexpr std::size_t kPcharReadLimit = 1000;

// An integer number text: an optional sign, then digits, within 32 bits.
bool parseIntegerText(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    // Checked at each digit, so a long run of digits cannot overflow the 64-bit sum. 2147483648
    // itself must pass, because -2147483648 is valid; without the minus sign it is rejected after
    // the loop.
    if (magnitude > 2147483648LL) return false;
  }
  if (negative) magnitude = -magnitude;
  if (magnitude > 2147483647LL) return false;
  value = static_cast<std::int32_t>(magnitude);
  return true;
}

}  // namespace

void checkInputOutput(int code) {
  if (code != io_codes::ok) runtimeError(code);
}

bool readsValue(ValueType type) {
  switch (type) {
    case ValueType::string:
    case ValueType::pchar:
    case ValueType::character:
    case ValueType::real:
    case ValueType::integer:
    case ValueType::word:
    case ValueType::byte:
    case ValueType::longint:
      return true;
    default:
      return false;
  }
}

void readValueInto(TextFile& in, const StoredValue& target) {
  switch (target.type()) {
    case ValueType::string: {
      std::string text;
      checkInputOutput(in.readLine(text, limits::stringLength));
      storeStringBytes(target.stringBytes(), text);
      return;
    }
    case ValueType::pchar: {
      std::string text;
      checkInputOutput(in.readLine(text, kPcharReadLimit));
      PcharStorage& pchar = target.pchar();
      pchar.text = std::move(text);
      // Needed along with the text: textVariableView gives an empty view for a PCHAR that is not
      // present.
      pchar.present = true;
      return;
    }
    case ValueType::character: {
      unsigned char c = 0;
      checkInputOutput(in.readChar(c));
      target.byte() = c;
      return;
    }
    case ValueType::real: {
      std::string word;
      bool atEnd = false;
      checkInputOutput(in.readWord(word, atEnd));
      double value = 0.0;
      std::size_t bad = 0;
      // At the end of the input there is no word to parse, and the variable becomes 0 instead of
      // raising an error.
      if (!atEnd && !parseNumberText(word, true, value, bad)) runtimeError(io_codes::invalidNumericFormat);
      target.storeNumber(atEnd ? 0.0 : value);
      return;
    }
    // INTEGER, WORD, BYTE and LONGINT share one 32-bit parse; the narrower ranges are not checked
    // here.
    default: {
      std::string word;
      bool atEnd = false;
      checkInputOutput(in.readWord(word, atEnd));
      std::int32_t value = 0;
      if (!atEnd && !parseIntegerText(word, value)) runtimeError(io_codes::invalidNumericFormat);
      target.storeNumber(value);
      return;
    }
  }
}

}  // namespace kvn
