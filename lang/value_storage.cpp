/*
 * Maps each value type to the C++ object that holds it and does the allocating, freeing, reading
 * and writing through a bare `void*`. The pointer carries no type, so each function picks its cast
 * from the ValueType passed beside it, and the two must agree. Numbers travel as double in both
 * directions and are narrowed only when stored.
 */
#include "lang/value_storage.h"

#include <algorithm>
#include <cstring>

#include "lang/arithmetic.h"
#include "lang/call_area.h"
#include "platform/limits.h"

namespace kvn {

// The caller owns the result and frees it through releaseStorage with the same type. `files`
// matters to TEXT alone; `none` yields null, which releaseStorage accepts.
void* newStorage(ValueType type, const std::shared_ptr<OpenTextFiles>& files) {
  switch (type) {
    case ValueType::pointer: return new std::uint32_t(0);
    // One byte more than the longest text, for the length in front; the trailing `()` zeroes the
    // array, so it starts as an empty string.
    case ValueType::string: return new std::uint8_t[limits::stringLength + 1]();
    case ValueType::pchar: return new PcharStorage();
    case ValueType::real: return new double(0.0);
    case ValueType::integer: return new std::int16_t(0);
    case ValueType::word: return new std::uint16_t(0);
    case ValueType::longint: return new std::int32_t(0);
    case ValueType::byte:
    case ValueType::character:
    case ValueType::boolean: return new std::uint8_t(0);
    case ValueType::text: return new TextFile(files);
    case ValueType::none: break;
  }
  return nullptr;
}

void releaseStorage(ValueType type, void* storage) {
  if (storage == nullptr) return;
  switch (type) {
    case ValueType::pointer: delete static_cast<std::uint32_t*>(storage); break;
    // Allocated with `new[]`, so it needs the array form of delete.
    case ValueType::string: delete[] static_cast<std::uint8_t*>(storage); break;
    case ValueType::pchar: delete static_cast<PcharStorage*>(storage); break;
    case ValueType::real: delete static_cast<double*>(storage); break;
    case ValueType::integer: delete static_cast<std::int16_t*>(storage); break;
    case ValueType::word: delete static_cast<std::uint16_t*>(storage); break;
    case ValueType::longint: delete static_cast<std::int32_t*>(storage); break;
    case ValueType::byte:
    case ValueType::character:
    case ValueType::boolean: delete static_cast<std::uint8_t*>(storage); break;
    case ValueType::text: delete static_cast<TextFile*>(storage); break;
    case ValueType::none: break;
  }
}

// BOOLEAN and CHARACTER share BYTE's layout but are not numeric here: they give 0.0 like the other
// types not listed.
double readNumber(ValueType type, const void* storage) {
  switch (type) {
    case ValueType::real: return *static_cast<const double*>(storage);
    case ValueType::integer: return *static_cast<const std::int16_t*>(storage);
    case ValueType::word: return *static_cast<const std::uint16_t*>(storage);
    case ValueType::byte: return *static_cast<const std::uint8_t*>(storage);
    case ValueType::longint: return *static_cast<const std::int32_t*>(storage);
    default: return 0.0;
  }
}

void storeNumber(ValueType type, void* storage, double value) {
  switch (type) {
    case ValueType::real:
      *static_cast<double*>(storage) = value;
      break;
    // Truncated to 32 bits first, then the low 16 bits are kept and reread as signed: 40000.7
    // becomes 40000 and is stored as -25536.
    case ValueType::integer:
      *static_cast<std::int16_t*>(storage) = static_cast<std::int16_t>(static_cast<std::uint32_t>(truncToLong(value)) & 0xFFFF);
      break;
    case ValueType::word:
      *static_cast<std::uint16_t*>(storage) = static_cast<std::uint16_t>(static_cast<std::uint32_t>(truncToLong(value)) & 0xFFFF);
      break;
    // Keeps the low 8 bits: 300.0 is stored as 44, -1.0 as 255.
    case ValueType::byte:
      *static_cast<std::uint8_t*>(storage) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(truncToLong(value)) & 0xFF);
      break;
    case ValueType::longint:
      *static_cast<std::int32_t*>(storage) = truncToLong(value);
      break;
    default:
      break;
  }
}

void storeStringBytes(std::uint8_t* storage, std::string_view text) {
  const std::size_t length = std::min(text.size(), limits::stringLength);
  storage[0] = static_cast<std::uint8_t>(length);
  // An empty view may have a null data pointer, which memcpy must not be given.
  if (length != 0) std::memcpy(storage + 1, text.data(), length);
}

// INTEGER and WORD have the same width, so either can be read over the other's storage; 40000 in a
// WORD reads as -25536 through an INTEGER parameter.
bool referenceTypesMatch(ValueType parameter, ValueType variable) {
  if (parameter == variable) return true;
  const bool parameterIsInt16 = parameter == ValueType::integer || parameter == ValueType::word;
  const bool variableIsInt16 = variable == ValueType::integer || variable == ValueType::word;
  return parameterIsInt16 && variableIsInt16;
}

}  // namespace kvn
