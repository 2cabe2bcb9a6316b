// The value types shared by variables, parameters, results, registrations
// and callbacks.
#pragma once

#include <cstdint>

namespace kvn {

enum class ValueType : std::int16_t {
  none = 0,
  pointer = 1,
  string = 2,
  pchar = 3,
  real = 5,
  integer = 8,
  word = 9,
  byte = 10,
  longint = 11,
  character = 12,
  boolean = 13,
  text = 14,
};

// The groups of types the evaluator tests. The numeric types are the codes
// 5 to 11 (6 and 7 name no type); 4 and 15 name no type either: no keyword
// and no registration produces them.
constexpr bool isNumericKind(ValueType t) {
  const auto c = static_cast<int>(t);
  return c >= 5 && c <= 11;
}
constexpr bool isStringKind(ValueType t) {
  return t == ValueType::string || t == ValueType::pchar || t == ValueType::character;
}
constexpr bool isFileKind(ValueType t) { return t == ValueType::text; }

}  // namespace kvn
