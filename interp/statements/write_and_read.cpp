// WRITE, WRITELN, READ and READLN, to and from the console and TEXT files.
#include <cstdint>

#include "interp/interpreter.h"
#include "lang/number_text.h"
#include "platform/arithmetic.h"
#include "platform/console.h"
#include "platform/io_result.h"
#include "platform/limits.h"
#include "platform/runtime_error.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

constexpr std::size_t kPcharReadLimit = 1000;

// Where a WRITE statement's output goes.
struct WriteTarget {
  // The console is also the target while discard is set, but then nothing is written at all.
  TextFile* file = nullptr;  // null: the console
  bool discard = false;

  void write(std::string_view text) const {
    if (discard) return;
    if (file == nullptr) {
      consoleWrite(text);
      // consoleWrite's outcome is asked for separately, and a failure is raised as the same error
      // code as a failed disk write.
      if (consoleFailed()) runtimeError(io_codes::diskWriteError);
      return;
    }
    if (const int code = file->write(text)) runtimeError(code);
  }

  // Aligns to the right by writing spaces first: "42" at width 5 gets three. A text as long as the
  // width or longer is written whole, never cut, and a width of zero or less adds nothing.
  void writePadded(std::string_view text, std::int32_t width) const {
    if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
      static constexpr std::string_view kSpaces = "                                                                ";
      std::size_t padding = static_cast<std::size_t>(width) - text.size();
      while (padding > 0) {
        const std::size_t chunk = std::min(padding, kSpaces.size());
        write(kSpaces.substr(0, chunk));
        padding -= chunk;
      }
    }
    write(text);
  }
};

// An integer number text: an optional sign, then digits, within 32 bits.
bool parseIntegerText(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Rejects an empty text and a sign without digits.
  if (i == text.size()) return false;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
    // Testing after every digit keeps the magnitude far from overflowing 64 bits, however long the
    // text is. The limit is one above the largest positive value so that -2147483648 still passes;
    // the check after the sign is applied turns away 2147483648.
    if (magnitude > 2147483648LL) return false;
  }
  if (negative) magnitude = -magnitude;
  if (magnitude > 2147483647LL) return false;
  value = static_cast<std::int32_t>(magnitude);
  return true;
}

void checkIo(int code) {
  if (code != io_codes::ok) runtimeError(code);
}

}  // namespace

// Only peeks, so the variable's token is still there for the caller to read. It relies on the peek
// having made that variable's record current.
bool Interpreter::isFileVariable() {
  const int next = peekToken();
  if (next != tok::localVariable && next != tok::globalVariable) return false;
  return isFileKind(varTable->current().value.type());
}

// An optional file variable comes first, then any number of items, with commas between them
// optional. With no items, WRITELN() writes just the line end.
void Interpreter::writeStatement(bool newLine) {
  expect(tok::openParen, "(");
  // Declared outside the loop, so a width stays in force for the items after it until another
  // replaces it.
  double width = -1.0;
  WriteTarget target;
  if (isFileVariable()) {
    nextToken();
    const VarRecord& variable = varTable->current();
    if (variable.value.type() == ValueType::text) {
      // The address is taken now because evaluating the items may move the table's current record.
      target.file = &variable.value.textFile();
    } else {
      target.discard = true;
    }
  }
  const bool toConsole = target.file == nullptr;
  do {
    if (startsNumeric()) {
      const double value = numericExpression();
      if (peekToken() == tok::colon) {
        nextToken();
        width = numericExpression();
      }
      // Widths count only for the console: a number with one is written by formatWhole, while
      // without one, or in a file, it is written by formatReal. For a file the width is still
      // parsed, so that the scan position moves past it.
      if (toConsole && width >= 0.0) {
        target.writePadded(formatWhole(value, 0), truncToLong(width));
      } else {
        target.write(formatReal(value));
      }
    } else if (startsString()) {
      const std::string text = stringExpression();
      if (peekToken() == tok::colon) {
        nextToken();
        width = numericExpression();
      }
      if (toConsole && width >= 0.0) {
        target.writePadded(text, truncToLong(width));
      } else {
        target.write(text);
      }
    } else if (startsExpression()) {
      raise(ScriptError::stringExpressionExpected);
    }
    if (peekToken() == tok::comma) nextToken();
  } while (startsExpression());
  if (newLine) target.write("\n");
  expect(tok::closeParen, ")");
  if (peekToken() == tok::semicolon) nextToken();
}

