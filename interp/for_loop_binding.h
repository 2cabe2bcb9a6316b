// What ENDFOR needs of an open FOR loop, held directly: the loop
// variable's storage and the loop's bounds and positions, so that a pass
// costs no lookup in the loop or variable tables.
#pragma once

#include <cstdint>

#include "interp/scanner_mark.h"
#include "lang/stored_value.h"

namespace kvn {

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
};

}  // namespace kvn
