// The eight file procedures: assign, reset, rewrite, append, eof, close,
// inc and dec. Each parses its own arguments inside the parentheses.
#include "interp/interpreter.h"
#include "platform/arithmetic.h"
#include "platform/runtime_error.h"
#include "tables/value_storage.h"

namespace kvn {
namespace {

namespace proc {
// The codes tie the table below to the switch in systemProcedure: registerProcedures stores one in
// each record's procCode, and a code without a case there ends in procedureNotImplemented.
inline constexpr int assign = 1;
inline constexpr int reset = 2;
inline constexpr int rewrite = 3;
inline constexpr int append = 4;
inline constexpr int eof = 5;
inline constexpr int close = 6;
inline constexpr int inc = 7;
inline constexpr int dec = 8;
}  // namespace proc

struct FileProcedure {
  std::string_view name;
  ValueType resultType;
  int procCode;
};

// The result type has to agree with the call area field that fileOperation fills: byte rows leave
// an I/O code in byteResult, eof leaves a truth value in booleanResult, and functionResult picks
// the field by this type.
constexpr FileProcedure kFileProcedures[] = {
    {"assign", ValueType::none, proc::assign},   {"reset", ValueType::byte, proc::reset},
    {"rewrite", ValueType::byte, proc::rewrite}, {"append", ValueType::byte, proc::append},
    {"eof", ValueType::boolean, proc::eof},      {"close", ValueType::byte, proc::close},
    {"inc", ValueType::none, proc::inc},         {"dec", ValueType::none, proc::dec},
};

}  // namespace

// Names go in upper case because run and callRoutine look routines up that way. The current record
// is cleared before it is filled, so nothing from an earlier record is carried into the new one.
void Interpreter::registerProcedures() {
  for (const FileProcedure& procedure : kFileProcedures) {
    PrcRecord& record = prcTable->current();
    record = PrcRecord{};
    record.name.assign(upperCase(procedure.name));
    record.resultType = procedure.resultType;
    record.kind = RoutineKind::fileProcedure;
    record.procCode = static_cast<std::int16_t>(procedure.procCode);
    prcTable->put();
  }
  routineTableChanged();
}

// Runs with the scan position just behind the opening parenthesis. invokeRoutine reads both
// parentheses and makes the procedure's record current again right before calling, which is where
// the code is taken from.
void Interpreter::systemProcedure() {
  const int code = prcTable->current().procCode;
  switch (code) {
    case proc::assign:
    case proc::reset:
    case proc::rewrite:
    case proc::append:
    case proc::eof:
    case proc::close:
      fileOperation(code);
      return;
    case proc::inc:
      incDec(false);
      return;
    case proc::dec:
      incDec(true);
      return;
    default:
      raise(ScriptError::procedureNotImplemented);
  }
}

void Interpreter::fileOperation(int procCode) {
  if (procCode == proc::eof || procCode == proc::close) {
    if (!isFileVariable()) raise(ScriptError::fileVariableExpected);
  }
  nextToken();
  if (!isVariableToken(scanner_.token)) raise(ScriptError::fileVariableExpected);
  // A copy, since evaluating the file name below may look up other variables and move the table's
  // current record.
  const VarRecord variable = varTable->current();
  if (procCode == proc::assign) {
    if (peekToken() == tok::comma) nextToken();
    const std::string name = stringExpression();
    if (variable.value.type() != ValueType::text) raise(ScriptError::fileVariableExpected);
    variable.value.textFile().assign(name);
    return;
  }
  if (!isFileKind(variable.value.type())) raise(ScriptError::fileVariableExpected);
  if (variable.value.type() != ValueType::text) return;  // the reserved file kind does nothing
  auto& file = variable.value.textFile();
  switch (procCode) {
    case proc::reset:
      callArea.byteResult = static_cast<std::uint8_t>(file.reset());
      return;
    case proc::rewrite:
      callArea.byteResult = static_cast<std::uint8_t>(file.rewrite());
      return;
    case proc::append:
      callArea.byteResult = static_cast<std::uint8_t>(file.append());
      return;
    case proc::close:
      callArea.byteResult = static_cast<std::uint8_t>(file.close());
      return;
    // Only eof arrives here: assign has returned above, and inc and dec go to incDec. The truth
    // value comes back through the argument, while a non-zero return is a failure and becomes a
    // run-time error.
    default: {
      bool atEnd = false;
      if (const int code = file.atEnd(atEnd)) runtimeError(code);
      callArea.booleanResult = atEnd ? 1 : 0;
      return;
    }
  }
}

// The amount is optional, so inc(n) adds 1, and dec(n, 3) negates the amount and adds -3. The
// record is copied because the amount's expression may move the table's current record; the copy
// still refers to the variable's own storage.
void Interpreter::incDec(bool decrement) {
  const VarRecord variable = expectVariable();
  if (!isNumericKind(variable.value.type())) raise(ScriptError::numericVariableExpected);
  if (peekToken() == tok::comma) nextToken();
  double amount = startsNumeric() ? numericExpression() : 1.0;
  if (decrement) amount = negateReal(amount);
  if (variable.value.type() == ValueType::real) {
    auto& value = variable.value.real();
    value = addReals(value, amount);
    return;
  }
  // The sum is formed in 64 bits and then cut to the variable's width, so it wraps instead of
  // failing. A byte of 0 decremented gives -1, whose low eight bits are 255; an integer of 32767
  // incremented gives 0x8000, which is -32768.
  const std::int64_t sum = static_cast<std::int64_t>(variable.value.number()) +
                           truncToLong(amount);
  const auto bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum));
  switch (variable.value.type()) {
    case ValueType::integer:
      variable.value.integer() = static_cast<std::int16_t>(bits & 0xFFFF);
      return;
    case ValueType::word:
      variable.value.word() = static_cast<std::uint16_t>(bits & 0xFFFF);
      return;
    case ValueType::byte:
      variable.value.byte() = static_cast<std::uint8_t>(bits & 0xFF);
      return;
    default:
      variable.value.longint() = static_cast<std::int32_t>(bits);
      return;
  }
}

}  // namespace kvn
