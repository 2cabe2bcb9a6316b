// The one form in which every library function is registered: its name,
// its result type, its parameters and the callback that runs it. The
// built-in, calendar, directory and 3D functions are each a table of these.
#pragma once

#include <string_view>

#include "tables/call_area.h"
#include "tables/value_type.h"

namespace kvn {

struct FunctionParameter {
  ValueType type = ValueType::none;
  bool byReference = false;
};

struct LibraryFunction {
  // The most parameters a library function takes.
  static constexpr int maxParameters = 4;

  std::string_view name;
  ValueType result = ValueType::none;
  // The parameters in order; the list ends at the first of type none.
  FunctionParameter parameters[maxParameters] = {};
  SystemCallback callback = nullptr;
};

// The parameter kinds the tables use.
namespace parameter {
inline constexpr FunctionParameter string{ValueType::string, false};
inline constexpr FunctionParameter varString{ValueType::string, true};
inline constexpr FunctionParameter pchar{ValueType::pchar, false};
inline constexpr FunctionParameter real{ValueType::real, false};
inline constexpr FunctionParameter varReal{ValueType::real, true};
inline constexpr FunctionParameter integer{ValueType::integer, false};
inline constexpr FunctionParameter varWord{ValueType::word, true};
inline constexpr FunctionParameter longint{ValueType::longint, false};
inline constexpr FunctionParameter varLongint{ValueType::longint, true};
inline constexpr FunctionParameter byte{ValueType::byte, false};
inline constexpr FunctionParameter character{ValueType::character, false};
inline constexpr FunctionParameter boolean{ValueType::boolean, false};
inline constexpr FunctionParameter pointer{ValueType::pointer, false};
}  // namespace parameter

}  // namespace kvn
