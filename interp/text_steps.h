// The text work of compiled expressions, giving what the token path gives:
// a text passed to a STRING parameter is cut to 255 characters as its
// temporary holds it, a number passed to a BYTE parameter is truncated and
// cut to 8 bits (false where the conversion would fault), and copy, length
// and pos compute what their callbacks (lang/builtins_text.cpp) compute.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "interp/compiled_expression.h"
#include "lang/text_functions.h"
#include "platform/limits.h"
#include "tables/call_area.h"
#include "tables/value_storage.h"
#include "tables/value_type.h"

namespace kvn {

// The value of a STRING, PCHAR or CHAR variable, viewed in its storage.
inline std::string_view textVariableView(ValueType type, const void* storage) {
  switch (type) {
    case ValueType::string: return stringBytesView(static_cast<const std::uint8_t*>(storage));
    case ValueType::pchar: {
      const auto* pchar = static_cast<const PcharStorage*>(storage);
      return pchar->present ? std::string_view(pchar->text) : std::string_view();
    }
    default: return {static_cast<const char*>(storage), 1};
  }
}

inline bool toByte(double value, std::uint8_t& out) {
  const double t = std::trunc(value);
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) return false;
  out = static_cast<std::uint8_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(t)) & 0xFF);
  return true;
}

inline std::string_view asStringArgument(std::string_view text) {
  return text.substr(0, std::min(text.size(), limits::stringLength));
}

// copy(s, index, count) with s the text itself, left in its buffer
// (assign copes with a piece of the buffer itself).
inline void copyInPlace(StackText& s, std::uint8_t index, std::uint8_t count) {
  s.buffer.assign(copiedText(asStringArgument(s.view), index, count));
  s.view = s.buffer;
}

inline std::uint8_t lengthAsArgument(std::string_view s) {
  return static_cast<std::uint8_t>(asStringArgument(s).size());
}

inline std::uint8_t positionAsArgument(std::string_view sub, std::string_view s) {
  return positionOf(asStringArgument(sub), asStringArgument(s));
}

}  // namespace kvn
