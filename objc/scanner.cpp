/*
 * Reads commands that may spread over several lines. getCommand starts a command on a fresh line,
 * and nextCommandWord then hands out its words from inpLine, moving to the next line at a "+",
 * until the empty word. lookAhead peeks by the same rule and parks the lines it had to read in
 * lookAheadB, which nextCommandWord uses up before reading further.
 */
#include "objc/scanner.h"

#include "objc/qel_stop.h"
#include "objc/scanner_words.h"
#include "platform/console.h"

namespace kvn::qel {

void SourceScanner::restartSource() {
  txtFile.rewind();
  linesRead = 0;
}

commandType SourceScanner::getCommand() {
  // A command never goes on past its end: lines read ahead for the one
  // before belong to it.
  lookAheadB.clear();
  if (txtFile.atEnd()) {
    cmdText = "EOF";
    cmdCode = ctEOF;
    return cmdCode;
  }
  txtFile.readLine(inpLine);
  ++linesRead;
  inpOffset = 1;
  skipBlanks(inpLine, inpOffset);
  std::string word = readWord(inpLine, inpOffset, true);
  // Blank lines and comments are no command; testing for empty first guards word[0].
  if (word.empty() || word[0] == '*' || word[0] == ';') {
    cmdCode = ctNone;
  } else if (word == "PROCEDURE") {
    cmdCode = ctProcedure;
  } else if (word == "SIMPLEOBJECT") {
    cmdCode = ctSimpleObject;
  } else if (word == "COMPLEXOBJECT") {
    cmdCode = ctComplexObject;
  } else if (word == "MODULE") {
    cmdCode = ctModule;
  } else {
    cmdCode = ctError;
  }
  cmdText = std::move(word);
  return cmdCode;
}

bool SourceScanner::readContinuationLine(std::string& line) {
  while (!txtFile.atEnd()) {
    txtFile.readLine(line);
    ++linesRead;
    // A blank line becomes a comment here, which also gives line[0] a character to test. Only the
    // first column counts: an indented "*" is taken as a continuation line.
    if (cutEdge(line).empty()) line = ";";
    if (line[0] != '*' && line[0] != ';') return true;
  }
  return false;
}

std::string SourceScanner::nextCommandWord(bool mu) {
  std::string word = readWord(inpLine, inpOffset, mu);
  while (word == "+") {
    if (!lookAheadB.empty()) {
      inpLine = std::move(lookAheadB.front());
      lookAheadB.pop_front();
    } else if (!readContinuationLine(inpLine)) {
      inpLine = "p";
      if (reachedEof) error(ExitCode::commandError, "EOF reached - probably some parameter missing");
      reachedEof = true;
      inpOffset = 1;
      return {};
    }
    inpOffset = 1;
    word = readWord(inpLine, inpOffset, mu);
  }
  return word;
}

std::string SourceScanner::lookAhead(bool mu) {
  // The scan runs on a local line and position; `used` counts the queued lines already walked
  // through, so a new line is read only when the queue runs out.
  std::string_view line = inpLine;
  int o = inpOffset;
  std::size_t used = 0;
  std::string word = readWord(line, o, mu);
  while (word == "+") {
    if (used == lookAheadB.size()) {
      std::string next;
      if (!readContinuationLine(next)) return {};
      lookAheadB.push_back(std::move(next));
    }
    line = lookAheadB[used++];
    o = 1;
    word = readWord(line, o, mu);
  }
  return word;
}

void SourceScanner::skipCommand() {
  while (!nextCommandWord(false).empty()) {
  }
}

bool SourceScanner::readSourceLine() {
  if (txtFile.atEnd()) return false;
  txtFile.readLine(inpLine);
  ++linesRead;
  inpOffset = 1;
  return true;
}

void SourceScanner::error(ExitCode code, std::string_view message) const {
  std::string report = "\nQel ERROR detected at line - ";
  report += std::to_string(linesRead);
  report += "\nMessage received - ";
  report += message;
  report += '\n';
  report += inpLine;
  report += '\n';
  // Positions count from 1, so position 7 needs 6 spaces before the caret.
  if (inpOffset > 1) report.append(static_cast<std::size_t>(inpOffset - 1), ' ');
  report += "^";
  consoleWriteLine(report);
  stopWith(code);
}

}  // namespace kvn::qel
