// The arguments of a script routine call. Every argument is evaluated in
// the caller's scope, left to right, before any parameter is bound: a call
// inside an argument runs one level deeper than the caller, at the level
// the parameters will take, and would otherwise find them there.
#include <algorithm>

#include "interp/interpreter.h"
#include "platform/invariant.h"
#include "tables/cache_switch.h"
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
  if (varTable->putReplacing(earlier)) earlier.value.release();
  frame.localNames.putByName(parameter.name.view());
}

// The parameters of a call are bound at once for the compiled steps (the
// level's storage and shape) and, while the table has room for them all,
// put in the variable table only when something looks at it: a routine
// whose statements all run from compiled steps never puts them there, nor
// takes them out at its end.
void Interpreter::bindScriptArguments(ArgumentFrame& arguments, int level, CallFrame& frame) {
  const std::uint64_t stampBefore = scopeGenerations_.bindingStarts(level);
  const std::size_t count = arguments.scriptArguments.size();
  const bool putLater = cachesOn && varTable->size() + unboundParameterCount_ + count < VarTable::maxRecords;
  if (!putLater) putUnboundParameters();
  for (const ScriptArgument& argument : arguments.scriptArguments) {
    if (putLater) {
      frame.unboundParameters.push_back(argument);
    } else {
      putParameter(argument, level, frame);
    }
  }
  if (putLater) {
    frame.level = level;
    unboundParameterCount_ += count;
  }
  recordBinding(level, stampBefore, arguments.scriptArguments);
  arguments.scriptArguments.clear();
}

// What binding `parameters` at `level` tells the compiled steps: the
// level's storage and shape, and the level's generation (set once for
// them all); `stampBefore` is the level's stamp before the binding.
void Interpreter::recordBinding(int level, std::uint64_t stampBefore, std::span<const ScriptArgument> parameters) {
  binding_.clear();
  for (const ScriptArgument& argument : parameters) {
    levelShapes_.added(level, argument.parameter->name, argument.value.type(), argument.value.address());
    binding_.push_back(BoundVariable{argument.parameter->name, argument.value.type(), argument.value.address()});
  }
  if (!parameters.empty()) ++variableGeneration_;
  scopeGenerations_.bindingDone(level, stampBefore, binding_);
}

// A call run from its routine's chain records its binding when anything
// but the chain may look at its level: when it goes on as the statement
// loop runs it, or its parameters go into the table.
void Interpreter::recordDeferredBinding(CallFrame& frame) {
  if (!frame.bindingDeferred) return;
  frame.bindingDeferred = false;
  frame.spellOutChainParameters();
  recordBinding(frame.level, scopeGenerations_.bindingStarts(frame.level), frame.unboundParameters);
}

// Puts the parameters bound but not yet in the table there, the
// outermost calls' first; the table's current record stays as it was.
void Interpreter::putUnboundParameters() {
  if (unboundParameterCount_ == 0) return;
  const VarRecord kept = varTable->current();
  for (std::size_t i = 0; i < calls_.frameCount(); ++i) {
    CallFrame& frame = calls_.frameAt(i);
    recordDeferredBinding(frame);
    for (const ScriptArgument& argument : frame.unboundParameters) putParameter(argument, frame.level, frame);
    frame.unboundParameters.clear();
  }
  unboundParameterCount_ = 0;
  varTable->current() = kept;
}

// The parameters of a routine that ends, never put in the table.
void Interpreter::dropUnboundParameters(CallFrame& frame) {
  KAVRIN_INVARIANT(unboundParameterCount_ >= frame.unboundParameters.size());
  unboundParameterCount_ -= frame.unboundParameters.size();
  frame.unboundParameters.clear();
}

// The frames left by a run cut short whose table was replaced: their
// parameters are no longer to be put anywhere.
void Interpreter::forgetUnboundParameters() {
  for (std::size_t i = 0; i < calls_.frameCount(); ++i) {
    calls_.frameAt(i).unboundParameters.clear();
    calls_.frameAt(i).chainParameterList = nullptr;
    calls_.frameAt(i).bindingDeferred = false;
  }
  unboundParameterCount_ = 0;
}

}  // namespace kvn
