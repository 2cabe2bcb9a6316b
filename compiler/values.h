// How the machine reads and stores values of each type: the conversions of
// tables/value_storage.h and of the call area's result slots, with every
// fault given back as `false` (or a run-time error's number) for the
// instruction to raise from its place. Inline: the dispatch loop uses them
// on every variable it touches.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/arithmetic.h"
#include "platform/limits.h"
#include "tables/call_area.h"
#include "tables/pchar_storage.h"
#include "tables/value_storage.h"
#include "tables/value_type.h"

namespace kvn {

// A number, truth value or pointer as a register holds it.
inline double readValue(std::uint8_t type, const void* storage) {
  switch (static_cast<ValueType>(type)) {
    case ValueType::real: return *static_cast<const double*>(storage);
    case ValueType::integer: return *static_cast<const std::int16_t*>(storage);
    case ValueType::word: return *static_cast<const std::uint16_t*>(storage);
    case ValueType::longint: return *static_cast<const std::int32_t*>(storage);
    case ValueType::byte:
    case ValueType::character:
      return *static_cast<const std::uint8_t*>(storage);
    case ValueType::boolean: return *static_cast<const std::uint8_t*>(storage) != 0 ? 1.0 : 0.0;
    case ValueType::pointer: return *static_cast<const std::uint32_t*>(storage);
    default: return 0.0;
  }
}

// The same, for a type known where the machine is compiled: one
// instruction for each type.
inline double readReal(const void* s) { return *static_cast<const double*>(s); }
inline double readInteger(const void* s) { return *static_cast<const std::int16_t*>(s); }
inline double readWord(const void* s) { return *static_cast<const std::uint16_t*>(s); }
inline double readByte(const void* s) { return *static_cast<const std::uint8_t*>(s); }
inline double readLongint(const void* s) { return *static_cast<const std::int32_t*>(s); }
inline double readBoolean(const void* s) { return *static_cast<const std::uint8_t*>(s) != 0 ? 1.0 : 0.0; }
inline double readPointer(const void* s) { return *static_cast<const std::uint32_t*>(s); }

// Stores a register's value by the rules of assignment; false where a
// whole number does not fit 32 bits (run-time error 207).
inline bool storeValue(std::uint8_t type, void* storage, double value) {
  std::int32_t whole = 0;
  switch (static_cast<ValueType>(type)) {
    case ValueType::real:
      *static_cast<double*>(storage) = value;
      return true;
    case ValueType::boolean:
      *static_cast<std::uint8_t*>(storage) = value != 0.0 ? 1 : 0;
      return true;
    case ValueType::pointer:
      *static_cast<std::uint32_t*>(storage) = static_cast<std::uint32_t>(value);
      return true;
    default:
      break;
  }
  if (truncatedChecked(value, whole) != noFault) return false;
  const auto bits = static_cast<std::uint32_t>(whole);
  switch (static_cast<ValueType>(type)) {
    case ValueType::integer: *static_cast<std::int16_t*>(storage) = static_cast<std::int16_t>(bits & 0xFFFF); break;
    case ValueType::word: *static_cast<std::uint16_t*>(storage) = static_cast<std::uint16_t>(bits & 0xFFFF); break;
    case ValueType::byte: *static_cast<std::uint8_t*>(storage) = static_cast<std::uint8_t>(bits & 0xFF); break;
    case ValueType::longint: *static_cast<std::int32_t*>(storage) = whole; break;
    default: break;
  }
  return true;
}

inline bool storeReal(void* s, double value) {
  *static_cast<double*>(s) = value;
  return true;
}
inline bool storeBoolean(void* s, double value) {
  *static_cast<std::uint8_t*>(s) = value != 0.0 ? 1 : 0;
  return true;
}
inline bool storePointer(void* s, double value) {
  *static_cast<std::uint32_t*>(s) = static_cast<std::uint32_t>(value);
  return true;
}
inline bool storeLongint(void* s, double value) {
  std::int32_t whole = 0;
  if (truncatedChecked(value, whole) != noFault) return false;
  *static_cast<std::int32_t*>(s) = whole;
  return true;
}
inline bool storeInteger(void* s, double value) {
  std::int32_t whole = 0;
  if (truncatedChecked(value, whole) != noFault) return false;
  *static_cast<std::int16_t*>(s) = static_cast<std::int16_t>(static_cast<std::uint32_t>(whole) & 0xFFFF);
  return true;
}
inline bool storeWord(void* s, double value) {
  std::int32_t whole = 0;
  if (truncatedChecked(value, whole) != noFault) return false;
  *static_cast<std::uint16_t*>(s) = static_cast<std::uint16_t>(static_cast<std::uint32_t>(whole) & 0xFFFF);
  return true;
}
inline bool storeByte(void* s, double value) {
  std::int32_t whole = 0;
  if (truncatedChecked(value, whole) != noFault) return false;
  *static_cast<std::uint8_t*>(s) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(whole) & 0xFF);
  return true;
}

