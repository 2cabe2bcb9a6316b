// The source scanner: reads the object-definition source line by line,
// classifies command lines, gives the words of a command across its
// continuation lines, looks one word ahead, and reports source errors.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "objc/qel_stop.h"
#include "objc/source_text.h"

namespace kvn::qel {

// The kinds of command line, in their order.
enum commandType {
  ctProcedure,
  ctEOF,
  ctError,
  ctComplexObject,
  ctNone,
  ctSimpleObject,
  ctModule,
};

class SourceScanner {
 public:
  SourceScanner() = default;
  explicit SourceScanner(std::string text) : txtFile(std::move(text)) {}

  // Opens the source; false when it cannot be read.
  bool open(const std::string& path) { return txtFile.load(path); }
  // Back to the first line for the second pass; `linesRead` starts again
  // from 0, the end-of-source flag stays.
  void restartSource();

  // Reads the next source line and classifies it by its first word; sets
  // `cmdText` and `cmdCode`. At the end of the source: "EOF" and ctEOF.
  commandType getCommand();

  // The next word of the current command, following continuation lines;
  // the empty word ends the command. A continuation at the end of the
  // source gives the empty word the first time in a run and stops the run
  // (code 100) every later time.
  std::string nextCommandWord(bool mu);

  // The word nextCommandWord would give next, without moving the scan
  // position. Continuation lines it reads are held for nextCommandWord.
  std::string lookAhead(bool mu);

  // Reads and discards the rest of the current command.
  void skipCommand();

  // Reads the next source line whole, as a line inside a MODULE block:
  // it becomes the current line at position 1. False at the end of the
  // source.
  bool readSourceLine();

  // Writes the error report (the line counter, the message, the current
  // line and a caret under the scan position) and stops the run with
  // `code`.
  [[noreturn]] void error(ExitCode code, std::string_view message) const;

  bool lookAheadF() const { return !lookAheadB.empty(); }

  std::string inpLine;
  int inpOffset = 0;
  long linesRead = 0;
  std::string cmdText;
  commandType cmdCode = ctNone;
  bool reachedEof = false;

 private:
  // Reads lines into `line` until one that is not a comment inside a
  // continuation (a line empty after cutEdge reads as ";", which is one).
  // False at the end of the source.
  bool readContinuationLine(std::string& line);

  SourceText txtFile;
  // Continuation lines read ahead by lookAhead, oldest first. A queue
  // rather than a single line lets a look-ahead follow a continuation line
  // that is itself only "+" without looping on it.
  std::deque<std::string> lookAheadB;
};

}  // namespace kvn::qel