// The parentheses may be left out only when a semicolon follows directly; otherwise writeStatement
// insists on them.
void Interpreter::writelnStatement() {
  if (peekToken() == tok::semicolon) {
    consoleWrite("\n");
    if (consoleFailed()) runtimeError(io_codes::diskWriteError);
    nextToken();
    return;
  }
  writeStatement(true);
}

namespace {

// Reads one value from `in` into the variable by its type.
void readValue(Interpreter& interpreter, TextFile& in, const VarRecord& variable) {
  switch (variable.value.type()) {
    case ValueType::string: {
      std::string text;
      // Takes at most limits::stringLength characters of the line.
      checkIo(in.readLine(text, limits::stringLength));
      storeStringBytes(variable.value.stringBytes(), text);
      return;
    }
    case ValueType::pchar: {
      std::string text;
      checkIo(in.readLine(text, kPcharReadLimit));
      PcharStorage& pchar = variable.value.pchar();
      pchar.text = std::move(text);
      pchar.present = true;
      return;
    }
    case ValueType::character: {
      unsigned char c = 0;
      checkIo(in.readChar(c));
      variable.value.byte() = c;
      return;
    }
    case ValueType::real: {
      std::string word;
      bool atEnd = false;
      checkIo(in.readWord(word, atEnd));
      double value = 0.0;
      std::size_t bad = 0;
      // At the end of the input there is no word to parse and the variable becomes 0; a word that
      // is no number is a run-time error.
      if (!atEnd && !parseNumberText(word, true, value, bad)) runtimeError(io_codes::invalidNumericFormat);
      variable.value.storeNumber(atEnd ? 0.0 : value);
      return;
    }
    case ValueType::integer:
    case ValueType::word:
    case ValueType::byte:
    case ValueType::longint: {
      std::string word;
      bool atEnd = false;
      checkIo(in.readWord(word, atEnd));
      std::int32_t value = 0;
      // The text is checked against the 32-bit range for every integer type, so fitting the value
      // to a narrower variable is left to storeNumber.
      if (!atEnd && !parseIntegerText(word, value)) runtimeError(io_codes::invalidNumericFormat);
      variable.value.storeNumber(value);
      return;
    }
    default:
      interpreter.raise(ScriptError::unreadableType);
  }
}

}  // namespace

// Reads a single variable from the console and, unlike READLN, does not skip what is left of the
// line.
void Interpreter::readStatement() {
  expect(tok::openParen, "(");
  if (!isFileVariable()) {
    const VarRecord variable = expectVariable();
    readValue(*this, consoleInput(), variable);
  }
  expect(tok::closeParen, ")");
  if (peekToken() == tok::semicolon) nextToken();
}

void Interpreter::readlnStatement() {
  expect(tok::openParen, "(");
  if (isFileVariable()) {
    nextToken();
    const VarRecord file = varTable->current();
    if (file.value.type() == ValueType::text) {
      if (peekToken() == tok::comma) nextToken();
      // Copied, like the file's record above, because looking up the second variable moves the
      // table's current record away from the first.
      const VarRecord variable = expectVariable();
      auto& in = file.value.textFile();
      readValue(*this, in, variable);
      // Drops what the value left of the line, so that the next read begins on a new one. With an
      // integer variable, a line "12 34" gives 12 and the 34 is lost.
      checkIo(in.skipLine());
    }
  } else {
    const VarRecord variable = expectVariable();
    readValue(*this, consoleInput(), variable);
    checkIo(consoleInput().skipLine());
  }
  expect(tok::closeParen, ")");
  if (peekToken() == tok::semicolon) nextToken();
}

}  // namespace kvn