// A number added to a variable by the rules of assignment, `value` what
// the variable holds then; false where a whole-number variable's sum does
// not fit 32 bits. A whole number added to a whole-number variable is
// added in integers: the same sum, without the conversions on the way.
template <typename Stored>
inline bool addToWhole(void* s, double addend, double& value) {
  Stored& stored = *static_cast<Stored*>(s);
  if (addend > -2147483649.0 && addend < 2147483648.0 &&
      static_cast<double>(static_cast<std::int64_t>(addend)) == addend) {
    const std::int64_t sum = std::int64_t{stored} + static_cast<std::int64_t>(addend);
    if (sum < INT32_MIN || sum > INT32_MAX) return false;
    stored = static_cast<Stored>(sum);
  } else {
    std::int32_t whole = 0;
    if (truncatedChecked(static_cast<double>(stored) + addend, whole) != noFault) return false;
    stored = static_cast<Stored>(whole);
  }
  value = stored;
  return true;
}
inline bool addToInteger(void* s, double addend, double& value) { return addToWhole<std::int16_t>(s, addend, value); }
inline bool addToWord(void* s, double addend, double& value) { return addToWhole<std::uint16_t>(s, addend, value); }
inline bool addToByte(void* s, double addend, double& value) { return addToWhole<std::uint8_t>(s, addend, value); }
inline bool addToLongint(void* s, double addend, double& value) { return addToWhole<std::int32_t>(s, addend, value); }
// The other types' sums as numbers (a REAL's rounded before, where the
// instruction rounds it).
#define KAVRIN_ADD_AS_NUMBER(type)                                     \
  inline bool addTo##type(void* s, double addend, double& value) { \
    if (!store##type(s, read##type(s) + addend)) return false;     \
    value = read##type(s);                                          \
    return true;                                                    \
  }
KAVRIN_ADD_AS_NUMBER(Real)
KAVRIN_ADD_AS_NUMBER(Boolean)
KAVRIN_ADD_AS_NUMBER(Pointer)
#undef KAVRIN_ADD_AS_NUMBER

inline void readText(std::uint8_t type, const void* storage, std::string& out) {
  switch (static_cast<ValueType>(type)) {
    case ValueType::string: out.assign(stringBytesView(static_cast<const std::uint8_t*>(storage))); return;
    case ValueType::pchar: {
      const auto& pchar = *static_cast<const PcharStorage*>(storage);
      if (pchar.present) {
        out.assign(pchar.text);
      } else {
        out.clear();
      }
      return;
    }
    default: out.assign(1, static_cast<char>(*static_cast<const std::uint8_t*>(storage))); return;
  }
}

// A text stored into a STRING (cut to 255), a PCHAR (which takes it) or
// a CHAR (whose one character was checked).
inline void storeText(std::uint8_t type, void* storage, std::string& text) {
  switch (static_cast<ValueType>(type)) {
    case ValueType::string: storeStringBytes(static_cast<std::uint8_t*>(storage), text); return;
    case ValueType::pchar: {
      auto& pchar = *static_cast<PcharStorage*>(storage);
      pchar.text.swap(text);
      pchar.present = true;
      return;
    }
    default: *static_cast<std::uint8_t*>(storage) = static_cast<std::uint8_t>(text[0]); return;
  }
}

// New storage of a declared local: cleared, as new storage is.
inline void clearStorage(ValueType type, void* storage) {
  switch (type) {
    case ValueType::string: std::memset(storage, 0, limits::stringLength + 1); return;
    case ValueType::pchar: {
      auto& pchar = *static_cast<PcharStorage*>(storage);
      pchar.text.clear();
      pchar.present = false;
      return;
    }
    case ValueType::text:
    case ValueType::none:
      return;
    default: *static_cast<std::uint64_t*>(storage) = 0; return;
  }
}

inline void readResultText(std::uint8_t type, CallArea& area, std::string& out) {
  switch (static_cast<ValueType>(type)) {
    case ValueType::string: out.assign(area.stringResult); return;
    case ValueType::character: out.assign(1, static_cast<char>(area.charResult)); return;
    default:
      out.swap(area.pcharResult.text);
      area.pcharResult.text.clear();
      area.pcharResult.present = false;
      return;
  }
}

inline void storeResultText(std::uint8_t type, CallArea& area, std::string& text) {
  switch (static_cast<ValueType>(type)) {
    case ValueType::string:
      if (text.size() > limits::stringLength) text.resize(limits::stringLength);
      area.stringResult.swap(text);
      return;
    case ValueType::pchar:
      area.pcharResult.text.swap(text);
      area.pcharResult.present = true;
      return;
    default: area.charResult = static_cast<std::uint8_t>(text[0]); return;
  }
}

// inc and dec: a REAL by the amount, a whole number by its truncation,
// kept to the variable's width.
inline ArithmeticFault stepNumber(std::uint8_t type, void* storage, double amount) {
  if (static_cast<ValueType>(type) == ValueType::real) {
    auto& value = *static_cast<double*>(storage);
    return roundedChecked(value + amount, value);
  }
  std::int32_t whole = 0;
  if (const ArithmeticFault fault = truncatedChecked(amount, whole)) return fault;
  const std::int64_t sum = static_cast<std::int64_t>(readValue(type, storage)) + whole;
  const auto bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum));
  switch (static_cast<ValueType>(type)) {
    case ValueType::integer: *static_cast<std::int16_t*>(storage) = static_cast<std::int16_t>(bits & 0xFFFF); break;
    case ValueType::word: *static_cast<std::uint16_t*>(storage) = static_cast<std::uint16_t>(bits & 0xFFFF); break;
    case ValueType::byte: *static_cast<std::uint8_t*>(storage) = static_cast<std::uint8_t>(bits & 0xFF); break;
    default: *static_cast<std::int32_t*>(storage) = static_cast<std::int32_t>(bits); break;
  }
  return noFault;
}

}  // namespace kvn
