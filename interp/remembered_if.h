// An IF statement's test as its readings found it: the compiled form of
// its condition and the scanner as reading THEN (and a BEGIN after it)
// leaves it, so that running the statement again reads neither IF, the
// condition's tokens nor THEN.
#pragma once

#include <cstdint>

#include "interp/scanner_mark.h"

namespace kvn {

struct CompiledExpression;

struct RememberedIf {
  bool ready = false;
  int failedLearnings = 0;
  CompiledExpression* condition = nullptr;  // kept by the expression cache
  ScanPosition conditionEnd;                // where the form ended when this was learnt
  ScannerMark afterThen;
};

}  // namespace kvn
