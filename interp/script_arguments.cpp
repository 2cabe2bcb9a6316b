// The arguments of a script routine call. Every argument is evaluated in
// the caller's scope, left to right, before any parameter is bound: a call
// inside an argument runs one level deeper than the caller, at the level
// the parameters will take, and would otherwise find them there.
#include <algorithm>

#include "interp/interpreter.h"
#include "tables/stored_value.h"

namespace kvn {
namespace {

// The temporary's storage for a value of the type, cleared as new storage
// is; no storage for the types no parameter of a script routine has.
StoredValue clearedTemporary(ArgumentFrame& frame, ValueType type) {
  ArgumentTemporary& temporary = frame.nextTemporary();
  switch (type) {
    case ValueType::string:
      std::fill(std::begin(temporary.string), std::end(temporary.string), std::uint8_t{0});
      return {type, temporary.string};
    case ValueType::pchar:
      temporary.pchar.text.clear();
      temporary.pchar.present = false;
      frame.pcharsUsed = true;
      return {type, &temporary.pchar};
    case ValueType::pointer:
    case ValueType::real:
    case ValueType::integer:
    case ValueType::word:
    case ValueType::byte:
    case ValueType::longint:
    case ValueType::character:
    case ValueType::boolean:
      temporary.number.real = 0.0;
      return {type, &temporary.number};
    case ValueType::text:
    case ValueType::none:
      break;
  }
  return {type, nullptr};
}

}  // namespace

ScriptArgument Interpreter::evaluateScriptArgument(const PrmRecord& parameter, ArgumentFrame& frame) {
  if (parameter.byReference != 0) {
    const VarRecord& variable = expectVariable();
    checkReferenceType(parameter.valueType, variable.value.type());
    // The parameter's type over the variable's storage: an INTEGER
    // parameter reads a WORD variable's 16 bits as INTEGER.
    return ScriptArgument{&parameter, StoredValue(parameter.valueType, variable.value.address())};
  }
  ScriptArgument argument = temporaryArgument(parameter, frame);
  storeByAssignment(argument.value);
  return argument;
}

// A by-value argument: a temporary of the frame, cleared, of the
// parameter's type.
ScriptArgument Interpreter::temporaryArgument(const PrmRecord& parameter, ArgumentFrame& frame) {
  ScriptArgument argument;
  argument.parameter = &parameter;
  argument.value = clearedTemporary(frame, parameter.valueType);
  return argument;
}

void Interpreter::evaluateScriptArguments(const PrcRecord& routine, ArgumentFrame& frame) {
  frame.parameters = parameterLists_.of(routine, *prmTable, routineGeneration_);
  for (const PrmRecord& parameter : *frame.parameters) {
    frame.scriptArguments.push_back(evaluateScriptArgument(parameter, frame));
    if (peekToken() == tok::comma) nextToken();
  }
  if (routine.paramCount > 0) expect(tok::closeParen, ")");
}

// A parameter put in the variable table at its level, under its name.
void Interpreter::putParameter(const ScriptArgument& argument, int level, CallFrame& frame) {
  const PrmRecord& parameter = *argument.parameter;
  VarRecord& record = varTable->current();
  record = VarRecord{};
  record.level = static_cast<std::int16_t>(level);
  record.name = parameter.name;
  record.value = argument.value;
  // Two parameters of one name: the later one takes the name (the
  // storage of the earlier one stays the frame's).
  VarRecord earlier;
  makeRoomForVariables(1);
  if (varTable->putReplacing(earlier)) earlier.value.release();
  frame.localNames.putByName(parameter.name.view());
}

void Interpreter::bindScriptArguments(ArgumentFrame& arguments, int level, CallFrame& frame) {
  for (const ScriptArgument& argument : arguments.scriptArguments) putParameter(argument, level, frame);
  if (!arguments.scriptArguments.empty()) ++variableGeneration_;
  arguments.scriptArguments.clear();
}

}  // namespace kvn
