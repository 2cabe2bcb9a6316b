/*
 * Does the conversions that are not inline in the header. storeNumber comes here for WORD and
 * BYTE, and for a value outside 32 bits or NaN, whatever integer type it is meant for.
 */
#include "tables/value_storage.h"

#include <algorithm>
#include <cstring>

#include "platform/arithmetic.h"
#include "platform/limits.h"

namespace kvn {

void storeNumberConverted(ValueType type, void* storage, double value) {
  switch (type) {
    case ValueType::real:
      *static_cast<double*>(storage) = value;
      break;
    // Keeps the low 16 bits: 40000.7 truncates to 40000 (0x9C40) and is stored as -25536.
    case ValueType::integer:
      *static_cast<std::int16_t*>(storage) = static_cast<std::int16_t>(static_cast<std::uint32_t>(truncToLong(value)) & 0xFFFF);
      break;
    case ValueType::word:
      *static_cast<std::uint16_t*>(storage) = static_cast<std::uint16_t>(static_cast<std::uint32_t>(truncToLong(value)) & 0xFFFF);
      break;
    // Keeps the low 8 bits: 300.9 becomes 44, and -1 becomes 255.
    case ValueType::byte:
      *static_cast<std::uint8_t*>(storage) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(truncToLong(value)) & 0xFF);
      break;
    case ValueType::longint:
      *static_cast<std::int32_t*>(storage) = truncToLong(value);
      break;
    // Types that are not numeric leave the storage untouched.
    default:
      break;
  }
}

void storeStringBytes(std::uint8_t* storage, std::string_view text) {
  const std::size_t length = std::min(text.size(), limits::stringLength);
  storage[0] = static_cast<std::uint8_t>(length);
  // An empty view may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (length != 0) std::memcpy(storage + 1, text.data(), length);
}

bool referenceTypesMatch(ValueType parameter, ValueType variable) {
  if (parameter == variable) return true;
  const bool parameterIsInt16 = parameter == ValueType::integer || parameter == ValueType::word;
  const bool variableIsInt16 = variable == ValueType::integer || variable == ValueType::word;
  return parameterIsInt16 && variableIsInt16;
}

}  // namespace kvn
