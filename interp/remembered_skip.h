// Where passing over a branch not taken ended, by the position it started
// from: the token the skip stopped at and the scan position after it. What
// a skip reads depends on the text alone (it stops only at keywords, and a
// keyword is never taken for a name), so nothing can make it stale but
// loading another script.
#pragma once

#include <cstdint>

#include "interp/scanner_mark.h"

namespace kvn {

// The branches passed over by a remembered skip, one set of positions each.
enum class BranchSkip : std::uint8_t { thenBranch, elseBranch, caseBranch, count };

struct RememberedSkip {
  bool ready = false;
  ScannerMark end;  // after the stop keyword
};

}  // namespace kvn
