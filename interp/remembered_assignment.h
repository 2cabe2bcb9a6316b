// An assignment statement `V := expression` as its first reading found it:
// the variable V resolved to its storage and where the expression starts,
// so that running it again skips reading and looking up V and `:=`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interp/back_off.h"
#include "interp/scanner_mark.h"
#include "tables/stored_value.h"

namespace kvn {

struct CompiledExpression;

struct RememberedAssignment {
  enum class State : std::uint8_t { unknown, ready, refused };
  State state = State::unknown;
  BackOff learning{8};  // an assignment learnt again: its target moved

  // The tables V was resolved against.
  std::uint64_t variableGeneration = 0;
  std::uint64_t routineGeneration = 0;
  int callDepth = 0;

  // The scanner after reading V, and the scan position after `:=`.
  ScannerMark nameRead;
  ScanPosition value;

  StoredValue target;  // a reference to V's storage

  // For a numeric V, and for a STRING V: the compiled form of the
  // expression (kept by the expression cache), and whether a `;` follows
  // it, learnt from the token cache for the end the form had then, with
  // the scan position after it.
  CompiledExpression* numericValue = nullptr;
  CompiledExpression* stringValue = nullptr;
  ScanPosition followLearntFor;
  bool semicolonFollows = false;
  ScanPosition afterSemicolon;

  // `V := V + "..." {+ "..."}` for a PCHAR V: the texts added in place and
  // the scanner after the last of them.
  std::vector<std::string> appended;
  ScannerMark appendEnd;
};

}  // namespace kvn
