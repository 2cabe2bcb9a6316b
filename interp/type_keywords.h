// The value type a type keyword names (LONGINT, INTEGER, ... TEXT).
#pragma once

#include "interp/tokens.h"
#include "tables/value_type.h"

namespace kvn {

// ValueType::none for any other token.
constexpr ValueType typeOfKeyword(int code) {
  switch (code) {
    case tok::kwLongint: return ValueType::longint;
    case tok::kwInteger: return ValueType::integer;
    case tok::kwByte: return ValueType::byte;
    case tok::kwReal: return ValueType::real;
    case tok::kwWord: return ValueType::word;
    case tok::kwString: return ValueType::string;
    case tok::kwPchar: return ValueType::pchar;
    case tok::kwBoolean: return ValueType::boolean;
    case tok::kwText: return ValueType::text;
    case tok::kwChar: return ValueType::character;
    case tok::kwPointer: return ValueType::pointer;
    default: return ValueType::none;
  }
}

}  // namespace kvn
