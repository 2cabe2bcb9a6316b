// What a call in progress keeps: the frame of a running script routine
// and the arguments of a call being made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "lang/call_area.h"
#include "lang/parameter_lists.h"
#include "lang/pchar_storage.h"
#include "lang/stored_value.h"
#include "lang/value_type.h"
#include "platform/limits.h"
#include "tables/tables.h"

namespace kvn {

// The frame of a running script routine (and of the outermost one).
struct CallFrame {
  LclTable localNames{"LCL"};
  ValueType resultType = ValueType::none;
  Name30 routineName;
  int loopBase = 0;  // the loop depth when the routine started: its loops lie above
};

// Storage for one by-value argument: of a system function or EXTERNAL call
// for the call, of a script routine for as long as the routine runs. The
// slot or parameter that refers to it carries its type.
struct ArgumentTemporary {
  union {
    double real;
    std::int16_t integer;
    std::uint16_t word;
    std::uint8_t byte;
    std::int32_t longint;
    std::uint32_t pointer;
  } number{};
  std::uint8_t string[limits::stringLength + 1] = {};
  PcharStorage pchar;
};

// One argument of a script routine call, evaluated in the caller's scope
// and waiting to be bound to its parameter.
struct ScriptArgument {
  const PrmRecord* parameter = nullptr;  // in the frame's parameter list
  StoredValue value;  // of the parameter's type; by value: a temporary of the frame; by reference: the variable's
};

// The arguments of one call in progress. A script routine's parameters
// store their values in the frame's temporaries: the frame lives as long
// as the call, so they need no storage of their own.
struct ArgumentFrame {
  std::vector<StoredValue> slots;  // references to the arguments' storage, for the call area
  std::deque<ArgumentTemporary> temporaries;  // a deque: slots keep pointing into it as it grows
  std::size_t usedTemporaries = 0;
  std::shared_ptr<const ParameterList> parameters;
  std::vector<ScriptArgument> scriptArguments;

  ArgumentTemporary& nextTemporary() {
    if (temporaries.size() <= usedTemporaries) temporaries.emplace_back();
    return temporaries[usedTemporaries++];
  }
};

}  // namespace kvn
