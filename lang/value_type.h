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

// Code groups the evaluator tests (4, 6, 7 and 15 are reserved codes).
constexpr bool isNumericKind(ValueType t) {
  const auto c = static_cast<int>(t);
  return c >= 5 && c <= 11;
}
constexpr bool isStringKind(ValueType t) {
  const auto c = static_cast<int>(t);
  return c == 2 || c == 3 || c == 4 || c == 12;
}
constexpr bool isFileKind(ValueType t) {
  const auto c = static_cast<int>(t);
  return c == 14 || c == 15;
}

}  // namespace kvn
