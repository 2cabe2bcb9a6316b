// WRITE, WRITELN, READ and READLN, to and from the console and TEXT files.
#include <cstdint>

#include "interp/interpreter.h"
#include "interp/value_reading.h"
#include "lang/number_text.h"
#include "platform/arithmetic.h"
#include "platform/console.h"
#include "platform/io_result.h"
#include "platform/limits.h"
#include "platform/runtime_error.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

// Where a WRITE statement's output goes.
struct WriteTarget {
  TextFile* file = nullptr;  // null: the console
  // Set for a file variable that is not TEXT: the items are still parsed and evaluated, but
  // nothing is put out.
  bool discard = false;

  void write(std::string_view text) const {
    if (discard) return;
    if (file == nullptr) {
      consoleWrite(text);
      if (consoleFailed()) runtimeError(io_codes::diskWriteError);
      return;
    }
    if (const int code = file->write(text)) runtimeError(code);
  }

  // Right-aligns the text by writing spaces first: width 5 with "42" gives three spaces, then 42.
  // Text at least as long as the width goes out whole. The width > 0 test keeps a negative width
  // from turning into a huge size in the cast.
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

}  // namespace

// Peeking leaves the variable's record as the table's current one, so its type is tested without
// consuming the token; callers take it with nextToken.
bool Interpreter::isFileVariable() {
  const int next = peekToken();
  if (next != tok::localVariable && next != tok::globalVariable) return false;
  return isFileKind(varTable->current().value.type());
}

void Interpreter::writeStatement(bool newLine) {
  expect(tok::openParen, "(");
  // Negative stands for no width; 0 counts as given, so a number then takes formatWhole's form
  // with no padding.
  double width = -1.0;
  WriteTarget target;
  if (isFileVariable()) {
    nextToken();
    const VarRecord& variable = varTable->current();
    if (variable.value.type() == ValueType::text) {
      target.file = &variable.value.textFile();
    } else {
      target.discard = true;
    }
  }
  const bool toConsole = target.file == nullptr;
  // The body must run once before the test: after a file variable the next token is the comma,
  // which the first pass consumes. Items go out as they are evaluated, so an error in a later one
  // leaves earlier output written.
  do {
    if (startsNumeric()) {
      const double value = numericExpression();
      if (peekToken() == tok::colon) {
        nextToken();
        width = numericExpression();
      }
      // Widths shape console output only; for a TEXT file the width expression is parsed and then
      // ignored.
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
  // Has to precede the read: readValueInto treats a type it does not name as an integer and would
  // consume a word of input.
  if (!readsValue(variable.value.type())) interpreter.raise(ScriptError::unreadableType);
  readValueInto(in, variable.value);
}

}  // namespace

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
    // A copy, so the file stays at hand whichever record is current after expectVariable.
    const VarRecord file = varTable->current();
    if (file.value.type() == ValueType::text) {
      if (peekToken() == tok::comma) nextToken();
      const VarRecord variable = expectVariable();
      auto& in = file.value.textFile();
      readValue(*this, in, variable);
      // The value is already stored here, so a failing skip leaves the variable changed.
      checkInputOutput(in.skipLine());
    }
  } else {
    const VarRecord variable = expectVariable();
    readValue(*this, consoleInput(), variable);
    checkInputOutput(consoleInput().skipLine());
  }
  expect(tok::closeParen, ")");
  if (peekToken() == tok::semicolon) nextToken();
}

}  // namespace kvn
