// A scan position and a mark of the whole scanner state a reading leaves
// behind, for the work the interpreter remembers (interp/scanner.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kvn {

// A number literal's value, converted when it was first scanned.
struct LiteralNumber {
  bool valid = false;
  double value = 0.0;
};

// A scan position: the line, the 1-based position in it and its text
// (owned by the code table).
struct ScanPosition {
  std::int32_t lineNumber = 0;
  int linePos = 0;
  std::string_view line;
};

// Whether two scan positions are the same place in the script.
inline bool samePlace(const ScanPosition& a, const ScanPosition& b) {
  return a.lineNumber == b.lineNumber && a.linePos == b.linePos;
}

// The scanner as reading a stretch of script leaves it: the position after
// the stretch and the token read last. A peeked token keeps one, so that
// reading it leaves the scanner exactly as scanning it again would.
struct ScannerMark {
  ScanPosition position;
  int token = 0;
  bool hasText = true;  // false: the token is an operator, whose reading leaves the text as it was
  std::string tokenText;
  LiteralNumber literal;
};

}  // namespace kvn
