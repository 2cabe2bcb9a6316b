// Routine calls: headers parsed on first use, the arguments of system and
// EXTERNAL calls, the call of each routine kind, results, RETURN and routine
// ends. Script routine arguments: interp/script_arguments.cpp; EXTERNAL
// routines bound to shipped modules: interp/external_routines.cpp.
#include "interp/interpreter.h"
#include "interp/type_keywords.h"
#include "platform/arithmetic.h"
#include "platform/io_result.h"
#include "platform/limits.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"
#include "tables/stored_value.h"

namespace kvn {
namespace {

// Parameters and results are of every declared type but TEXT.
ValueType parameterType(int code) { return code == tok::kwText ? ValueType::none : typeOfKeyword(code); }

// A TEXT file left open by its routine is written out when its variable
// ends; a failure there is the failed write it is (run-time error 101).
void closeEndingFile(const VarRecord& variable) {
  if (variable.value.type() != ValueType::text) return;
  const int code = variable.value.textFile().close();
  // Only a failed write stops the run; other codes from the close are dropped here.
  if (code == io_codes::diskWriteError) runtimeError(code);
}

}  // namespace

// The call area goes back to the arguments of the call the finished one
// was made within.
void Interpreter::popArgumentFrame() { argumentsOfCallWithin(calls_.popArguments()); }

// Reads the header of the routine that is current in the routine table, from its recorded start,
// and rewrites the record so that the start then points at the first statement. The scan position
// is saved first and taken back at the end, so a call met in the middle of a statement reads on
// where it was.
void Interpreter::parseHeader() {
  PrcRecord routine = prcTable->current();
  pushPosition();
  jumpTo(routine.startLine, routine.startPosition);
  // PASCAL and a header that names no convention both leave 1; only CDECL after EXTERNAL gives 0.
  std::uint8_t convention = 1;
  if (peekToken() == tok::kwExternal) {
    nextToken();
    if (peekToken() == tok::kwPascal) {
      nextToken();
    } else if (peekToken() == tok::kwCdecl) {
      nextToken();
      convention = 0;
    }
  }
  nextToken();
  const bool isFunction = scanner_.token == tok::kwFunction;
  nextToken();  // the name
  int count = 0;
  if (peekToken() == tok::openParen) {
    nextToken();
    do {
      // The loop condition only peeks at the comma, so the comma is consumed here, at the start of
      // the next pass.
      if (peekToken() == tok::comma) nextToken();
      bool byReference = false;
      // LOCAL before a parameter's name makes it a reference parameter.
      if (peekToken() == tok::kwLocal) {
        nextToken();
        byReference = true;
      }
      nextToken();
      const std::string name = scanner_.tokenText;
      expect(tok::colon, ":");
      nextToken();
      const ValueType type = parameterType(scanner_.token);
      if (type == ValueType::none) raise(ScriptError::unknownType);
      // Counted before it is stored, so indexes start at 1: two parameters get 1 and 2, and the
      // routine's count becomes 2.
      ++count;
      PrmRecord& parameter = prmTable->current();
      parameter = PrmRecord{};
      parameter.routine = routine.name;
      parameter.index = static_cast<std::uint8_t>(count);
      parameter.name.assign(name);
      parameter.valueType = type;
      parameter.byReference = byReference ? 1 : 0;
      prmTable->put();
    } while (peekToken() == tok::comma);
    expect(tok::closeParen, ")");
  }
  ValueType result = ValueType::none;
  // A procedure keeps the type none, which later makes assignResult read no expression.
  if (isFunction) {
    expect(tok::colon, ":");
    nextToken();
    result = parameterType(scanner_.token);
    if (result == ValueType::none) raise(ScriptError::unknownType);
  }
  if (peekToken() == tok::semicolon) nextToken();
  if (routine.kind == RoutineKind::external) {
    if (peekToken() != tok::kwModule) raise(ScriptError::moduleKeywordExpected);
    nextToken();
    if (peekToken() != tok::stringLiteral) raise(ScriptError::moduleKeywordExpected);
    nextToken();
    routine.module.assign(scanner_.tokenText);
    if (peekToken() == tok::semicolon) nextToken();
  }
  // BEGIN is consumed before the position is taken, so that runs start at the statement after it.
  if (peekToken() == tok::kwBegin) nextToken();
  routine.paramCount = static_cast<std::int16_t>(count);
  routine.resultType = result;
  routine.callConvention = convention;
  routine.startLine = static_cast<std::uint16_t>(scanner_.lineNumber);
  routine.startPosition = static_cast<std::int16_t>(scanner_.linePos);
  // The record is written only once the whole header has been read; an error raised above leaves
  // its old start and parameter count in the table.
  prcTable->current() = routine;
  prcTable->put();
  routineTableChanged();
  popPosition();
}

// The error names the kind of variable the parameter wants, not the kind that was passed.
void Interpreter::checkReferenceType(ValueType parameterType, ValueType variableType) {
  if (referenceTypesMatch(parameterType, variableType)) return;
  if (isNumericKind(parameterType)) raise(ScriptError::numericVariableExpected);
  if (isStringKind(parameterType)) raise(ScriptError::stringVariableExpected);
  if (parameterType == ValueType::boolean) raise(ScriptError::booleanVariableExpected);
  if (parameterType == ValueType::pointer) raise(ScriptError::pointerVariableExpected);
  raise(ScriptError::fileVariableExpected);
}

// Reads one argument from the script into the slot the callback will see. A reference parameter's
// slot holds the address of the caller's variable, so writes reach it directly. A value
// parameter's slot points into a temporary of the frame, which therefore has to stay in place
// until the call is over.
void Interpreter::bindSlotArgument(const PrmRecord& parameter, ArgumentFrame& frame, std::size_t slot) {
  if (frame.slots.size() <= slot) frame.slots.resize(slot + 1);
  const ValueType type = parameter.valueType;
  if (parameter.byReference != 0) {
    const VarRecord& variable = expectVariable();
    checkReferenceType(parameter.valueType, variable.value.type());
    frame.slots[slot] = StoredValue(type, variable.value.address());
    return;
  }
  ArgumentTemporary& temporary = frame.nextTemporary();
  temporary.number.real = 0.0;
  switch (parameter.valueType) {
    case ValueType::string:
      // Cleared whole, so bytes that the store does not write are zero.
      std::fill(std::begin(temporary.string), std::end(temporary.string), std::uint8_t{0});
      storeStringBytes(temporary.string, stringExpression());
      frame.slots[slot] = StoredValue(type, temporary.string);
      return;
    case ValueType::pchar:
      frame.pcharsUsed = true;
      temporary.pchar.text = stringExpression();
      temporary.pchar.present = true;
      frame.slots[slot] = StoredValue(type, &temporary.pchar);
      return;
    case ValueType::text:
    case ValueType::none:
      frame.slots[slot] = StoredValue(type, nullptr);
      return;
    default:
      // Characters, booleans and pointers come this way too, under the rules of an assignment: a
      // character argument whose text is not exactly one character long raises an error.
      const StoredValue number(type, &temporary.number);
      storeByAssignment(number);
      frame.slots[slot] = number;
      return;
  }
}

// Calls the routine that is current in the routine table. The argument frame is pushed before any
// argument is read and popped last, because an argument may itself contain a call that needs a
// frame of its own.
bool Interpreter::invokeRoutine() {
  ArgumentFrame& arguments = calls_.pushArguments();
  ensureHeader();
  // Copied after ensureHeader, so the parameter count is known, and kept as a copy because calls
  // within the arguments move the table's current record.
  PrcRecord routine = prcTable->current();
  const bool fileProcedure = routine.kind == RoutineKind::fileProcedure;
  // A routine without parameters is called without parentheses; a file procedure always needs
  // them.
  const bool hasArguments = routine.paramCount != 0 || fileProcedure;
  if (hasArguments) expect(tok::openParen, "(");
  switch (routine.kind) {
    case RoutineKind::script: {
      if (callDepth >= maxCallDepth) runtimeError(runtime_codes::stackOverflow);
      checkNesting();
      evaluateScriptArguments(routine, arguments);
      runScriptRoutine(routine, &arguments);
      break;
    }
    case RoutineKind::system:
    case RoutineKind::external: {
      if (routine.kind == RoutineKind::external && routine.callback == nullptr) bindExternal(routine);
      arguments.parameters = parameterLists_.of(routine, *prmTable, routineGeneration_);
      std::size_t slot = 0;
      for (const PrmRecord& parameter : *arguments.parameters) {
        bindSlotArgument(parameter, arguments, slot++);
        if (peekToken() == tok::comma) nextToken();
      }
      if (routine.callback != nullptr) {
        // Filled only after every argument has been read: in F(G(1)) the call of G uses the same
        // call area while F's argument is being evaluated.
        callArea.arguments.assign(arguments.slots.begin(), arguments.slots.end());
        // Success is assumed, so a callback has to clear the flag to report failure.
        callArea.successFlag = 1;
        prcTable->current() = routine;
        routine.callback(*this);
        if (callArea.successFlag == 0) raise(ScriptError::functionFailed);
      }
      break;
    }
    case RoutineKind::fileProcedure:
      prcTable->current() = routine;
      systemProcedure();
      break;
  }
  // Not expected for a script routine, whose body has already run by this point.
  if (routine.kind != RoutineKind::script && hasArguments) expect(tok::closeParen, ")");
  prcTable->current() = routine;
  popArgumentFrame();
  return true;
}

// Serves both RETURN and an assignment to the routine's own name. Outside any frame, or in a
// procedure, nothing is read.
void Interpreter::assignResult() {
  const ValueType type = calls_.frame() != nullptr ? calls_.frame()->resultType : ValueType::none;
  switch (type) {
    case ValueType::none:
    case ValueType::text:
      return;
    case ValueType::pointer:
      callArea.pointerResult = pointerOperand();
      return;
    case ValueType::string: {
      std::string text = stringExpression();
      // A result that is too long is cut to the limit without an error.
      if (text.size() > limits::stringLength) text.resize(limits::stringLength);
      callArea.stringResult = std::move(text);
      return;
    }
    case ValueType::pchar:
      callArea.pcharResult.text = stringExpression();
      callArea.pcharResult.present = true;
      return;
    case ValueType::real:
    case ValueType::integer:
    case ValueType::word:
    case ValueType::byte:
    case ValueType::longint:
      storeByAssignment(numberResultStorage(type));
      return;
    case ValueType::character:
      storeByAssignment(StoredValue(type, &callArea.charResult));
      return;
    case ValueType::boolean:
      storeByAssignment(StoredValue(type, &callArea.booleanResult));
      return;
  }
}

// The call area's place for the result of a function whose result is a
// number of `type`.
StoredValue Interpreter::numberResultStorage(ValueType type) {
  switch (type) {
    case ValueType::integer: return StoredValue(type, &callArea.integerResult);
    case ValueType::word: return StoredValue(type, &callArea.wordResult);
    case ValueType::byte: return StoredValue(type, &callArea.byteResult);
    case ValueType::longint: return StoredValue(type, &callArea.longResult);
    default: return StoredValue(ValueType::real, &callArea.realResult);
  }
}

// The number a function of the result type left in the call area (a
// truth value as 1 or 0).
double Interpreter::functionResult(ValueType type) const {
  switch (type) {
    case ValueType::boolean: return callArea.booleanResult != 0 ? 1.0 : 0.0;
    case ValueType::real: return toReal6(callArea.realResult);  // every function result is a 6-byte real
    case ValueType::integer: return callArea.integerResult;
    case ValueType::word: return callArea.wordResult;
    case ValueType::byte: return callArea.byteResult;
    default: return callArea.longResult;
  }
}

void Interpreter::returnStatement() {
  // Evaluated first, since the expression may read locals that endRoutine drops.
  assignResult();
  endRoutine();
}

void Interpreter::dropLocals() {
  if (calls_.frame() == nullptr) return;
  CallFrame& frame = *calls_.frame();
  const LocalNames& names = frame.localNames;
  const auto level = static_cast<std::int16_t>(callDepth);
  VarRecord variable;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A name no longer in the table at this level is passed over.
    if (!varTable->takeByKey(level, names.at(i).view(), variable)) continue;
    varTable->current() = variable;  // where a lookup leaves it
    localsChanged(level);
    // Storage the variable does not own is left alone. An owned file must be closed before its
    // storage is released.
    if (variable.value.owned()) {
      closeEndingFile(variable);
      variable.value.release();
    }
  }
  // Loops the routine left open, as after a RETURN inside one, are dropped while its frame still
  // exists.
  loops_.dropAbove(loopBase());
  calls_.popFrame();
}

// The call depth is raised before the return position is saved, so the
// position keeps the routine's own depth: the first lowering tells whether
// the routine was the outermost one (depth 0), the position taken back
// restores the routine's depth, and the second lowering leaves the
// caller's.
void Interpreter::endRoutine() {
  // Has to come before the depth is lowered, because locals are looked up by callDepth.
  dropLocals();
  --callDepth;
  // The outermost routine goes from 0 to -1 and ends the run.
  if (callDepth < 0 || !calls_.hasPositions()) {
    scanner_.token = tok::end;
    flow = Flow::endRun;
    return;
  }
  popPosition();
  // For a routine at depth 3 called from depth 2, the depth goes 3, 2, back to 3 with the
  // position, then 2.
  --callDepth;
  // Makes every open block of the routine return; runScriptRoutine then sets the flow back to
  // normal for the caller.
  flow = Flow::leaveRoutine;
}

}  // namespace kvn
