// An IF, RETURN, ENDFOR or WEND statement as its readings found it: its
// keyword, the compiled form of its expression (the IF's condition, the
// value a function returns), and what the reading around the expression
// leaves, so that running the statement again reads neither its keyword
// nor the expression's tokens.
#pragma once

#include <cstdint>

#include "interp/back_off.h"
#include "interp/scanner_mark.h"

namespace kvn {

struct CompiledExpression;

struct RememberedStatement {
  int keyword = 0;  // tok::kwIf, tok::kwReturn, tok::kwEndfor or tok::kwWend
  bool ready = false;
  BackOff learning{8};
  CompiledExpression* expression = nullptr;  // kept by the expression cache
  ScanPosition expressionEnd;                // where the form ended when this was learnt
  ScanPosition afterKeyword;                 // RETURN: where reading the keyword leaves the scan
  ScannerMark afterThen;                     // IF: the scanner as reading THEN (and BEGIN) leaves it
  ScannerMark keywordRead;                   // ENDFOR, WEND: the scanner as reading the keyword leaves it
};

}  // namespace kvn
