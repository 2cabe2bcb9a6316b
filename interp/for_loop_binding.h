// What ENDFOR needs of an open FOR loop, held directly: the loop
// variable's storage and the loop's bounds and positions, so that a pass
// costs no lookup in the loop or variable tables.
#pragma once

#include <cstdint>
#include <vector>

#include "interp/back_off.h"
#include "interp/scanner_mark.h"
#include "tables/stored_value.h"

namespace kvn {

struct RememberedAssignment;

// A statement of a loop body that runs in one step: a remembered numeric
// assignment and where its expression ended when the body was learnt.
struct BodyAssignment {
  RememberedAssignment* assignment = nullptr;
  ScanPosition end;
};

// The body of a bound loop, when it is made only of numeric assignments
// that run in one step, followed by the loop's ENDFOR: learnt from the
// remembered assignments and scans at an ENDFOR that goes on.
struct LoopBody {
  enum class State : std::uint8_t { unknown, learnt };
  State state = State::unknown;
  BackOff learning{4};
  std::vector<BodyAssignment> statements;
};

struct ForLoopBinding {
  // Cleared whenever a loop is opened at the binding's level: the only way
  // the loop record of that level can be replaced.
  bool valid = false;
  std::uint64_t variableGeneration = 0;  // the variable table the storage was found in
  StoredValue variable;  // a reference to the loop variable's storage
  double limit = 0.0;
  double step = 0.0;
  bool wholeStepOfLongint = false;  // a LONGINT variable counted by a whole step: advanced without rounding
  ScanPosition start;  // of the loop's body
  ScanPosition end;    // after its ENDFOR
  LoopBody body;
};

}  // namespace kvn
