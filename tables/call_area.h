// The call area: the interpreter-wide state through which system functions
// receive their arguments and every function delivers its result.
//
// Argument slot i is the storage of argument i + 1 with the parameter's
// type (tables/stored_value.h gives typed access to it). The layouts:
//   STRING            std::uint8_t[256]: a length byte, then 255 characters
//   PCHAR             PcharStorage
//   REAL              double (always a value of the 6-byte real range)
//   INTEGER / WORD    std::int16_t / std::uint16_t
//   LONGINT           std::int32_t
//   POINTER           std::uint32_t (a handle; 0 is NIL)
//   BYTE, CHAR, BOOLEAN  std::uint8_t
// A by-value argument is a temporary released after the call; a
// by-reference argument is the variable's own storage.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tables/pchar_storage.h"
#include "tables/stored_value.h"

namespace kvn {

struct LibraryContext;

using SystemCallback = void (*)(LibraryContext&);

struct CallArea {
  std::vector<StoredValue> arguments;

  std::uint32_t pointerResult = 0;
  std::string stringResult;  // at most 255 characters
  PcharStorage pcharResult;
  double realResult = 0.0;
  std::int16_t integerResult = 0;
  std::uint16_t wordResult = 0;
  std::uint8_t byteResult = 0;
  std::int32_t longResult = 0;
  std::uint8_t charResult = 0;
  std::uint8_t booleanResult = 0;

  std::uint8_t successFlag = 0;
};

// A STRING argument's characters.
inline std::string stringArgumentText(const CallArea& area, int slot) {
  return std::string(area.arguments[slot].stringText());
}

}  // namespace kvn
