// The conversions of storing and reading values in storage of each value
// type (layouts as in tables/call_area.h), for StoredValue
// (tables/stored_value.h) and for whatever keeps a variable's address.
#pragma once

#include <cstdint>
#include <string_view>

#include "tables/value_type.h"

namespace kvn {

// A numeric variable's value as a real: INTEGER and LONGINT signed, WORD
// and BYTE unsigned. Inline: the text path reads every variable through
// it.
inline double readNumber(ValueType type, const void* storage) {
  switch (type) {
    case ValueType::real: return *static_cast<const double*>(storage);
    case ValueType::integer: return *static_cast<const std::int16_t*>(storage);
    case ValueType::word: return *static_cast<const std::uint16_t*>(storage);
    case ValueType::byte: return *static_cast<const std::uint8_t*>(storage);
    case ValueType::longint: return *static_cast<const std::int32_t*>(storage);
    default: return 0.0;
  }
}
// Stores a real into a numeric variable: REAL as it is; the integer types
// truncated toward zero and cut to their width (a real beyond 32 bits is
// run-time error 207).
// A REAL, and a LONGINT or an INTEGER in range, the most frequent stores,
// are inline.
void storeNumberConverted(ValueType type, void* storage, double value);
inline void storeNumber(ValueType type, void* storage, double value) {
  if (type == ValueType::real) {
    *static_cast<double*>(storage) = value;
  } else if (!(value >= -2147483648.0 && value <= 2147483647.0)) {
    storeNumberConverted(type, storage, value);
  } else if (type == ValueType::longint) {
    *static_cast<std::int32_t*>(storage) = static_cast<std::int32_t>(value);
  } else if (type == ValueType::integer) {
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    *static_cast<std::int16_t*>(storage) = static_cast<std::int16_t>(bits & 0xFFFF);
  } else {
    storeNumberConverted(type, storage, value);
  }
}

// STRING storage: the length byte and the characters (cut to 255); bytes
// beyond the new length keep their values.
void storeStringBytes(std::uint8_t* storage, std::string_view text);
inline std::string_view stringBytesView(const std::uint8_t* storage) {
  return {reinterpret_cast<const char*>(storage + 1), storage[0]};
}

// Whether a variable of type `variable` may stand for a by-reference
// parameter of type `parameter` (INTEGER and WORD stand for each other).
bool referenceTypesMatch(ValueType parameter, ValueType variable);

}  // namespace kvn
