// The arguments of a script routine call. Every argument is evaluated in
// the caller's scope, left to right, before any parameter is bound: a call
// inside an argument runs one level deeper than the caller, at the level
// the parameters will take, and would otherwise find them there.
#include "interp/interpreter.h"
#include "lang/value_storage.h"

namespace kvn {
namespace {

bool isVariableToken(int code) { return code == tok::localVariable || code == tok::globalVariable; }

}  // namespace

ScriptArgument Interpreter::evaluateScriptArgument(const PrmRecord& parameter) {
  ScriptArgument argument;
  argument.parameter = parameter;
  if (parameter.byReference != 0) {
    nextToken();
    if (!isVariableToken(token)) raise(26);
    const VarRecord& variable = varTable->current();
    checkReferenceType(parameter.valueType, variable.valueType);
    argument.storage = variable.value;
    return argument;
  }
  argument.storage = newStorage(parameter.valueType, openFiles);
  try {
    storeByAssignment(parameter.valueType, argument.storage);
  } catch (...) {
    releaseStorage(parameter.valueType, argument.storage);
    throw;
  }
  argument.ownsStorage = true;
  return argument;
}

void Interpreter::evaluateScriptArguments(const PrcRecord& routine, ArgumentFrame& frame) {
  try {
    for (int i = 1; i <= routine.paramCount; ++i) {
      PrmRecord parameter{};
      if (prmTable->findByKey(routine.name.view(), static_cast<std::uint8_t>(i))) parameter = prmTable->current();
      frame.scriptArguments.push_back(evaluateScriptArgument(parameter));
      if (peekToken() == tok::comma) nextToken();
    }
    if (routine.paramCount > 0) expect(tok::closeParen, ")");
  } catch (...) {
    releaseScriptArguments(frame, 0);
    throw;
  }
}

void Interpreter::releaseScriptArguments(ArgumentFrame& frame, std::size_t first) {
  for (std::size_t i = first; i < frame.scriptArguments.size(); ++i) {
    const ScriptArgument& argument = frame.scriptArguments[i];
    if (argument.ownsStorage) releaseStorage(argument.parameter.valueType, argument.storage);
  }
  frame.scriptArguments.clear();
}

void Interpreter::bindParameter(const ScriptArgument& argument, int level, CallFrame& frame) {
  const PrmRecord& parameter = argument.parameter;
  // Two parameters of one name: the later one takes the name.
  if (varTable->findByKey(static_cast<std::int16_t>(level), parameter.name.view())) {
    const VarRecord& earlier = varTable->current();
    if (earlier.ownsValue) releaseStorage(earlier.valueType, earlier.value);
  }
  VarRecord& record = varTable->current();
  record = VarRecord{};
  record.level = static_cast<std::int16_t>(level);
  record.name = parameter.name;
  record.valueType = parameter.valueType;
  record.value = argument.storage;
  record.ownsValue = argument.ownsStorage;
  varTable->put();
  variableTableChanged();
  frame.localNames.putByName(parameter.name.view());
}

void Interpreter::bindScriptArguments(ArgumentFrame& arguments, int level, CallFrame& frame) {
  std::size_t bound = 0;
  try {
    for (; bound < arguments.scriptArguments.size(); ++bound) {
      bindParameter(arguments.scriptArguments[bound], level, frame);
    }
  } catch (...) {
    // A full variable table ends the run: the arguments not bound yet
    // still own their storage.
    releaseScriptArguments(arguments, bound);
    throw;
  }
  arguments.scriptArguments.clear();  // the parameters own the storage now
}

}  // namespace kvn
