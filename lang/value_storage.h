// The storage a variable of each value type owns (layouts as in
// lang/call_area.h; TEXT: a TextFile), and the conversions of storing and
// reading values.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "lang/text_file.h"
#include "lang/value_type.h"

namespace kvn {

// New, cleared storage of the type (a TEXT file object is closed and
// unnamed).
void* newStorage(ValueType type, const std::shared_ptr<OpenTextFiles>& files);
void releaseStorage(ValueType type, void* storage);

// A numeric variable's value as a real: INTEGER and LONGINT signed, WORD
// and BYTE unsigned.
double readNumber(ValueType type, const void* storage);
// Stores a real into a numeric variable: REAL as it is; the integer types
// truncated toward zero and cut to their width (a real beyond 32 bits is
// run-time error 207).
void storeNumber(ValueType type, void* storage, double value);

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
