// The scanner's state: where the scan stands in the stored lines, the
// token read last, the token peeked ahead and what makes scanning the same
// text again cheap (the token cache, converted number literals). The
// scanning itself is done by the interpreter (interp/scanner.cpp): a word
// is classified by looking it up in the tables.
#pragma once

#include <cstdint>
#include <string>

#include "interp/scanner_mark.h"
#include "interp/token_cache.h"
#include "tables/records.h"

namespace kvn {

// What the last word's lookup found; a found record is left in its
// table's current buffer.
enum class FoundRecord : std::uint8_t { none, keyword, routine, variable };

// The last peeked token, what its scan left behind and what it was
// scanned under: it stands for scanning again only at the same position,
// call depth and generations of the tables.
struct PeekedToken {
  bool valid = false;
  std::int32_t startLine = 0;
  int startPos = 0;
  int callDepth = 0;
  std::uint64_t variableGeneration = 0;
  std::uint64_t routineGeneration = 0;
  ScannerMark end;
  FoundRecord found = FoundRecord::none;
  PrcRecord routine;
  VarRecord variable;
};

struct Scanner {
  // The text of line `lineNumber` and the 1-based scan position in it, the
  // offset of error reports.
  std::string_view line;
  int linePos = 0;
  std::int32_t lineNumber = 0;
  // The token read last.
  int token = 0;
  std::string tokenText;
  LiteralNumber literal;  // of the token read last, when it is a number

  TokenCache tokenCache;
  bool rememberingScans = true;  // false while text read only once is read (the global declarations)
  PeekedToken peeked;
  LiteralNumber scannedNumber;  // of the last scan
  FoundRecord lastFound = FoundRecord::none;  // by the last scan's word lookup

  ScanPosition position() const { return {lineNumber, linePos, line}; }
  void moveTo(const ScanPosition& to) {
    lineNumber = to.lineNumber;
    linePos = to.linePos;
    line = to.line;
  }

  // Into `mark` (reusing its text's storage): the scanner as it stands.
  void markInto(ScannerMark& mark) const {
    mark.position = position();
    mark.token = token;
    mark.hasText = true;
    mark.tokenText.assign(tokenText);
    mark.literal = literal;
  }
  void restore(const ScannerMark& mark) {
    moveTo(mark.position);
    token = mark.token;
    if (mark.hasText) tokenText.assign(mark.tokenText);
    literal = mark.literal;
  }
};

}  // namespace kvn
