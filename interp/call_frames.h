// What a call in progress keeps: the frame of a running script routine
// and the arguments of a call being made.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "interp/parameter_lists.h"
#include "platform/limits.h"
#include "tables/call_area.h"
#include "tables/pchar_storage.h"
#include "tables/stored_value.h"
#include "tables/tables.h"
#include "tables/value_type.h"

namespace kvn {

// The names of a frame's variables (parameters and locals), each once, in
// name order: the order they are dropped in at the routine's end.
class LocalNames {
 public:
  void putByName(std::string_view name) {
    const Name30 added(name);
    const auto at = std::lower_bound(names_.begin(), names_.end(), added,
                                     [](const Name30& a, const Name30& b) { return a.compare(b) < 0; });
    if (at != names_.end() && at->compare(added) == 0) return;
    names_.insert(at, added);
  }
  std::size_t size() const { return names_.size(); }
  const Name30& at(std::size_t i) const { return names_[i]; }
  void clear() { names_.clear(); }

 private:
  std::vector<Name30> names_;
};

// A number's storage, of any numeric type.
union NumberStorage {
  double real;
  std::int16_t integer;
  std::uint16_t word;
  std::uint8_t byte;
  std::int32_t longint;
  std::uint32_t pointer;
};

// Storage for one by-value argument: of a system function or EXTERNAL call
// for the call, of a script routine for as long as the routine runs. The
// slot or parameter that refers to it carries its type.
struct ArgumentTemporary {
  NumberStorage number{};
  std::uint8_t string[limits::stringLength + 1] = {};
  PcharStorage pchar;
};

// One argument of a script routine call, evaluated in the caller's scope
// and waiting to be bound to its parameter.
struct ScriptArgument {
  const PrmRecord* parameter = nullptr;  // in the frame's parameter list
  StoredValue value;  // of the parameter's type; by value: a temporary of the frame; by reference: the variable's
};

// The frame of a running script routine (and of the outermost one).
struct CallFrame {
  LocalNames localNames;
  ValueType resultType = ValueType::none;
  Name30 routineName;
  int loopBase = 0;  // the loop depth when the routine started: its loops lie above
  std::int32_t routineIndex = -1;  // the script routine's number (PrcRecord::routineIndex)
};

// The arguments of one call in progress. A script routine's parameters
// store their values in the frame's temporaries: the frame lives as long
// as the call, so they need no storage of their own.
struct ArgumentFrame {
  std::vector<StoredValue> slots;  // references to the arguments' storage, for the call area
  std::deque<ArgumentTemporary> temporaries;  // a deque: slots keep pointing into it as it grows
  std::size_t usedTemporaries = 0;
  bool pcharsUsed = false;  // some temporary holds a PCHAR's text, to be let go when the call ends
  std::shared_ptr<const ParameterList> parameters;
  std::vector<ScriptArgument> scriptArguments;

  ArgumentTemporary& nextTemporary() {
    if (temporaries.size() <= usedTemporaries) temporaries.emplace_back();
    return temporaries[usedTemporaries++];
  }
};

}  // namespace kvn
